/*
 * Checks the book of discovered effects, whose entries are triples of form, colour and trail taken
 * from the fillings of a saved firework. NewIn looks ahead without changing the book, Note
 * records, and Write and Read carry the entries through text. A damaged text makes Read fail but
 * keeps the entries in front of the damage.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/DiscoveryBook.h"

namespace {

using Fireworks::DiscoveryBook;
using Fireworks::SaveData;
using Entry = DiscoveryBook::Entry;

// Filling(2, 0, 1, 3) gives "EF2|EN0|EC1|TC3".
std::string Filling(int form, int number, int colour, int trail) {
    return "EF" + std::to_string(form) + "|EN" + std::to_string(number) + "|EC" + std::to_string(colour) + "|TC" +
           std::to_string(trail);
}

TEST(DiscoveryBookTest, EachCombinationIsNewOnceWhateverItsCountOrFirework) {
    DiscoveryBook book;
    // The first two fillings differ only in their number, so three fillings make two entries. A
    // trail of -1 still counts as a combination.
    const SaveData first({0, 0}, {Filling(2, 0, 1, 3), Filling(2, 4, 1, 3), Filling(5, 0, 1, -1)}, {0, 0});
    EXPECT_EQ(book.NewIn(first), (std::vector<Entry>{{2, 1, 3}, {5, 1, -1}}));
    EXPECT_EQ(book.Size(), 0) << "a look ahead notes nothing";
    EXPECT_EQ(book.Note(first), (std::vector<Entry>{{2, 1, 3}, {5, 1, -1}})) << "the count is no new combination";
    EXPECT_TRUE(book.Note(first).empty()) << "a relaunch discovers nothing";
    EXPECT_EQ(book.Note(SaveData({1, 0}, {Filling(2, 1, 1, 4), Filling(-1, 0, 3, 3), "junk"}, {0, 0})),
              (std::vector<Entry>{{2, 1, 4}}))
        << "a filling without a form, or a damaged one, is no discovery";
    // Form 2 was found with trail 3 and later with trail 4.
    EXPECT_EQ(book.FoundOfForm(2), 2);
    EXPECT_EQ(book.FoundOfForm(5), 1);
    EXPECT_EQ(book.FoundOfForm(0), 0);
}

TEST(DiscoveryBookTest, ABookReadsBackAndDamageKeepsWhatCameBeforeIt) {
    DiscoveryBook book;
    book.Note(SaveData({0, 0}, {Filling(2, 0, 1, 3), Filling(7, 0, -1, 0)}, {0, 0}));
    DiscoveryBook back;
    ASSERT_TRUE(back.Read(book.Write()));
    EXPECT_EQ(back.Entries(), book.Entries());
    EXPECT_TRUE(back.Read("B1")) << "an empty book";
    EXPECT_EQ(back.Size(), 0);

    const struct {
        const char* text;
        // Entries that survive the failed read. A wrong header keeps none; a -1 is refused as a
        // form, though it is valid as a colour above; and 99999999999 does not fit a 32-bit int.
        int kept;
    } damaged[] = {{"", 0},
                   {"B2;1,1,1", 0},
                   {"B1;1,1", 0},
                   {"B1;1,1,1;x,1,1", 1},
                   {"B1;1,1,1;2,2,2,2", 1},
                   {"B1;1,1,1;-1,0,0", 1},
                   {"B1;1,1,1;", 1},
                   {"B1;3,4,5;1,1,99999999999", 1}};
    // One book takes all the rows, so Read also has to drop old entries: in the last row a
    // leftover 1,1,1 beside 3,4,5 would make 2.
    for (const auto& d : damaged) {
        EXPECT_FALSE(back.Read(d.text)) << d.text;
        EXPECT_EQ(back.Size(), d.kept) << d.text;
    }
}

}  // namespace
