#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/support/TempDir.h"

namespace TestSupport {

// A fresh scene per test, stepped with a fixed frame time.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr std::uint64_t kSeed = 12345;

    SceneFixture() : scene(std::make_unique<Engine::Scene>(kSeed)) { scene->MakeActive(); }

    // Ticks `count` frames of `dt` seconds each.
    void StepFrames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) scene->Tick(dt);
    }
    // Ticks whole frames of `dt` until at least `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = kFrame) {
        const double until = scene->GetTime().unscaledTime + seconds - 1e-6;
        while (scene->GetTime().unscaledTime < until) scene->Tick(dt);
    }
    Engine::GameObject& Create(const std::string& name = "GameObject", Engine::Transform* parent = nullptr) {
        return scene->CreateObject(name, parent);
    }

    std::unique_ptr<Engine::Scene> scene;
};

}  // namespace TestSupport
