#pragma once

#include <functional>
#include <string>

namespace Engine {

// The device's clipboard, for text the player copies out of the game or
// pastes into it. The desktop front end puts the system's in place; a
// browser build puts the page's.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False when the text could not be handed over.
    virtual bool SetText(const std::string& text) = 0;
    // "" when the clipboard holds no text.
    virtual std::string GetText() = 0;
    // Hands the clipboard's text to done: at once here, in a later frame where
    // the device asks the player first (a browser). done is not called at all
    // when the player declines; a newer request replaces one still waiting.
    virtual void RequestText(std::function<void(const std::string&)> done) { done(GetText()); }
};

// A clipboard inside this process only: the default, and what tests use.
class MemoryClipboard final : public Clipboard {
public:
    bool SetText(const std::string& text) override {
        held = text;
        return true;
    }
    std::string GetText() override { return held; }

private:
    std::string held;
};

}  // namespace Engine
