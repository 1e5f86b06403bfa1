// Fireworks as codes in the game: "Share" on the finish screen copies the
// launched firework's code, and "Enter a code" on the storage screen pastes
// one onto the first free shelf, or says why not and changes nothing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ContentAssets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIManager.h"
#include "game/data/FireworkCode.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/data/SaveData.h"
#include "game/menus/FireworkSharing.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StageLaunch.h"
#include "tests/content/GameSceneFixture.h"

namespace {

using Fireworks::SaveData;
using Fireworks::StageStorageScreen;
namespace Code = Fireworks::FireworkCode;

// Shelves() and the full-storage test walk save keys 0 to 8 with this. If the screen had more
// places, that test would leave one free and its code would be accepted.
constexpr int kPlaces = 9;

class SharingTest : public TestSupport::GameSceneFixture {
protected:
    SharingTest() : GameSceneFixture(true) {}

    Engine::Clipboard& Clipboard() { return scene->GetPlatform().GetClipboard(); }
    // Reads the saved records, not the screen: one entry per key, empty for a free shelf and
    // otherwise the record's code. Two snapshots compared therefore show a change on whichever
    // shelf it happened.
    static std::vector<std::string> Shelves() {
        std::vector<std::string> held;
        for (int i = 0; i < kPlaces; ++i) {
            const SaveData record(StageStorageScreen::SaveKey(i));
            held.push_back(record.IsEmpty() ? "" : Code::Encode(record));
        }
        return held;
    }
    // What the code window says.
    std::string Notice() const {
        // Tests also read this after Paste() has closed the window, so the text has to outlive the
        // closing.
        auto* sharing = scene->Find("Canvas")->GetComponentInChildren<Fireworks::FireworkSharing>(true);
        // A missing component or view reads as empty text, so a test expecting a message fails its
        // comparison instead of dereferencing null.
        return sharing && sharing->codeView ? sharing->codeView->text : "";
    }
    // Opens the storage screen and taps "Enter a code" with `code` on the clipboard.
    void Paste(const std::string& code) {
        Clipboard().SetText(code);
        // A test may paste several times. After the first, the storage screen is already in front,
        // so it is opened only when it is not.
        if (FrontScreen() != "StorageScreen") {
            Tap("ButtonStorage");
            Wait();
        }
        Tap("ButtonEnterCode");
        Wait();
        // Closed again, as a player would.
        Engine::GameObject* window = scene->Find("ShareWindow");
        // A failed ASSERT returns from this helper only; the calling test goes on to its own
        // checks.
        ASSERT_NE(window, nullptr) << "the outcome is shown";
        for (auto* button : window->GetComponentsInChildren<Engine::Button>())
            if (button->GetGameObject().Name() == "ButtonClose") {
                EXPECT_TRUE(TestSupport::TapButton(*scene, *button));
            }
        Wait();
    }
};

TEST_F(SharingTest, AGoodCodeFillsTheFirstFreeShelfAndStaysThroughARestart) {
    // Taking shelf 0 makes shelf 1 the first free one, which is where the pasted record is looked
    // for below.
    SaveData({0, 1}, {"EF0|EN0|EC0|TC0"}, {0, 0}).Save(StageStorageScreen::SaveKey(0));
    Restart();
    Wait();
    // The -1 values, in the second filling's TC and in the cap, check that negative numbers
    // survive encoding, pasting and saving.
    const SaveData shared({1, 0}, {"EF3|EN2|EC4|TC1", "EF0|EN0|EC1|TC-1"}, {-1, -1});
    Paste(Code::Encode(shared));
    EXPECT_EQ(Notice(), Fireworks::FireworkSharing::kAdded);
    Restart();
    const SaveData placed(StageStorageScreen::SaveKey(1));
    EXPECT_EQ(placed.tubeIndex.group, 1);
    EXPECT_EQ(placed.tubeIndex.item, 0);
    EXPECT_EQ(placed.fillings, shared.fillings);
    EXPECT_EQ(placed.capIndex.group, -1);
    EXPECT_FALSE(SaveData(StageStorageScreen::SaveKey(0)).IsEmpty()) << "the shelf that was taken keeps its own";
}

// Each case breaks the code in a different way and expects that failure's own message, with the
// saved shelves the same as before.
TEST_F(SharingTest, EveryBadCodeIsRefusedWithItsMessageAndChangesNothing) {
    const std::string good = Code::Encode(SaveData({0, 0}, {"EF0|EN0|EC0|TC0"}, {0, 0}));
    std::string bare = good;
    // Without the dashes, characters can be replaced or dropped by position: the version is first
    // and the check character last.
    std::erase(bare, '-');
    // A later version's code that passes the check.
    std::string newer;
    // The check character is found by trial, not computed. Each of the 32 symbols is put last,
    // after a leading "2" and the unchanged middle, and the candidate for which Decode reports
    // NEWER_GAME is kept.
    for (char c : std::string_view("0123456789ABCDEFGHJKMNPQRSTVWXYZ")) {
        const std::string candidate = "2" + bare.substr(1, bare.size() - 2) + c;
        if (Code::Decode(candidate, Fireworks::ItemsDataBase::Instance()).error == Code::EnCodeError::NEWER_GAME)
            newer = candidate;
    }
    // With no match `newer` would stay empty, and its case would expect NEWER_GAME from an empty
    // code.
    ASSERT_FALSE(newer.empty());
    // Dropping the last character leaves a code whose check no longer fits. The record with tube
    // group 9 encodes with a fitting check, so it gets as far as the item lookup and fails there.
    const struct {
        std::string code;
        Code::EnCodeError error;
    } cases[] = {
        {"", Code::EnCodeError::MALFORMED},
        {"not a code!", Code::EnCodeError::MALFORMED},
        {bare.substr(0, bare.size() - 1), Code::EnCodeError::CHECK_FAILED},
        {newer, Code::EnCodeError::NEWER_GAME},
        {Code::Encode(SaveData({9, 0}, {"EF0|EN0|EC0|TC0"}, {0, 0})), Code::EnCodeError::UNKNOWN_ITEM},
    };
    Wait();
    // Taken once, before the loop, so every case is held to the same starting state and a change
    // cannot become the next case's baseline.
    const std::vector<std::string> before = Shelves();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Paste(c.code);
        EXPECT_EQ(Notice(), Code::Message(c.error));
        EXPECT_EQ(Shelves(), before);
    }
}

// The pasted firework differs from the one on all the shelves, so overwriting any of them would
// change the snapshot.
TEST_F(SharingTest, AGoodCodeWithEveryShelfTakenSaysSoAndChangesNothing) {
    for (int i = 0; i < kPlaces; ++i)
        SaveData({0, 0}, {"EF0|EN0|EC0|TC0"}, {0, 0}).Save(StageStorageScreen::SaveKey(i));
    Restart();
    Wait();
    const std::vector<std::string> before = Shelves();
    Paste(Code::Encode(SaveData({1, 0}, {"EF2|EN1|EC2|TC2"}, {0, 1})));
    EXPECT_EQ(Notice(), Fireworks::FireworkSharing::kNoPlace);
    EXPECT_EQ(Shelves(), before);
}

TEST_F(SharingTest, ShareOnTheFinishScreenCopiesTheLaunchedFireworksCode) {
    Wait();
    CraftAndFly();
    // A copy of the record, so the expected value does not depend on what the launch stage holds
    // after the next tap.
    const SaveData launched = *scene->FindFirstObjectOfType<Fireworks::StageLaunch>()->Firework();

    Tap("ButtonShare");
    Wait();
    const std::string code = Clipboard().GetText();
    EXPECT_EQ(code, Code::Encode(launched));
    ASSERT_NE(scene->Find("ShareWindow"), nullptr);
    EXPECT_EQ(scene->Find("ShareWindow")
                  ->GetTransform()
                  .Find("Panel")
                  ->Find("Code")
                  ->Find("Text")
                  ->GetGameObject()
                  .GetComponent<Engine::Text>()
                  ->text,
              code);
    // Matching Encode's output alone would not notice fillings lost in encoding; decoding the
    // copied text and comparing them does.
    const Code::DecodeResult back = Code::Decode(code, Fireworks::ItemsDataBase::Instance());
    ASSERT_EQ(back.error, Code::EnCodeError::NONE);
    EXPECT_EQ(back.record.fillings, launched.fillings);
}

// The shelf's own pop-up shares the firework on that shelf, not another's.
TEST_F(SharingTest, ShareInAShelfsPopUpCopiesThatShelfsCode) {
    // The two records differ in tube, fillings and cap, so a code taken from the wrong shelf
    // cannot match.
    const SaveData first({0, 1}, {"EF1|EN0|EC2|TC3"}, {0, 0});
    const SaveData second({1, 0}, {"EF6|EN3|EC8|TC4", "EF2|EN1|EC0|TC0"}, {0, 1});
    first.Save(StageStorageScreen::SaveKey(0));
    second.Save(StageStorageScreen::SaveKey(1));
    Restart();
    Wait();
    // Known text goes on the clipboard first, so a share that copies nothing is caught.
    Clipboard().SetText("left over");
    Tap("ButtonStorage");
    Wait();
    Engine::GameObject& shelf = scene->FindFirstObjectOfType<Fireworks::StageStorageScreen>()->storagePlaces[1].shelfView->GetGameObject();
    ASSERT_TRUE(TestSupport::TapButton(*scene, *shelf.GetComponent<Engine::Button>()));
    StepSeconds(0.5f);
    TapShown("ButtonShare");
    Wait();
    EXPECT_EQ(Clipboard().GetText(), Code::Encode(second));
    EXPECT_EQ(Notice(), Code::Encode(second)) << "the window shows the code it copied";
    EXPECT_TRUE(scene->Find("ShareWindow")->ActiveInHierarchy());

    // On a landscape screen the pop-up reaches over the row of shelves above; its buttons still take the tap.
    Restart();
    scene->GetPlatform().SetScreenSize(1920, 1080);
    Wait();
    Tap("ButtonStorage");
    Wait();
    // Shelf 0 this time: the clipboard still holds the second record's code, so a tap that does
    // not get through fails the comparison.
    Engine::GameObject& low = scene->FindFirstObjectOfType<Fireworks::StageStorageScreen>()->storagePlaces[0].shelfView->GetGameObject();
    ASSERT_TRUE(TestSupport::TapButton(*scene, *low.GetComponent<Engine::Button>()));
    StepSeconds(0.5f);
    TapShown("ButtonShare");
    Wait();
    EXPECT_EQ(Clipboard().GetText(), Code::Encode(first));

    // A device that will not take the copy is not told it did.
    struct Refusing final : Engine::Clipboard {
        bool SetText(const std::string&) override { return false; }
        std::string GetText() override { return ""; }
    };
    // Installed only now because the checks above read the copied code back, which this clipboard
    // never returns. From here on the window's own text is what can be checked.
    scene->GetPlatform().SetClipboard(std::make_unique<Refusing>());
    for (auto* button : scene->Find("ShareWindow")->GetComponentsInChildren<Engine::Button>())
        if (button->GetGameObject().Name() == "ButtonClose") {
            EXPECT_TRUE(TestSupport::TapButton(*scene, *button));
        }
    Wait();
    TapShown("ButtonShare");
    Wait();
    EXPECT_EQ(Notice(), Code::Encode(first)) << "the code is still shown, to pass on by hand";
    // The code and the note are separate views: the first keeps the code readable while the second
    // reports the refused copy.
    auto* sharing = scene->Find("Canvas")->GetComponentInChildren<Fireworks::FireworkSharing>(true);
    EXPECT_EQ(sharing->noteView->text, Fireworks::FireworkSharing::kNotCopied);
}

}  // namespace
