#include "game/menus/FireworkSharing.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "game/data/FireworkCode.h"
#include "game/data/ItemsDataBase.h"
#include "game/data/SaveData.h"
#include "game/menus/StageStorageScreen.h"

namespace Fireworks {

std::string FireworkSharing::Share(const SaveData& record) {
    const std::string code = FireworkCode::Encode(record);
    if (code.empty()) return code;
    // Where nothing takes the copy (a browser that refuses), the code on screen is still there to pass on.
    const bool copied = GetScene().GetPlatform().GetClipboard().SetText(code);
    Say("Share", code, copied ? kCopied : kNotCopied);
    return code;
}

void FireworkSharing::Say(const std::string& title, const std::string& text, const std::string& note) {
    if (titleView) titleView->text = title;
    if (codeView) codeView->text = text;
    if (noteView) noteView->text = note;
    // Already up (a second paste): the text changes in place.
    if (shareWindow && !shareWindow->GetGameObject().ActiveInHierarchy())
        Tamber::UI::UIManager::ShowWindow(shareWindow);
}

void FireworkSharing::EnterCode() {
    // A browser may answer frames later, after asking the player: this window may be gone by then.
    Engine::Ref<FireworkSharing> self(this);
    GetScene().GetPlatform().GetClipboard().RequestText([self](const std::string& code) {
        if (self) self->EnterText(code);
    });
}

std::string FireworkSharing::EnterText(const std::string& code) {
    std::string message;
    const FireworkCode::DecodeResult read = FireworkCode::Decode(code, ItemsDataBase::Instance());
    if (read.error != FireworkCode::EnCodeError::NONE) {
        message = FireworkCode::Message(read.error);
    } else if (!storage || !storage->HasEmptyPlace()) {
        message = kNoPlace;
    } else {
        storage->AddFirework(std::make_shared<SaveData>(read.record));
        message = kAdded;
    }
    Say("Enter a code", message, "");
    return message;
}

}  // namespace Fireworks
