/*
 * Checks the text code of a firework in both directions: Encode turns a SaveData into a code, and
 * Decode turns the code back into a record or an error by looking its indexes up in the catalogue.
 * A fixture builds the real game content first, so the loops follow the catalogue's own lists
 * instead of fixed ranges. The tests cover round trips, forgiving input of a typed code, detection
 * of typing slips, the error reported for each kind of bad code, and records that get no code at
 * all.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Catalogue.h"
#include "content/ContentAssets.h"
#include "content/Explosions.h"
#include "game/data/FillingString.h"
#include "game/data/FireworkCode.h"
#include "game/data/ItemsDataBase.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Fireworks;
using FireworkCode::EnCodeError;

// The 32 symbols a code may use besides the hyphen. I, L, O and U are left out, so a typed 'o' or
// 'l' can be read as 0 or 1 without ambiguity.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Builds a filling in its stored text form: Filling(7, 4, 3, 2) gives "EF7|EN4|EC3|TC2". An index
// of -1 stands for no choice. Round trips compare these strings exactly, so Decode must rebuild
// the same field order and separators.
std::string Filling(int form, int number, int colour, int trail) {
    return "EF" + std::to_string(form) + "|EN" + std::to_string(number) + "|EC" + std::to_string(colour) + "|TC" +
           std::to_string(trail);
}

class FireworkCodeTest : public TestSupport::SceneFixture {
protected:
    FireworkCodeTest() {
        // The order matters: the explosions are built from the assets, and the catalogue takes
        // both.
        auto& assets = scene->Service<Content::ContentAssets>();
        explosions = Content::BuildExplosions(*scene, assets);
        Content::BuildCatalogue(*scene, assets, explosions);
    }
    const ItemsDataBase& Catalogue() const { return ItemsDataBase::Instance(); }

    // ASSERT leaves only this helper, so a failing record does not stop the loops that call it.
    // The code is streamed into the messages to show which record failed.
    void ExpectRoundTrip(const SaveData& record) {
        const std::string code = FireworkCode::Encode(record);
        ASSERT_FALSE(code.empty());
        const auto back = FireworkCode::Decode(code, Catalogue());
        ASSERT_EQ(back.error, EnCodeError::NONE) << code;
        EXPECT_EQ(back.record.tubeIndex, record.tubeIndex) << code;
        EXPECT_EQ(back.record.capIndex, record.capIndex) << code;
        EXPECT_EQ(back.record.fillings, record.fillings) << code;
    }

    Content::ExplosionLibrary explosions;
};

TEST_F(FireworkCodeTest, EveryTubeCapAndFillingChoiceComesBackFromItsCode) {
    const auto& catalogue = Catalogue();
    // The size is cast to int before subtracting, so an empty list gives -1 and a loop from 0 does
    // not run. A signed result also lets the filling loops below start at -1; against an unsigned
    // bound, -1 would turn into a huge number and the loop would end at once.
    const auto lastOf = [](const auto& list) { return static_cast<int>(list.size()) - 1; };
    // Starts with the pair for no cap, so every tube is also tried without one.
    std::vector<IndexPair> caps{{-1, -1}};
    for (int g = 0; g <= lastOf(catalogue.caps); ++g)
        for (int i = 0; i <= lastOf(catalogue.caps[static_cast<std::size_t>(g)].data); ++i) caps.push_back({g, i});
    std::set<std::string> codes;
    for (int g = 0; g <= lastOf(catalogue.tubes); ++g)
        for (int i = 0; i <= lastOf(catalogue.tubes[static_cast<std::size_t>(g)].data); ++i)
            for (IndexPair cap : caps) {
                const SaveData record({g, i}, {Filling(0, 1, 2, 3), Filling(-1, -1, 0, 1)}, cap);
                ExpectRoundTrip(record);
                codes.insert(FireworkCode::Encode(record));
            }
    // The set drops duplicates, so the count matches only if all tube and cap pairs got different
    // codes. The 7 is the number of tubes over all groups and must change when the catalogue gains
    // or loses one.
    EXPECT_EQ(codes.size(), 7u * caps.size()) << "no two fireworks share a code";

    // Every choice of a filling, "none" included.
    for (int form = -1; form <= lastOf(catalogue.fillExplosionForm); ++form)
        for (int number = -1; number <= lastOf(catalogue.fillExplosionNumber); ++number)
            for (int colour = -1; colour <= lastOf(catalogue.fillExplosionColor); ++colour)
                for (int trail = -1; trail <= lastOf(catalogue.fillTrailColor); ++trail)
                    ExpectRoundTrip(SaveData({2, 0}, {Filling(form, number, colour, trail)}, {0, 1}));

    const std::string three =
        FireworkCode::Encode(SaveData({2, 1}, {Filling(7, 4, 3, 2), Filling(1, 0, 0, 0), Filling(5, 2, 1, 4)}, {1, 2}));
    // The limit counts the hyphens too.
    EXPECT_LE(three.size(), 24u) << three << ": short enough to read aloud";
    for (char c : three) EXPECT_TRUE(c == '-' || kAlphabet.find(c) != std::string_view::npos) << three;
}

TEST_F(FireworkCodeTest, ATypedCodeForgivesCaseSpacesAndLookalikeLetters) {
    const std::string code = FireworkCode::Encode(SaveData({0, 1}, {Filling(1, 0, 3, 0)}, {0, 0}));
    std::string typed;
    for (char c : code) {
        if (c == '-') {
            typed += "  ";
            continue;
        }
        // Swaps 0 and 1 for their lookalikes and lowercases the rest. The cast to unsigned char is
        // needed because std::tolower is undefined for negative values.
        typed += c == '0' ? 'o' : c == '1' ? 'l' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto back = FireworkCode::Decode(typed, Catalogue());
    ASSERT_EQ(back.error, EnCodeError::NONE) << typed;
    EXPECT_EQ(back.record.fillings, std::vector<std::string>{Filling(1, 0, 3, 0)});
}

TEST_F(FireworkCodeTest, EveryOneCharacterTypoAndEverySwapOfNeighboursIsCaught) {
    std::string code = FireworkCode::Encode(SaveData({1, 0}, {Filling(3, 2, 4, 1), Filling(0, 0, 1, 1)}, {-1, -1}));
    // Without the hyphens, each position holds a symbol that carries data or check, so each typo
    // and swap below hits something that matters.
    std::erase(code, '-');
    int typos = 0;
    for (std::size_t at = 0; at < code.size(); ++at) {
        for (char c : kAlphabet) {
            if (c == code[at]) continue;
            std::string wrong = code;
            wrong[at] = c;
            // Any error will do here, whereas a swap below must fail the check itself.
            EXPECT_NE(FireworkCode::Decode(wrong, Catalogue()).error, EnCodeError::NONE) << wrong;
            ++typos;
        }
        // Swapping two equal neighbours gives the same valid code, so such pairs are skipped.
        if (at + 1 < code.size() && code[at] != code[at + 1]) {
            std::string swapped = code;
            std::swap(swapped[at], swapped[at + 1]);
            EXPECT_EQ(FireworkCode::Decode(swapped, Catalogue()).error, EnCodeError::CHECK_FAILED) << swapped;
        }
    }
    EXPECT_GT(typos, 0);
}

TEST_F(FireworkCodeTest, BadCodesAreRefusedWithWhatIsWrong) {
    const std::string good = FireworkCode::Encode(SaveData({0, 0}, {Filling(0, 0, 0, 0)}, {0, 0}));
    std::string bare = good;
    std::erase(bare, '-');
    // A later version's code that passes the check: try each last character until one does.
    std::string newer;
    for (char c : kAlphabet) {
        // Replaces the first character, the version, with 2 and the last with c, keeping the
        // length: "1WXYZ" would become "2WXY" plus c.
        std::string candidate = "2" + bare.substr(1, bare.size() - 2) + c;
        // Relies on Decode reporting a failed check ahead of other faults: an error other than
        // CHECK_FAILED means that c completed the check.
        if (FireworkCode::Decode(candidate, Catalogue()).error != EnCodeError::CHECK_FAILED) newer = candidate;
    }
    // A number padded with "more follows" characters that carry nothing, past any number's width.
    std::string padded;
    for (char c : kAlphabet) {
        const std::string candidate = "1" + std::string(24, 'G') + c;
        if (FireworkCode::Decode(candidate, Catalogue()).error != EnCodeError::CHECK_FAILED) padded = candidate;
    }
    // The last four rows hold indexes beyond the catalogue, such as tube group 9 or cap 40. Encode
    // is not given the catalogue and still has to produce a code for them; an empty one would come
    // back as MALFORMED instead of UNKNOWN_ITEM.
    const struct {
        std::string code;
        EnCodeError error;
    } cases[] = {
        {"", EnCodeError::MALFORMED},
        {"1A", EnCodeError::MALFORMED},
        {good + "!", EnCodeError::MALFORMED},
        {"ÄÖÜ", EnCodeError::MALFORMED},
        {bare.substr(0, bare.size() - 1), EnCodeError::CHECK_FAILED},
        {bare.substr(1), EnCodeError::CHECK_FAILED},
        {newer, EnCodeError::NEWER_GAME},
        {padded, EnCodeError::MALFORMED},
        {FireworkCode::Encode(SaveData({9, 0}, {Filling(0, 0, 0, 0)}, {0, 0})), EnCodeError::UNKNOWN_ITEM},
        {FireworkCode::Encode(SaveData({0, 0}, {Filling(0, 0, 0, 0)}, {0, 40})), EnCodeError::UNKNOWN_ITEM},
        {FireworkCode::Encode(SaveData({0, 0}, {Filling(99, 0, 0, 0)}, {0, 0})), EnCodeError::UNKNOWN_ITEM},
        {FireworkCode::Encode(SaveData({0, 0}, {Filling(0, 0, 0, 500)}, {0, 0})), EnCodeError::UNKNOWN_ITEM},
    };
    for (const auto& c : cases) {
        const auto result = FireworkCode::Decode(c.code, Catalogue());
        EXPECT_EQ(result.error, c.error) << '"' << c.code << '"';
        // A refused code must leave no half-read record behind, even when the fault is found late,
        // as with an unknown item.
        EXPECT_TRUE(result.record.IsEmpty()) << c.code;
        EXPECT_FALSE(FireworkCode::Message(c.error).empty());
    }
    ASSERT_FALSE(newer.empty());
    // An empty string is itself MALFORMED, so if the search had found nothing, the padded row
    // above would pass without testing any padding. This line makes that case fail.
    ASSERT_FALSE(padded.empty());
}

TEST_F(FireworkCodeTest, ARecordThatIsNoFireworkHasNoCode) {
    EXPECT_EQ(FireworkCode::Encode(SaveData()), "");
    EXPECT_EQ(FireworkCode::Encode(SaveData({0, 0}, {"not a filling"}, {0, 0})), "");
    // -1 is the lowest index with a meaning, so -4 is refused at encoding, unlike an index that is
    // too high, which only Decode can detect.
    EXPECT_EQ(FireworkCode::Encode(SaveData({0, 0}, {Filling(-4, 0, 0, 0)}, {0, 0})), "");
}

}  // namespace
