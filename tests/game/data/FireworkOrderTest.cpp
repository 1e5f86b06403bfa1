/*
 * Checks customer-style orders: whether a saved firework meets one, how one is stored as text and
 * how new ones are made. Orders are matched against SaveData records whose fillings are the same
 * text the game saves. Made orders must survive Write and Read, stay inside the catalogue's sizes
 * and be possible to meet. The number of traits they ask for depends on the launches so far.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/data/FireworkOrder.h"
#include "game/data/ItemsDataBase.h"

namespace {

using Fireworks::FireworkOrder;
using Fireworks::SaveData;

// Builds the text by hand, so the expected matches do not depend on the game's own writer.
std::string Filling(int form, int number, int colour, int trail) {
    return "EF" + std::to_string(form) + "|EN" + std::to_string(number) + "|EC" + std::to_string(colour) + "|TC" +
           std::to_string(trail);
}

SaveData Firework(std::vector<std::string> fillings) { return SaveData({0, 0}, std::move(fillings), {0, 0}); }

TEST(FireworkOrderTest, AnOrderIsMetByOneFillingWithAllItsTraitsAndEnoughFillings) {
    // A trait left out is not asked for. This order sets no number, so fillings with number 0 and
    // with number 2 both meet it.
    const FireworkOrder redHeartGoldTrail{.form = 4, .colour = 0, .trail = 2};
    const FireworkOrder threeWithAWillow{.minFillings = 3, .form = 6};
    // The values are indices: a filling with number 4 and colour 3 meets this whatever its form,
    // while number 2 with the same colour does not.
    const FireworkOrder fiveBlue{.number = 4, .colour = 3};
    const struct {
        const char* what;
        FireworkOrder order;
        SaveData record;
        bool met;
    } cases[] = {
        {"the very firework", redHeartGoldTrail, Firework({Filling(4, 0, 0, 2)}), true},
        {"one filling of several", redHeartGoldTrail, Firework({Filling(1, 0, 1, 1), Filling(4, 2, 0, 2)}), true},
        {"traits split over two fillings", redHeartGoldTrail, Firework({Filling(4, 0, 1, 2), Filling(1, 0, 0, 2)}),
         false},
        {"the wrong trail", redHeartGoldTrail, Firework({Filling(4, 0, 0, 3)}), false},
        {"no trail chosen", redHeartGoldTrail, Firework({Filling(4, 0, 0, -1)}), false},
        {"three with a willow", threeWithAWillow,
         Firework({Filling(0, 0, 0, 0), Filling(6, 1, 1, 1), Filling(2, 0, 0, 0)}), true},
        {"two with a willow", threeWithAWillow, Firework({Filling(6, 0, 0, 0), Filling(6, 1, 1, 1)}), false},
        {"three without a willow", threeWithAWillow,
         Firework({Filling(0, 0, 0, 0), Filling(1, 1, 1, 1), Filling(2, 0, 0, 0)}), false},
        {"five blue of any form", fiveBlue, Firework({Filling(-1, 4, 3, 0)}), true},
        {"three blue", fiveBlue, Firework({Filling(2, 2, 3, 0)}), false},
        {"an empty place", fiveBlue, SaveData(), false},
        {"a damaged filling", fiveBlue, Firework({"garbage"}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.order.IsMetBy(c.record), c.met) << c.what;
}

TEST(FireworkOrderTest, AStoredOrderReadsBackAndDamageReadsAsNone) {
    const FireworkOrder order{.minFillings = 2, .form = 1, .colour = 5, .bonus = 150};
    EXPECT_EQ(FireworkOrder::Read(order.Write()), order);
    // Each text breaks one rule: the part count (six or eight instead of seven), the leading "O1",
    // a first number of at least 1, at least one trait asked for, traits not below -1, a bonus not
    // below zero, and numbers that are readable and fit an int.
    for (const char* damaged : {"", "O1", "O1|1|2|3|4|5", "O1|1|2|3|4|5|6|7", "O2|1|2|-1|-1|-1|50",
                                "O1|0|2|-1|-1|-1|50", "O1|1|-1|-1|-1|-1|50", "O1|1|x|-1|-1|-1|50", "O1|1|2|-1|-1|-1|-5",
                                "O1|1|-7|-1|-1|-1|50", "O1|1|99999999999|-1|-1|-1|50"})
        EXPECT_FALSE(FireworkOrder::Read(damaged).has_value()) << '"' << damaged << '"';
}

TEST(FireworkOrderTest, NewOrdersFitTheCatalogueAndGrowHarderWithProgress) {
    // Only the list sizes are set; they are the upper bounds that the indices are compared with
    // below.
    Fireworks::ItemsDataBase catalogue;
    catalogue.fillExplosionForm.resize(8);
    catalogue.fillExplosionNumber.resize(5);
    catalogue.fillExplosionColor.resize(6);
    catalogue.fillTrailColor.resize(6);
    // A fixed seed makes the same orders on each run, so a failure can be repeated.
    Engine::Random random(7);
    for (int launches : {0, 3, 8, 30}) {
        std::set<std::string> kinds;
        int mostTraits = 0;
        for (int i = 0; i < 200; ++i) {
            const FireworkOrder order = FireworkOrder::Make(catalogue, launches, random);
            ASSERT_TRUE(FireworkOrder::Read(order.Write()).has_value()) << order.Write();
            EXPECT_LT(order.form, 8);
            EXPECT_LT(order.number, 5);
            EXPECT_LT(order.colour, 6);
            EXPECT_LT(order.trail, 6);
            EXPECT_LE(order.minFillings, 3);
            // Each trait adds 50, so an order with two traits pays 100.
            EXPECT_EQ(order.bonus, 50 * order.Traits());
            mostTraits = std::max(mostTraits, order.Traits());
            kinds.insert(order.Write());
            // The firework the order asks for meets it.
            std::vector<std::string> fillings(static_cast<std::size_t>(order.minFillings), Filling(0, 0, 0, 0));
            // The last filling carries all the traits and the others only make up the count. A
            // trait of -1 becomes 0, since any value will do there. back() needs at least one
            // filling, so minFillings must not be 0.
            fillings.back() = Filling(std::max(order.form, 0), std::max(order.number, 0), std::max(order.colour, 0),
                                      std::max(order.trail, 0));
            EXPECT_TRUE(order.IsMetBy(Firework(fillings))) << order.Write();
        }
        EXPECT_GT(kinds.size(), 5u) << "orders vary";
        // The hardest order of the 200 must reach the limit exactly: one trait at 0 launches, two
        // at 3, three at 8 and at 30. Both going over and never getting there fail.
        EXPECT_EQ(mostTraits, launches < 3 ? 1 : launches < 8 ? 2 : 3) << launches << " launches";
    }
}

}  // namespace
