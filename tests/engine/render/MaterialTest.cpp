/*
 * Checks how renderers share a material and when they get one of their own. The fixture gives two
 * renderers the same material by pointer, so an edit to it shows in both. Asking a renderer for
 * its material through GetMaterial or GetMaterials gives it copies, and edits to those must not
 * reach the shared material or the other renderer. The last test needs no scene and covers the
 * named textures and vectors of a material by itself.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/SceneFixture.h"

namespace {

class MaterialSharing : public TestSupport::SceneFixture {
protected:
    // The members below are initialised before this body runs, so the textures, the material and
    // both renderers already exist here. The material and renderers take addresses, not copies, of
    // what they are given.
    MaterialSharing() {
        shared.SetMainTexture(&paper);
        shared.SetVector("_Size", {4, 4, 0, 0});
        first.SetSharedMaterial(&shared);
        second.SetSharedMaterial(&shared);
    }

    Engine::Texture paper{"paper", 4, 4};
    Engine::Texture icon{"icon", 64, 32};
    Engine::Material shared{"Paper", {0.9f, 0.2f, 0.2f, 1.0f}};
    Engine::MeshRenderer& first = Create("First").AddComponent<Engine::MeshRenderer>();
    Engine::MeshRenderer& second = Create("Second").AddComponent<Engine::MeshRenderer>();
};

TEST_F(MaterialSharing, ChangingTheSharedMaterialReachesEveryRenderer) {
    shared.color = {0, 1, 0, 1};
    EXPECT_EQ(first.SharedMaterial()->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(second.SharedMaterial(), &shared);
}

TEST_F(MaterialSharing, OwnCopyStartsEqualAndChangesAloneFromThenOn) {
    // This call makes the copy, so it is not a plain read: from here on the renderer no longer
    // follows edits to the shared material.
    Engine::Material* own = first.GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(own->color, shared.color);
    EXPECT_EQ(own->MainTexture(), &paper);
    EXPECT_EQ(own->GetVector("_Size"), glm::vec4(4, 4, 0, 0));

    own->color = {0, 0, 1, 1};
    own->SetMainTexture(&icon);
    own->SetVector("_Size", {64, 32, 0, 0});
    EXPECT_EQ(shared.color, glm::vec4(0.9f, 0.2f, 0.2f, 1.0f));
    EXPECT_EQ(shared.MainTexture(), &paper);
    EXPECT_EQ(shared.GetVector("_Size"), glm::vec4(4, 4, 0, 0));
    EXPECT_EQ(second.SharedMaterial(), &shared);

    // The copy is made once; the renderer draws with it and reports it as its material.
    EXPECT_EQ(first.GetMaterial(), own);
    // SharedMaterial now returns the copy too, so it cannot be used to get back to the original.
    EXPECT_EQ(first.SharedMaterial(), own);
    EXPECT_EQ(first.MaterialFor(0), own);
    EXPECT_TRUE(first.HasOwnMaterial(0));
}

TEST_F(MaterialSharing, SettingASharedMaterialDropsTheOwnCopy) {
    first.GetMaterial()->color = {0, 0, 0, 1};
    first.SetSharedMaterial(&shared);
    EXPECT_FALSE(first.HasOwnMaterial(0));
    EXPECT_EQ(first.SharedMaterial(), &shared);
    // Asking again after the reset makes a new copy instead of handing out the shared material for
    // editing.
    EXPECT_NE(first.GetMaterial(), &shared);
}

TEST_F(MaterialSharing, PerSlotCopiesLeaveTheTemplateAndOtherCupsAlone) {
    Engine::Material body("Body");
    first.SetSharedMaterials({&body, &shared});
    second.SetSharedMaterials({&body, &shared});
    // Every slot is copied at once, including slot 0, which the test does not edit.
    const auto& own = first.GetMaterials();
    ASSERT_EQ(own.size(), 2u);
    own[1]->SetMainTexture(&icon);
    own[1]->SetVector("_Size", {64, 32, 0, 0});
    EXPECT_NE(own[0], &body);
    EXPECT_EQ(shared.MainTexture(), &paper);
    EXPECT_EQ(second.MaterialFor(1), &shared);
    EXPECT_EQ(first.MaterialFor(1)->MainTexture(), &icon);
    // A sub-mesh past the last slot draws with the last slot.
    EXPECT_EQ(first.MaterialFor(5), own[1]);
}

TEST_F(MaterialSharing, ARendererWithoutMaterialGetsADefaultOwnOne) {
    auto& bare = Create("Bare").AddComponent<Engine::MeshRenderer>();
    // Reading does not create a material: both getters return null until GetMaterial is called,
    // which then supplies a white one.
    EXPECT_EQ(bare.SharedMaterial(), nullptr);
    EXPECT_EQ(bare.MaterialFor(0), nullptr);
    Engine::Material* own = bare.GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->color, glm::vec4(1.0f));
    EXPECT_EQ(bare.MaterialFor(0), own);
}

TEST(Material, NamedPropertiesReplaceAndRemove) {
    Engine::Texture a("a", 1, 1), b("b", 1, 1);
    Engine::Material material;
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);
    // The second argument is what an unset name returns.
    EXPECT_EQ(material.GetVector("_MainTex_ST", {1, 1, 0, 0}), glm::vec4(1, 1, 0, 0));
    material.SetTexture("_MainTex", &a);
    material.SetTexture("_MainTex", &b);
    material.SetTexture("_Mask", &a);
    // MainTexture reads the same entry as the name "_MainTex", and the second SetTexture replaced
    // the first.
    EXPECT_EQ(material.MainTexture(), &b);
    EXPECT_EQ(material.GetTexture("_Mask"), &a);
    // Setting null removes the entry, and leaves those under other names in place.
    material.SetTexture("_MainTex", nullptr);
    EXPECT_FALSE(material.HasTexture("_MainTex"));
    EXPECT_TRUE(material.HasTexture("_Mask"));
    material.SetVector("_Size", {1, 2, 3, 4});
    // The whole vector is replaced, so the earlier 3 and 4 do not survive in z and w.
    material.SetVector("_Size", {5, 6, 0, 0});
    EXPECT_EQ(material.GetVector("_Size"), glm::vec4(5, 6, 0, 0));
    EXPECT_FALSE(material.HasVector("_Other"));
}

}  // namespace
