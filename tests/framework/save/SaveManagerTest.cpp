/*
 * Checks what SaveManager's static calls leave in the preference store and what they read back
 * from it. Most tests place a manager with a chosen prefix, go through the static calls, and look
 * at the same store directly through Store(), where the full prefixed key is needed. Both sides
 * are compared because reads must cope with values that are absent, of another kind or written by
 * an earlier run. The ban and the prefix are plain fields that tests change on the live manager.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "framework/save/SaveManager.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::PreferenceStore;
using Tamber::Save::SaveManager;

class SaveManagerTest : public TestSupport::SceneFixture {
protected:
    // The prefix is joined to the key without a separator: "FW_" and "i" give "FW_i". The returned
    // reference lets a test change the settings later.
    SaveManager& Placed(const std::string& prefix) {
        auto& save = Create("Save").AddComponent<SaveManager>();
        save.nameProject = prefix;
        return save;
    }
    PreferenceStore& Store() { return scene->Preferences(); }
};

TEST_F(SaveManagerTest, EachTypeLandsInItsStoredForm) {
    Placed("FW_");
    SaveManager::SetKey("i", 42);
    SaveManager::SetKey("f", 1.5f);
    SaveManager::SetKey("d", 0.1);
    SaveManager::SetKey("s", std::string("Салют"));
    // Must arrive as text; a character pointer can also convert to bool, which would store a
    // switch.
    SaveManager::SetKey("c", "literal");
    SaveManager::SetKey("b", true);
    // A vector becomes three floats, under the key with X, Y and Z appended.
    SaveManager::SetKey("v", glm::vec3(1, 2, 3));
    SaveManager::SetKey("u", 7u);  // an unsupported type writes nothing

    EXPECT_EQ(Store().GetInt("FW_i", 0), 42);
    EXPECT_EQ(Store().GetFloat("FW_f", 0), 1.5f);
    EXPECT_EQ(Store().GetFloat("FW_d", 0), 0.1f) << "a double is narrowed to the nearest float";
    EXPECT_EQ(Store().GetString("FW_s", ""), "Салют");
    EXPECT_EQ(Store().GetString("FW_c", ""), "literal");
    EXPECT_EQ(Store().GetInt("FW_b", 0), 1);
    EXPECT_EQ(Store().GetFloat("FW_vY", 0), 2.0f);
    EXPECT_FALSE(Store().HasKey("FW_u"));
    EXPECT_FALSE(Store().HasKey("i")) << "keys live behind the prefix";

    EXPECT_EQ(SaveManager::GetKey("i", 0), 42);
    // The double is read back as a float, the form it was stored in.
    EXPECT_EQ(SaveManager::GetKey("d", 0.0f), 0.1f);
    EXPECT_EQ(SaveManager::GetKey("s", std::string()), "Салют");
    EXPECT_EQ(SaveManager::GetKey("c", "fallback"), "literal");
    EXPECT_EQ(SaveManager::GetKey("v", glm::vec3(0)), glm::vec3(1, 2, 3));
}

TEST_F(SaveManagerTest, BooleanReadsShareTheIntegerForm) {
    Placed("");
    struct Case {
        const char* what;
        int stored;  // -2: absent
        bool defaultValue;
        bool expected;
    };
    // Only 1 reads as true. -1 gives the default just as an absent key does, while other numbers,
    // such as 2, are false even when the default is true.
    const Case cases[] = {
        {"absent, default true", -2, true, true},
        {"absent, default false", -2, false, false},
        {"1 is true", 1, false, true},
        {"0 is false", 0, true, false},
        {"-1 counts as absent", -1, true, true},
        {"-1 counts as absent", -1, false, false},
        {"any other value is false", 2, true, false},
    };
    for (const auto& c : cases) {
        // Clears the value of the previous case, so that the absent cases really find no key.
        Store().DeleteKey("flag");
        if (c.stored != -2) SaveManager::SetKey("flag", c.stored);
        EXPECT_EQ(SaveManager::GetKey("flag", c.defaultValue), c.expected) << c.what;
    }
    // Switches and integers share one form, so a stored true reads as the integer 1.
    SaveManager::SetKey("flag", true);
    EXPECT_EQ(SaveManager::GetKey("flag", 0), 1);
    SaveManager::SetKey("flag", false);
    EXPECT_EQ(SaveManager::GetKey("flag", true), false);
}

TEST_F(SaveManagerTest, AbsentKeysGiveDefaultsAndVectorsFallBackPerComponent) {
    Placed("");
    EXPECT_EQ(SaveManager::GetKey("none", 5), 5);
    EXPECT_EQ(SaveManager::GetKey("none", 2.5f), 2.5f);
    EXPECT_EQ(SaveManager::GetKey("none", "dflt"), "dflt");
    // Only Y is stored, so X and Z come from the default: (1, 9, 3).
    Store().SetFloat("posY", 9.0f);
    EXPECT_EQ(SaveManager::GetKey("pos", glm::vec3(1, 2, 3)), glm::vec3(1, 9, 3));
    SaveManager::SetKey("pos", glm::vec3(4, 5, 6));
    // The bare name is not written for a vector, so HasKey does not find it and DeleteKey leaves
    // posX in place.
    EXPECT_FALSE(SaveManager::HasKey("pos"));
    SaveManager::DeleteKey("pos");
    EXPECT_TRUE(SaveManager::HasKey("posX")) << "the vector's keys are separate";
}

// A value of another kind is damage: the default, one line per key however often it is read, and
// the stored value left alone.
TEST_F(SaveManagerTest, UnreadableValuesGiveTheDefaultAndAreReportedOncePerKey) {
    Placed("P.");
    // Each key holds the wrong kind for the read below: text for a switch, text for an integer and
    // an integer for text. The text "1" is not converted; since the default is also 1, only the
    // log line shows that.
    Store().SetString("P.Tube.0.1", "yes");
    Store().SetString("P.Shadow", "1");
    Store().SetInt("P.Name", 3);
    Engine::ScopedLogCapture log;
    for (int read = 0; read < 3; ++read) {
        EXPECT_FALSE(SaveManager::GetKey("Tube.0.1", false));
        EXPECT_EQ(SaveManager::GetKey("Shadow", 1), 1);
        EXPECT_EQ(SaveManager::GetKey("Name", "Ada"), "Ada");
    }
    // Nine damaged reads, three for each key, leave three lines.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains("P.Tube.0.1: unreadable switch; using the default off"));
    EXPECT_TRUE(log.Contains("P.Shadow: unreadable value; using the default 1"));
    EXPECT_TRUE(log.Contains("P.Name: unreadable text"));
    EXPECT_EQ(Store().GetString("P.Tube.0.1", ""), "yes");
    EXPECT_EQ(SaveManager::GetKey("Absent", 4), 4);
    EXPECT_EQ(log.Lines().size(), 3u) << "an absent key is no damage";
}

TEST_F(SaveManagerTest, BanDropsWritesButNotDeletes) {
    auto& save = Placed("P");
    SaveManager::SetKey("Money", 10);
    save.isBanSave = true;
    // The ban drops this write without touching the stored 10, and the new key after it is not
    // created.
    SaveManager::SetKey("Money", 99);
    SaveManager::SetKey("New", 1);
    EXPECT_EQ(SaveManager::GetKey("Money", 0), 10);
    EXPECT_FALSE(SaveManager::HasKey("New"));
    SaveManager::DeleteKey("Money");
    EXPECT_FALSE(SaveManager::HasKey("Money"));
}

TEST_F(SaveManagerTest, ChangingThePrefixHidesOldValues) {
    auto& save = Placed("");
    SaveManager::SetKey("Money", 10);
    EXPECT_EQ(SaveManager::GetKeyProject(), "");
    EXPECT_TRUE(Store().HasKey("Money")) << "an empty prefix leaves the key as it is";
    // The prefix is applied at each call, so lookups now go to "OtherMoney". The old 10 stays in
    // the store under "Money", out of reach of this prefix.
    save.nameProject = "Other";
    EXPECT_EQ(SaveManager::GetKey("Money", -1), -1);
    EXPECT_EQ(SaveManager::GetKeyProject(), "Other");
}

TEST_F(SaveManagerTest, WithNoSaveManagerInTheSceneOneIsCreatedWithDefaults) {
    SaveManager::SetKey("Sound", false);
    // A default of -1 tells a stored false, which is 0, from a missing key. The bare key shows
    // that the created manager has an empty prefix.
    EXPECT_EQ(Store().GetInt("Sound", -1), 0);
    EXPECT_TRUE(SaveManager::HasInstance());
    EXPECT_EQ(SaveManager::Instance().GetGameObject().Name(), "(singleton) Tamber.Save.SaveManager");
}

TEST_F(SaveManagerTest, EditorOperationsLogTheirOutcome) {
    auto& save = Placed("Dev_");
    save.isBanSave = true;  // editor operations ignore the ban
    Engine::ScopedLogCapture capture;

    save.EditorAddKey("count", 3);
    save.EditorAddKey("ratio", 0.1f);
    save.EditorAddKey("name", std::string("Ёлка"));
    save.EditorAddKey("flag", true);  // not an editor kind: silent, nothing written
    // The whole list is compared, so the unsupported flag must add no line; the three lines say
    // that a key was created.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Ключ создан", "Ключ создан", "Ключ создан"}));
    EXPECT_FALSE(Store().HasKey("Dev_flag"));
    capture.Clear();

    save.EditorGetKey<int>("count");
    save.EditorGetKey<float>("ratio");
    save.EditorGetKey<std::string>("name");
    save.EditorGetKey<int>("missing");
    // The key exists, so the silence comes from the requested type; a missing key of a supported
    // type does log a line.
    save.EditorGetKey<bool>("count");  // present, but not an editor kind: logs nothing
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"3", "0.1", "Ёлка", "Такого ключа не существует"}));
    capture.Clear();

    save.EditorDeleteKey("count");
    // The second delete finds nothing and reports that there is no such key.
    save.EditorDeleteKey("count");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Ключ удалён", "Такого ключа не существует"}));
    EXPECT_FALSE(Store().HasKey("Dev_count"));
}

TEST_F(SaveManagerTest, ValuesPersistInTheStoreAcrossRuns) {
    // Declared before the stores, so the directory outlasts both of them.
    TestSupport::TempDir dir;
    const std::string file = dir.Path() + "/prefs.sqlite3";
    {
        auto store = Engine::SqlitePreferenceStore::Open(file);
        ASSERT_TRUE(store);
        scene->SetPreferences(store.get());
        Placed("FW");
        SaveManager::SetKey("Money", 250);
        SaveManager::SetKey("Tutorial", true);
        // The scene must go before the block closes the store, because it holds only a plain
        // pointer to it.
        scene.reset();
    }
    auto store = Engine::SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(store);
    // A new scene and a new manager stand for the next run, so the values can come only from the
    // file. The prefix must match the first run's, or the keys would not be found.
    scene = std::make_unique<Engine::Scene>(kSeed);
    scene->MakeActive();
    scene->SetPreferences(store.get());
    Placed("FW");
    EXPECT_EQ(SaveManager::GetKey("Money", 0), 250);
    EXPECT_TRUE(SaveManager::GetKey("Tutorial", false));
}

}  // namespace
