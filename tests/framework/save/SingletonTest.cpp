/*
 * Checks how a component type resolves to one instance per scene: Instance() returns a component
 * already in the scene or builds a named object for one, while HasInstance() only looks. Lookups
 * go through the active scene, so switching or replacing that scene changes the answer.
 * Destruction takes effect at the end of a frame, hence the StepFrames calls before an instance or
 * object is expected to be gone. SaveManager differs from the plain ItemsDataBase in registering
 * as it is added and in keeping its object alive.
 */
#include <gtest/gtest.h>

#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "framework/save/Singleton.h"
#include "tests/support/SceneFixture.h"

namespace Fireworks {
// Stands in for a game manager with no scene settings of its own.
class ItemsDataBase : public Tamber::Save::Singleton<ItemsDataBase> {};
}  // namespace Fireworks

namespace {

using Fireworks::ItemsDataBase;
using Tamber::Save::SaveManager;

class SingletonTest : public TestSupport::SceneFixture {};

TEST_F(SingletonTest, CreatesANamedObjectOnFirstAccessAndReusesIt) {
    EXPECT_FALSE(ItemsDataBase::HasInstance());
    EXPECT_EQ(scene->ObjectCount(), 0u) << "HasInstance never creates";
    ItemsDataBase& first = ItemsDataBase::Instance();
    EXPECT_EQ(first.GetGameObject().Name(), "(singleton) Fireworks.ItemsDataBase");
    EXPECT_EQ(&ItemsDataBase::Instance(), &first);
    EXPECT_TRUE(ItemsDataBase::HasInstance());
    EXPECT_EQ(scene->ObjectCount(), 1u);

    auto& currency = Tamber::Currency::CurrencyManager::Instance();
    EXPECT_EQ(currency.GetGameObject().Name(), "(protectedSingleton) Tamber.Currency.CurrencyManager");
}

TEST_F(SingletonTest, PrefersTheOnePlacedInTheScene) {
    // Placed before the first Instance() call, so the lookup finds it and builds no "(singleton)"
    // object.
    auto& placed = Create("Database").AddComponent<ItemsDataBase>();
    EXPECT_EQ(&ItemsDataBase::Instance(), &placed);
    EXPECT_EQ(placed.GetGameObject().Name(), "Database");
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedByAFreshOne) {
    ItemsDataBase& first = ItemsDataBase::Instance();
    scene->Destroy(first.GetGameObject());
    EXPECT_TRUE(ItemsDataBase::HasInstance()) << "registered until the end of the frame";
    StepFrames(1);
    EXPECT_FALSE(ItemsDataBase::HasInstance());
    auto& placed = Create("placed").AddComponent<ItemsDataBase>();
    EXPECT_EQ(&ItemsDataBase::Instance(), &placed);
}

TEST_F(SingletonTest, FreshSceneHasFreshInstances) {
    ItemsDataBase::Instance();
    // The new scene is constructed before the assignment destroys the old one, so the two briefly
    // coexist.
    scene = std::make_unique<Engine::Scene>(kSeed);
    scene->MakeActive();
    EXPECT_FALSE(ItemsDataBase::HasInstance());
}

TEST_F(SingletonTest, SaveManagerRegistersAtCreationAndDuplicateRemovesItself) {
    auto& first = Create("Save").AddComponent<SaveManager>();
    EXPECT_TRUE(SaveManager::HasInstance());
    EXPECT_TRUE(first.GetGameObject().KeepAlive());

    auto& dupObject = Create("Save 2");
    auto& duplicate = dupObject.AddComponent<SaveManager>();
    // The second SaveManager has its own object marked for destruction by the time AddComponent
    // returns; both references stay usable until StepFrames ends the frame.
    EXPECT_TRUE(dupObject.IsDestroying());
    EXPECT_FALSE(duplicate.SetDontDestroy());
    EXPECT_EQ(&SaveManager::Instance(), &first);
    StepFrames(1);
    EXPECT_EQ(scene->ObjectCount(), 1u);
    EXPECT_EQ(&SaveManager::Instance(), &first);
}

TEST_F(SingletonTest, CreatedSaveManagerRegistersThroughItsOwnAwake) {
    SaveManager& made = SaveManager::Instance();
    EXPECT_EQ(made.GetGameObject().Name(), "(singleton) Tamber.Save.SaveManager");
    EXPECT_TRUE(made.GetGameObject().KeepAlive());
    EXPECT_EQ(scene->ObjectCount(), 1u);
    scene->UnloadAll();
    EXPECT_EQ(&SaveManager::Instance(), &made) << "kept across a scene load";
}

}  // namespace

namespace {

TEST_F(SingletonTest, EachSceneHasItsOwnInstances) {
    ItemsDataBase& first = ItemsDataBase::Instance();
    Engine::Scene second(kSeed);
    second.MakeActive();
    EXPECT_FALSE(ItemsDataBase::HasInstance()) << "the first scene's instance is not this scene's";
    ItemsDataBase& own = ItemsDataBase::Instance();
    EXPECT_NE(&own, &first);
    EXPECT_EQ(&own.GetScene(), &second);
    // The first scene still holds its instance, so there is no single global slot that the second
    // scene's instance could have overwritten.
    scene->MakeActive();
    EXPECT_EQ(&ItemsDataBase::Instance(), &first);
}

// A plain TEST, since SceneFixture would supply a scene. The assert guards the premise: with a
// scene active, Instance() would build an object instead of aborting. The threadsafe style reruns
// the test binary for the dying child.
TEST(SingletonDeathTest, WithoutASceneItAbortsSayingSo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(Engine::Scene::Active(), nullptr);
    EXPECT_DEATH(Fireworks::ItemsDataBase::Instance(),
                 "error: .*Singleton: no active scene to hold Fireworks::ItemsDataBase; make a Scene");
}

}  // namespace
