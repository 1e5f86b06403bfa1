/*
 * Checks the firework model, the text form of a filling, item locks and the item catalogue. The
 * model tests set up a list of crafting steps, choose indices and compare the record that
 * GetSaveData builds from them. The FillingString test reads fixed texts, then reads back what
 * Write gives. The catalogue test turns one flat position into a group and an item within it. In
 * filling texts and catalogue lookups, -1 stands for nothing chosen or nothing found.
 */
#include <gtest/gtest.h>

#include "game/data/FillingString.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Fireworks;

CraftingStep Step(EnCraftStep kind) {
    CraftingStep step;
    step.step = kind;
    return step;
}

// The arguments follow the order of the parts in the text: Filling(3, 1, 0, 2) is expected to
// become "EF3|EN1|EC0|TC2".
CraftingStep Filling(int form, int number, int color, int trail) {
    CraftingStep step = Step(EnCraftStep::FILLING);
    step.fillingData.indexExplosionForm = form;
    step.fillingData.indexExplosionNumber = number;
    step.fillingData.indexExplosionColor = color;
    step.fillingData.indexTrailColor = trail;
    return step;
}

class FireworkModelTest : public TestSupport::SceneFixture {
protected:
    FireworkCraftingData& model = Create("Tube").AddComponent<FireworkCraftingData>();
};

TEST_F(FireworkModelTest, RecordHasOneFillingStringPerFillingStepInOrder) {
    // MIXING and CAP stand among the FILLING steps, so four steps must give just two strings,
    // still in step order.
    model.allowedSteps = {Filling(3, 1, 0, 2), Step(EnCraftStep::MIXING), Filling(0, -1, 4, 5), Step(EnCraftStep::CAP)};
    model.SetTubeIndex(1, 2);
    model.SetCapIndex(0, 3);
    const SaveData record = model.GetSaveData();
    EXPECT_EQ(record.tubeIndex, (IndexPair{1, 2}));
    EXPECT_EQ(record.fillings, (std::vector<std::string>{"EF3|EN1|EC0|TC2", "EF0|EN-1|EC4|TC5"}));
    EXPECT_EQ(record.capIndex, (IndexPair{0, 3}));
    EXPECT_EQ(model.GetAllFillingData().size(), 2u);
    EXPECT_EQ(model.GetAllFillingData()[1].indexExplosionColor, 4);
    EXPECT_TRUE(model.HasStep(EnCraftStep::MIXING));
    EXPECT_FALSE(model.HasStep(EnCraftStep::STICKER));
}

TEST_F(FireworkModelTest, UniqueCapIsRecordedAsGroupMinusOneAndStaysOnTheModel) {
    CraftingStep cap = Step(EnCraftStep::CAP);
    cap.capData.type = EnCapType::UNIQUE;
    model.allowedSteps = {Step(EnCraftStep::MIXING), cap};
    // Group 2 is given but the cap step is UNIQUE, so the record must hold {-1, 7}: the item is
    // kept and the group replaced. The model's own capIndexGroup changes as well.
    model.SetCapIndex(2, 7);
    const SaveData record = model.GetSaveData();
    EXPECT_EQ(record.capIndex, (IndexPair{-1, 7}));
    EXPECT_EQ(model.capIndexGroup, -1);
    EXPECT_TRUE(record.fillings.empty());
}

TEST_F(FireworkModelTest, DisplayModesShowOnlyTheirOwnParts) {
    auto& craft = Create("craft");
    auto& launch = Create("launch");
    auto& view = Create("view");
    auto& shared = Create("shared");
    // The shared object sits in two lists. A mode that hid the other lists after showing its own
    // would switch it off again, so the order of hiding and showing matters.
    model.objectsForCraft = {craft, shared};
    model.objectsForLaunch = {launch};
    model.objectsForView = {view, shared};
    // Reads the flags afresh at each call, in the order craft, launch, view, shared.
    auto active = [&] {
        return std::vector<bool>{craft.ActiveSelf(), launch.ActiveSelf(), view.ActiveSelf(), shared.ActiveSelf()};
    };
    model.SetViewMode();
    EXPECT_EQ(active(), (std::vector<bool>{false, false, true, true}));
    model.SetLaunchMode();
    EXPECT_EQ(active(), (std::vector<bool>{false, true, false, false}));
    model.SetCraftMode();
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false, true}));
    model.HideAllElements();
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false, false}));
}

TEST(FillingString, ReadsWhatItWritesAndSurvivesDamage) {
    struct Case {
        const char* text;
        FillingString::Indices expected;
    };
    // Each part is read by itself, so one bad part gives -1 and leaves its neighbours alone: in
    // the row with 99999999999 the number does not fit an int, yet 1, 0 and 0 still come through.
    // Spaces and a plus sign are accepted. The lowest int is written as -2147483647 - 1 because
    // 2147483648 is no int literal.
    const Case cases[] = {
        {"EF3|EN1|EC0|TC2", {3, 1, 0, 2}},
        {"EF3|EN-1|EC0|TC2", {3, -1, 0, 2}},
        {"XX3|YY1|ZZ0|WW2", {3, 1, 0, 2}},  // labels are not compared
        {"EF12|EN5|EC7|TC9|extra", {12, 5, 7, 9}},
        {"EF3|EN1", {3, 1, -1, -1}},        // missing parts read as not chosen
        {"EFx|EN|E|TC2", {-1, -1, -1, 2}},  // unreadable parts too
        {"EF99999999999|EN1|EC0|TC0", {-1, 1, 0, 0}},
        {"", {-1, -1, -1, -1}},
        {"EF 4 |EN+2|EC-0|TC-2147483648", {4, 2, 0, -2147483647 - 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(FillingString::Read(c.text), c.expected) << c.text;

    // Only form and trail are set; the other two must come out as -1, which shows the defaults of
    // FillingData.
    FillingData filling;
    filling.indexExplosionForm = 7;
    filling.indexTrailColor = 1;
    EXPECT_EQ(FillingString::Write(filling), "EF7|EN-1|EC-1|TC1");
    EXPECT_EQ(FillingString::Read(FillingString::Write(filling)), (FillingString::Indices{7, -1, -1, 1}));
}

TEST(ItemData, UnknownLockValuesCountAsFree) {
    ItemData item;
    // Only 1 and 2 name a lock that holds; 0, 3, -1 and 42 must all fall back to FREE.
    for (int raw : {0, 1, 2, 3, -1, 42}) {
        item.typeLock = static_cast<EnTypeLock>(raw);
        const EnTypeLock expected = raw == 1 ? EnTypeLock::AD : raw == 2 ? EnTypeLock::CURRENCY : EnTypeLock::FREE;
        EXPECT_EQ(item.EffectiveLock(), expected) << raw;
    }
}

class CatalogueTest : public TestSupport::SceneFixture {};

TEST_F(CatalogueTest, FlattenedPositionsMapToGroupAndItem) {
    auto groups = [](std::initializer_list<int> sizes) {
        std::vector<ItemsDataBase::GroupItemData> result;
        // Only the number of items in a group matters here, so the items are left at their
        // defaults.
        for (int size : sizes) result.push_back({"", nullptr, std::vector<ItemData>(static_cast<std::size_t>(size))});
        return result;
    };
    struct Case {
        std::vector<ItemsDataBase::GroupItemData> groups;
        int general;
        IndexPair expected;
    };
    // With groups of 3 and 2, position 3 passes the three items of group 0 and lands on {1, 0}.
    // Position 5 equals the total and so finds nothing. An empty group is stepped over: with sizes
    // 0 and 2, position 0 is {1, 0}.
    const Case cases[] = {
        {groups({3, 2}), 0, {0, 0}}, {groups({3, 2}), 2, {0, 2}},   {groups({3, 2}), 3, {1, 0}},
        {groups({3, 2}), 4, {1, 1}}, {groups({3, 2}), 5, {-1, -1}}, {groups({3, 2}), -1, {-1, -1}},
        {groups({0, 2}), 0, {1, 0}}, {groups({}), 0, {-1, -1}},
    };
    auto& catalogue = ItemsDataBase::Instance();
    EXPECT_EQ(catalogue.GetGameObject().Name(), "(singleton) Fireworks.ItemsDataBase");
    EXPECT_TRUE(catalogue.tubes.empty() && catalogue.fillTrailColor.empty());
    for (const auto& c : cases) {
        catalogue.tubes = c.groups;
        catalogue.caps = c.groups;
        EXPECT_EQ(catalogue.GetTubeIndex(c.general), c.expected) << c.general;
        EXPECT_EQ(catalogue.GetCapIndex(c.general), c.expected) << c.general;
    }
}

}  // namespace
