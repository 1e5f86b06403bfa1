#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/fx/Light.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/ui/Graphic.h"
#include "tests/app/GlTestSupport.h"

namespace {

using AppTests::Frame;

class RenderCost : public AppTests::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        Fireworks::Content::BuildGameScene(scene);
        for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60.0f);
        Draw(scene);
    }
    const App::RenderStats& Stats() { return GetRenderer().Stats(); }
    Engine::Rect Whole(const Frame& f) const {
        return {0, 0, static_cast<float>(f.width), static_cast<float>(f.height)};
    }

    Engine::Scene scene;
};

TEST_F(RenderCost, ShadowMapIsRedrawnOnlyWhenACasterTheLightOrTheViewMoves) {
    const Frame still = Draw(scene);
    EXPECT_TRUE(Stats().shadows);
    EXPECT_FALSE(Stats().shadowMapDrawn) << "nothing moved, yet the shadow map was drawn again";

    // A caster moves: the map follows it at once, and the shadow on screen with it.
    Engine::GameObject* table = scene.Find("Table");
    ASSERT_NE(table, nullptr);
    table->GetTransform().SetPosition(table->GetTransform().Position() + glm::vec3(0.0f, 0.0f, -0.3f));
    const Frame moved = Draw(scene);
    EXPECT_TRUE(Stats().shadowMapDrawn);
    EXPECT_GT(moved.ShareDifferent(still, Whole(still)), 0.01);
    Draw(scene);
    EXPECT_FALSE(Stats().shadowMapDrawn);

    // The light turns.
    auto* light = Engine::Light::Main(scene);
    ASSERT_NE(light, nullptr);
    light->GetTransform().SetRotation(light->GetTransform().Rotation() *
                                      glm::angleAxis(glm::radians(5.0f), glm::vec3(1, 0, 0)));
    Draw(scene);
    EXPECT_TRUE(Stats().shadowMapDrawn);

    // Shadows turned off and on again: the map is still right, not drawn anew.
    light->shadows = Engine::EnLightShadows::NONE;
    Draw(scene);
    light->shadows = Engine::EnLightShadows::SOFT;
    const Frame again = Draw(scene);
    EXPECT_FALSE(Stats().shadowMapDrawn);
    const Frame redrawn = Draw(scene);
    EXPECT_LT(again.ShareDifferent(redrawn, Whole(again), 2), 0.001);
}

TEST_F(RenderCost, LowGraphicsDrawsTheSceneSmallerAndKeepsTheUiSharp) {
    const Frame high = Draw(scene);
    EXPECT_EQ(Stats().renderScale, 1.0f);
    scene.Service<Engine::GraphicsQuality>().quality = Engine::EnGraphicsQuality::LOW;
    const Frame low = Draw(scene);
    EXPECT_EQ(Stats().renderScale, 0.5f);

    // The same picture, only softer: few pixels far off, some a little off.
    EXPECT_LT(low.ShareDifferent(high, Whole(high), 60), 0.03);
    EXPECT_GT(low.ShareDifferent(high, Whole(high), 4), 0.01) << "the scene was not drawn smaller";
    // The button's middle, label and all, is drawn at full size over the softer scene.
    const Engine::GameObject* start = scene.Find("ButtonStart");
    ASSERT_NE(start, nullptr);
    const Engine::Rect r = start->GetComponent<Engine::Graphic>()->WorldRect();
    const Engine::Rect middle{r.x + r.width * 0.3f, r.y + r.height * 0.3f, r.width * 0.4f, r.height * 0.4f};
    EXPECT_LT(low.ShareDifferent(high, middle, 4), 0.01);

    scene.Service<Engine::GraphicsQuality>().quality = Engine::EnGraphicsQuality::HIGH;
    EXPECT_LT(Draw(scene).ShareDifferent(high, Whole(high), 2), 0.001);
}

}  // namespace

namespace {

TEST_F(RenderCost, MeshesHiddenInAStillViewAreLeftOutWithoutChangingAPixel) {
    // Something moves: the view is new, so every mesh is drawn (and asked whether it showed).
    Engine::GameObject* table = scene.Find("Table");
    ASSERT_NE(table, nullptr);
    const glm::vec3 at = table->GetTransform().Position();
    table->GetTransform().SetPosition(at + glm::vec3(0.0f, 0.0f, -0.3f));
    const Frame whole = Draw(scene);
    EXPECT_EQ(Stats().meshesHidden, 0) << "left out on an answer for another view";

    // Held still, the meshes behind the workshop's walls are left out once the answers are in.
    Frame left;
    for (int i = 0; i < 4 && Stats().meshesHidden == 0; ++i) left = Draw(scene);
    ASSERT_GT(Stats().meshesHidden, 0) << "the meshes nobody sees were still drawn";
    EXPECT_EQ(left.ShareDifferent(whole, Whole(whole), 0), 0.0);

    // It moves back: all drawn again at once.
    table->GetTransform().SetPosition(at);
    Draw(scene);
    EXPECT_EQ(Stats().meshesHidden, 0);
}

}  // namespace
