/*
 * Packs a saved firework into a short text code and unpacks such a code against the item
 * catalogue. Both directions work on a list of base-32 digits: the version, the tube's group and
 * item, the cap's group and item, the filling count, four indices for each filling, and a check
 * digit. Decoding tests the check digit, then the version, then the structure, and reports unknown
 * items only once the whole code has been read. A record is filled in only when all of these hold.
 */
#include "game/data/FireworkCode.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "game/data/CraftingStep.h"
#include "game/data/FillingString.h"
#include "game/data/ItemsDataBase.h"

namespace Fireworks::FireworkCode {

namespace {

// A character's position is its digit value, so reordering this string would change what existing
// codes mean. I, L, O and U are absent.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kBase = 32;
// A character carries five bits: four of data, and one worth 16 that says the number goes on.
constexpr int kDataBits = 4;
constexpr int kMore = 1 << kDataBits;
// Far above any catalogue; keeps a hostile code from overflowing a number.
constexpr std::int64_t kLargest = 1 << 20;

int ValueOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Luhn mod 32: one wrong character or two swapped neighbours change the sum.
int LuhnSum(const std::vector<int>& digits, bool withCheck) {
    // Weights alternate from the right. The check digit weighs 1, so while it is still missing the
    // last data digit must start at 2 to get the weight it will have later.
    int factor = withCheck ? 1 : 2;
    int sum = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int addend = factor * *it;
        factor = factor == 2 ? 1 : 2;
        // Adds the two base-32 digits of the product: 20 doubled is 40, which adds 1 + 8 = 9.
        sum += addend / kBase + addend % kBase;
    }
    return sum % kBase;
}

// Writes the lowest four bits first: 20 is stored as 21, giving the digits 5 + 16 = 21 and then 1.
// number must be at least -1, since anything lower wraps to a huge unsigned value.
void Put(std::vector<int>& digits, std::int64_t number) {
    // Numbers are stored one up so that -1, "none", costs a single character.
    auto value = static_cast<std::uint64_t>(number + 1);
    do {
        int digit = static_cast<int>(value & (kMore - 1));
        value >>= kDataBits;
        if (value != 0) digit |= kMore;
        digits.push_back(digit);
    } while (value != 0);
}

// Reverses Put and moves at past the number: digits 21 and 1 give 5 + 16 = 21, so 20. Returns
// nothing when the digits run out before the number ends.
std::optional<std::int32_t> Take(const std::vector<int>& digits, std::size_t& at) {
    std::int64_t value = 0;
    int shift = 0;
    while (at < digits.size()) {
        // Padded "more follows" characters would shift past the number's width.
        if (shift > 24) return std::nullopt;
        const int digit = digits[at++];
        value |= static_cast<std::int64_t>(digit & (kMore - 1)) << shift;
        // value is still one up here, so the largest number accepted is 1048575.
        if (value > kLargest) return std::nullopt;
        if ((digit & kMore) == 0) return static_cast<std::int32_t>(value - 1);
        shift += kDataBits;
    }
    return std::nullopt;
}

// -1 passes as a choice not made.
bool InList(const std::vector<ItemData>& list, std::int32_t index) {
    return index == -1 || (index >= 0 && static_cast<std::size_t>(index) < list.size());
}

// Unlike InList this refuses -1, so the caller has to let a cap group of -1 through itself.
bool InGroups(const std::vector<ItemsDataBase::GroupItemData>& groups, IndexPair at) {
    if (at.group < 0 || static_cast<std::size_t>(at.group) >= groups.size()) return false;
    const auto& entries = groups[static_cast<std::size_t>(at.group)].data;
    return at.item >= 0 && static_cast<std::size_t>(at.item) < entries.size();
}

}  // namespace

std::string Encode(const SaveData& record) {
    if (record.IsEmpty() || record.tubeIndex.item < 0) return "";
    // Any negative cap group means the model's own cap; one spelling of it.
    const IndexPair cap = record.capIndex.group < 0
                              ? IndexPair{-1, record.capIndex.item < 0 ? -1 : record.capIndex.item}
                              : record.capIndex;
    // Decode would refuse a catalogue cap without an item as unknown, so no code is made for one.
    if (cap.group >= 0 && cap.item < 0) return "";

    std::vector<int> digits{kVersion};
    Put(digits, record.tubeIndex.group);
    Put(digits, record.tubeIndex.item);
    Put(digits, cap.group);
    Put(digits, cap.item);
    Put(digits, static_cast<std::int64_t>(record.fillings.size()));
    for (const std::string& filling : record.fillings) {
        // Read would turn a damaged part into -1, and the code would then pass it off as a choice
        // not made.
        if (!FillingString::IsWellFormed(filling)) return "";
        for (std::int32_t index : FillingString::Read(filling)) {
            if (index < -1) return "";
            Put(digits, index);
        }
    }
    // Brings the full sum to a multiple of 32: a sum of 30 needs 2. The outer remainder turns 32
    // into 0 when the sum is already 0.
    digits.push_back((kBase - LuhnSum(digits, false)) % kBase);

    std::string code;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 4 == 0) code += '-';
        code += kAlphabet[static_cast<std::size_t>(digits[i])];
    }
    return code;
}

DecodeResult Decode(std::string_view code, const ItemsDataBase& catalogue) {
    DecodeResult result;
    std::vector<int> digits;
    for (char c : code) {
        if (c == '-' || c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        const int value = ValueOf(c);
        if (value < 0) return result;
        digits.push_back(value);
    }
    if (digits.size() < 3) return result;
    // Tested before the version, so a mistyped first character is reported as a typo and not as a
    // newer game.
    if (LuhnSum(digits, true) != 0) {
        result.error = EnCodeError::CHECK_FAILED;
        return result;
    }
    // Dropped so that the length test at the end counts data digits only.
    digits.pop_back();
    if (digits.front() > kVersion) {
        result.error = EnCodeError::NEWER_GAME;
        return result;
    }
    if (digits.front() != kVersion) return result;

    std::size_t at = 1;
    std::int32_t numbers[5];
    for (std::int32_t& number : numbers) {
        const auto value = Take(digits, at);
        if (!value) return result;
        number = *value;
    }
    const IndexPair tube{numbers[0], numbers[1]};
    const IndexPair cap{numbers[2], numbers[3]};
    const std::int32_t fillings = numbers[4];
    if (tube.group < 0 || fillings < 0 || fillings > SaveData::kMaxFillings) return result;

    std::vector<std::string> strings;
    // A failed lookup is only remembered and reading goes on, so a code that also breaks off later
    // is not reported as naming unknown items.
    bool known = InGroups(catalogue.tubes, tube) && (cap.group == -1 || InGroups(catalogue.caps, cap));
    for (std::int32_t f = 0; f < fillings; ++f) {
        std::int32_t index[4];
        for (std::int32_t& value : index) {
            const auto read = Take(digits, at);
            if (!read) return result;
            value = *read;
        }
        known = known && InList(catalogue.fillExplosionForm, index[0]) &&
                InList(catalogue.fillExplosionNumber, index[1]) && InList(catalogue.fillExplosionColor, index[2]) &&
                InList(catalogue.fillTrailColor, index[3]);
        // The code carries bare indices; the common writer puts the labels back, so the rebuilt
        // strings pass the form check in Encode.
        FillingData filling;
        filling.indexExplosionForm = index[0];
        filling.indexExplosionNumber = index[1];
        filling.indexExplosionColor = index[2];
        filling.indexTrailColor = index[3];
        strings.push_back(FillingString::Write(filling));
    }
    // Leftover digits mean the filling count does not match the contents, even though the check
    // digit fits.
    if (at != digits.size()) return result;
    if (!known) {
        result.error = EnCodeError::UNKNOWN_ITEM;
        return result;
    }
    result.error = EnCodeError::NONE;
    result.record = SaveData(tube, std::move(strings), cap);
    return result;
}

std::string_view Message(EnCodeError error) {
    switch (error) {
        case EnCodeError::NONE:
            return "";
        case EnCodeError::MALFORMED:
            return "That is not a firework code.";
        case EnCodeError::CHECK_FAILED:
            return "That code has a typo. Check it and try again.";
        case EnCodeError::NEWER_GAME:
            return "That code comes from a newer version of the game.";
        case EnCodeError::UNKNOWN_ITEM:
            return "That code names items this game does not have.";
    }
    // Reached only by a value without a case above. Leaving out a default label lets compilers
    // warn when a new error has no message.
    return "That is not a firework code.";
}

}  // namespace Fireworks::FireworkCode
