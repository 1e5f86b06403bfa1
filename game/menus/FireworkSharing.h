#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}
namespace Tamber::UI {
class UIViewData;
}

namespace Fireworks {

class SaveData;
class StageStorageScreen;

// Fireworks in and out of the game as codes, through the device's clipboard.
// A code rebuilds only the firework's record on a free shelf place: the items
// it names stay as locked as they were.
class FireworkSharing : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<StageStorageScreen> storage;
    Engine::Ref<Tamber::UI::UIViewData> shareWindow;  // shows the code just copied, or what a pasted one did
    Engine::Ref<Engine::Text> titleView;
    Engine::Ref<Engine::Text> codeView;  // the code, or the outcome of a paste
    Engine::Ref<Engine::Text> noteView;  // "Copied to the clipboard" after a share

    // Copies the record's code to the clipboard and shows it, saying whether
    // the copy was taken; the code, or "" when the record has none (nothing
    // is copied or shown then).
    std::string Share(const SaveData& record);
    // Asks the clipboard for a code and enters it when it comes (see EnterText).
    void EnterCode();
    // Stores the code's firework on the first free place; otherwise changes
    // nothing. Says the outcome in the window and returns it.
    std::string EnterText(const std::string& code);

private:
    void Say(const std::string& title, const std::string& text, const std::string& note);

public:
    static constexpr const char* kAdded = "Firework added to your shelves.";
    static constexpr const char* kNoPlace = "No free shelf. Sell or launch one to make room.";
    static constexpr const char* kCopied = "Copied to the clipboard";
    static constexpr const char* kNotCopied = "Could not copy it: write it down to share it";
};

}  // namespace Fireworks
