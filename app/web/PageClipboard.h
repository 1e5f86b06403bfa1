#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Clipboard.h"

namespace App::Web {

// The page's clipboard as the game sees it. A copy is handed to the page at
// once; a paste is a request the page answers later, after asking the player,
// and the answer reaches the game at the start of a frame, inside that
// frame's saves, never from the page's own callbacks.
class PageClipboard final : public Engine::Clipboard {
public:
    // What the page does: copy (false when it could not start), the last text
    // it saw copied or pasted, and start a read that ends in Arrived.
    struct Page {
        std::function<bool(const std::string&)> write;
        std::function<std::string()> held;
        std::function<void()> read;
    };
    explicit PageClipboard(Page _page) : page(std::move(_page)) {}

    bool SetText(const std::string& text) override { return page.write ? page.write(text) : false; }
    std::string GetText() override { return page.held ? page.held() : std::string(); }
    void RequestText(std::function<void(const std::string&)> done) override;

    // The page's answer: the text, or nothing when the player declined. An
    // answer that no request waits for is dropped.
    void Arrived(std::optional<std::string> text);
    // Hands an arrived answer to its request, once.
    void Deliver();
    bool Waiting() const { return static_cast<bool>(waiting); }

private:
    Page page;
    std::function<void(const std::string&)> waiting;
    std::optional<std::string> arrived;
};

}  // namespace App::Web
