/*
 * Checks how a firework record is kept in the preferences and read back. A record is saved under a
 * prefix, as separate keys for its indices, its number of fillings and each filling; the
 * constructor that takes the prefix loads it again. The stored number decides how many fillings
 * are read, whatever other keys remain. The last test covers the check for well-formed filling
 * texts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "framework/save/SaveManager.h"
#include "game/data/FillingString.h"
#include "game/data/SaveData.h"
#include "tests/support/SceneFixture.h"

namespace {

using Fireworks::IndexPair;
using Fireworks::SaveData;

class SaveDataTest : public TestSupport::SceneFixture {
protected:
    // The project name goes in front of each key in the store, so Int and the direct lookups below
    // add "P." themselves.
    SaveDataTest() { Create("Save").AddComponent<Tamber::Save::SaveManager>().nameProject = "P."; }
    // The fallback is -99 because -1 is a value that records do store; a missing key can't pass
    // for it.
    int Int(const std::string& key) const { return scene->Preferences().GetInt("P." + key, -99); }
};

TEST_F(SaveDataTest, ARecordIsKeptUnderItsPrefixAndReadBack) {
    SaveData({2, 1}, {"EF3|EN1|EC0|TC2", "EF0|EN-1|EC4|TC5"}, {-1, 3}).Save("Firework2");
    EXPECT_EQ(Int("Firework2TubeGroupIndex"), 2);
    EXPECT_EQ(Int("Firework2TubeItemIndex"), 1);
    EXPECT_EQ(Int("Firework2FillingsNumber"), 2);
    EXPECT_EQ(scene->Preferences().GetString("P.Firework2Filling1", ""), "EF0|EN-1|EC4|TC5");
    EXPECT_EQ(Int("Firework2CapGroupIndex"), -1);
    EXPECT_EQ(Int("Firework2CapItemIndex"), 3);

    const SaveData back("Firework2");
    EXPECT_EQ(back.tubeIndex, (IndexPair{2, 1}));
    EXPECT_EQ(back.fillings, (std::vector<std::string>{"EF3|EN1|EC0|TC2", "EF0|EN-1|EC4|TC5"}));
    EXPECT_EQ(back.capIndex, (IndexPair{-1, 3}));

    // Nothing was saved under this prefix, so each index falls back to -1 and the record counts as
    // empty.
    const SaveData never("Firework7");
    EXPECT_TRUE(never.IsEmpty());
    EXPECT_EQ(never.tubeIndex, (IndexPair{-1, -1}));
    EXPECT_TRUE(never.fillings.empty());
    EXPECT_EQ(never.capIndex, (IndexPair{-1, -1}));
}

TEST_F(SaveDataTest, FewerFillingsOverMoreLeaveTheRestStoredButUnread) {
    SaveData({0, 0}, {"EF0|EN0|EC0|TC0", "EF1|EN1|EC1|TC1", "EF2|EN2|EC2|TC2"}, {0, 0}).Save("K");
    // The second save writes a count of 2 and fillings 0 and 1. Filling 2 of the first save stays
    // in the store, but loading stops at the count.
    SaveData({0, 0}, {"EF5|EN5|EC5|TC5", "EF6|EN6|EC6|TC6"}, {0, 0}).Save("K");
    EXPECT_TRUE(scene->Preferences().HasKey("P.KFilling2"));
    EXPECT_EQ(SaveData("K").fillings, (std::vector<std::string>{"EF5|EN5|EC5|TC5", "EF6|EN6|EC6|TC6"}));

    SaveData cleared({0, 0}, {"EF0|EN0|EC0|TC0"}, {1, 1});
    // Saving a cleared record overwrites the old one with -1 and a count of 0; the keys stay.
    cleared.Clear();
    cleared.Save("K");
    for (const char* key : {"KTubeGroupIndex", "KTubeItemIndex", "KCapGroupIndex", "KCapItemIndex"})
        EXPECT_EQ(Int(key), -1) << key;
    EXPECT_EQ(Int("KFillingsNumber"), 0);
}

TEST(FillingStringTest, OnlyFourNumberedPartsAreWellFormed) {
    const struct {
        const char* text;
        bool sound;
    } cases[] = {
        {"EF3|EN1|EC0|TC2", true},
        {"AB3|CD-1|EF0|GH2", true},
        {"EF3|EN1|EC0|TC2|XX9", true},
        {"EF3|EN1|EC0", false},
        {"", false},
        {"EF|EN1|EC0|TC2", false},
        {"EF3|EN1|ECzero|TC2", false},
        {"3|1|0|2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Fireworks::FillingString::IsWellFormed(c.text), c.sound) << c.text;
}

}  // namespace
