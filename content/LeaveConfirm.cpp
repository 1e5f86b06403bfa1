/*
 * Builds a confirmation window that starts hidden and wires the buttons that open and close it
 * through UIManager. A press on the menu button shows the window, and both buttons inside hide it.
 * Leaving itself is not done here: the caller adds that handler to the returned button.
 */
#include "content/LeaveConfirm.h"

#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"

namespace Fireworks::Content {

using Tamber::Audio::AudioManager;
using Tamber::UI::UIManager;

// Handlers are added to menuButton, not swapped in, so one that leaves at once must not be bound
// to it as well, or it would run without waiting for the answer.
Engine::Button& BuildLeaveConfirm(Engine::Scene& scene, Engine::Transform& canvas, const UiArt& art,
                                  Engine::Button& menuButton, const std::string& name) {
    Engine::RectTransform& root = UiFill(scene, name, canvas);
    auto& window = root.GetGameObject().AddComponent<Tamber::UI::UIViewData>();
    root.GetGameObject().SetActive(false);

    Engine::RectTransform& panel = UiBox(scene, "Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 640}, {0, 0});
    panel.GetGameObject().AddComponent<Engine::Image>().sprite = art.windowPanel;
    Engine::RectTransform& heading = UiBox(scene, "Title", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {800, 140}, {0, -30});
    Label(scene, "Text", heading, "Leave this firework?", 60, kCream);
    Engine::RectTransform& body = UiBox(scene, "Message", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {780, 200}, {0, 40});
    Label(scene, "Text", body, "What you have made so far\nwill be lost.", 44, glm::vec4(1.0f)).lineSpacing = 1.1f;

    // Centres at -205 and 205 with a width of 380 leave a gap of 30 between Stay and Leave, and 55
    // to each side of the 900 wide panel.
    Engine::RectTransform& stay = UiBox(scene, "ButtonStay", panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {380, 150}, {-205, 50});
    Engine::Button& stayButton = SpriteButton(scene, stay, art.menuButton, "Stay", 60);
    Engine::RectTransform& leave =
        UiBox(scene, "ButtonLeave", panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {380, 150}, {205, 50});
    Engine::Button& leaveButton = SpriteButton(scene, leave, art.menuButton, "Leave", 60);

    // The handler runs long after this function has returned, so it captures its own copy of the
    // Ref instead of the local reference.
    Engine::Ref<Tamber::UI::UIViewData> windowRef(window);
    menuButton.onClick.Add([windowRef] {
        AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
        UIManager::ShowWindow(windowRef);
    });
    stayButton.onClick.Add([] {
        AudioManager::PlayDefault(AudioManager::TAP_BUTTON_BACK);
        UIManager::HideWindow();
    });
    // Added first, so the window is closed before the screen's handler leaves for the menu.
    leaveButton.onClick.Add([] { UIManager::HideWindow(); });
    // Unlike the other two, Leave plays no sound in its handler here.
    return leaveButton;
}

}  // namespace Fireworks::Content
