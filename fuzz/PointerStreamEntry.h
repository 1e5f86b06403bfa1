#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "content/GameScene.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventSystem.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/ui/UIManager.h"
#include "game/stages/StagesManager.h"

namespace FuzzEntry {

// The authored game played by a stream of pointer events: each four bytes are
// one event (down, move, up, or none) of one of two fingers at a point of a
// 1080 x 1920 screen, followed by one to eight frames of one of four lengths.
// Afterwards every finger is lifted and the game runs on for three seconds.
// It must not break, and must still show a screen, a stage and a sound wallet.
// Returns what went wrong, or an empty string.
inline std::string PointerStream(const std::uint8_t* data, std::size_t size) {
    constexpr float kWidth = 1080.0f, kHeight = 1920.0f;
    constexpr float kFrameLengths[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 120.0f, 0.25f};
    // Keeps one input's run short enough for the fuzzer to try many.
    constexpr int kMaxFrames = 1200;

    Engine::Scene scene(12345);
    scene.MakeActive();
    scene.GetPlatform().SetScreenSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
    Fireworks::Content::BuildGameScene(scene);
    scene.Tick(1.0f / 60.0f);

    std::array<bool, 2> down{};
    std::array<glm::vec2, 2> at{};
    int frames = 0;
    for (std::size_t i = 0; i + 4 <= size && frames < kMaxFrames; i += 4) {
        const std::uint8_t kind = data[i];
        const int finger = (kind >> 2) & 1;
        const glm::vec2 point(static_cast<float>(data[i + 1]) / 255.0f * kWidth,
                              static_cast<float>(data[i + 2]) / 255.0f * kHeight);
        Engine::EventSystem& events = scene.Events();
        switch (kind & 3) {
            case 0:
                events.PointerDown(point, finger);
                down[static_cast<std::size_t>(finger)] = true;
                break;
            case 1:
                events.PointerMove(point, finger);
                break;
            case 2:
                events.PointerUp(point, finger);
                down[static_cast<std::size_t>(finger)] = false;
                break;
            default:
                break;
        }
        at[static_cast<std::size_t>(finger)] = point;
        const float dt = kFrameLengths[(kind >> 3) & 3];
        for (int f = 0; f <= data[i + 3] % 8; ++f, ++frames) scene.Tick(dt);
    }
    for (int finger = 0; finger < 2; ++finger)
        if (down[static_cast<std::size_t>(finger)])
            scene.Events().PointerUp(at[static_cast<std::size_t>(finger)], finger);
    for (int f = 0; f < 180; ++f) scene.Tick(1.0f / 60.0f);

    const auto* stages = scene.FindFirstObjectOfType<Fireworks::StagesManager>();
    if (!stages || stages->GetCurrentStageName().empty()) return "no stage is current";
    if (!Tamber::UI::UIManager::CurrentScreen()) return "no screen is shown";
    const Tamber::Currency::Currency* money = Tamber::Currency::CurrencyManager::Money();
    if (!money) return "the wallet lost its money";
    if (money->CurrentValue() < 0) return "money went below zero: " + std::to_string(money->CurrentValue());
    return {};
}

}  // namespace FuzzEntry
