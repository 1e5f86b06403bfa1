/*
 * Makes, judges, words and stores orders for fireworks. Make draws traits from the catalogue by
 * the number of launches, Write and Read carry the order through one line of text, IsMetBy
 * compares it with a record, and Describe turns its indices into catalogue names. A trait is an
 * index into one of four catalogue lists, in the order form, number, colour, trail that
 * FillingString::Read also returns, and -1 means it is not asked for. Traits ties the parts
 * together: it sets the bonus in Make and lets Read refuse an order that asks for nothing.
 */
#include "game/data/FireworkOrder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "game/data/FillingString.h"
#include "game/data/ItemsDataBase.h"

namespace Fireworks {

namespace {

// Read refuses text with another tag, so a change to the fields or their order needs a new one, or
// stored orders would be misread.
constexpr std::string_view kFormat = "O1";
constexpr std::int32_t kBonusPerTrait = 50;
// Launches after which harder orders appear.
constexpr int kSecondTier = 3;
constexpr int kThirdTier = 8;

// A filling without a choice (-1) fails a trait that is set, since only the wanted side is a
// wildcard.
bool Matches(std::int32_t wanted, std::int32_t chosen) { return wanted < 0 || wanted == chosen; }

bool ParseInt(std::string_view text, std::int32_t& out) {
    // Ten characters, sign included, keep the 64-bit sum from overflowing; 9999999999 gets through
    // here and is turned down by the range check below.
    if (text.empty() || text.size() > 10) return false;
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

// The catalogue's name of an entry: the last part of its template key ("Cup/Form/Heart"), in lower case.
std::string NameOf(const std::vector<ItemData>& list, std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(list.size())) return "";
    const std::string& key = list[static_cast<std::size_t>(index)].model.Key();
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole key is the name.
    std::string name = key.substr(key.rfind('/') + 1);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::string CountWord(std::int32_t n) {
    static const char* const kWords[] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    return n > 0 && n < 10 ? kWords[n] : std::to_string(n);
}

}  // namespace

std::string FireworkOrder::Describe(const ItemsDataBase& catalogue) const {
    const std::string formName = NameOf(catalogue.fillExplosionForm, form);
    const std::string colourName = NameOf(catalogue.fillExplosionColor, colour);
    const std::string trailName = NameOf(catalogue.fillTrailColor, trail);
    const std::string numberName = NameOf(catalogue.fillExplosionNumber, number);
    std::string one;
    if (!colourName.empty()) one += colourName + " ";
    one += formName.empty() ? "firework" : formName;
    if (!numberName.empty()) one += " of " + numberName + (numberName == "1" ? " burst" : " bursts");
    if (!trailName.empty())
        one += " with " + std::string(trailName.front() == 'e' ? "an " : "a ") + trailName + " trail";
    const bool startsWithVowel = std::string_view("aeiou").find(one.front()) != std::string_view::npos;
    one = (startsWithVowel ? "an " : "a ") + one;
    std::string text;
    const bool asksOne = form >= 0 || number >= 0 || colour >= 0 || trail >= 0;
    if (minFillings > 1)
        text = CountWord(minFillings) + " fillings" + (asksOne ? ", one of them " + one : " in one firework");
    else
        text = one;
    if (text.front() >= 'a' && text.front() <= 'z') text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text;
}

bool FireworkOrder::IsMetBy(const SaveData& record) const {
    if (record.IsEmpty() || static_cast<std::int64_t>(record.fillings.size()) < minFillings) return false;
    // All four tests apply to the same filling: for form 2 and colour 1, one filling with form 2
    // and another with colour 1 do not meet the order.
    return std::any_of(record.fillings.begin(), record.fillings.end(), [this](const std::string& filling) {
        const FillingString::Indices chosen = FillingString::Read(filling);
        return Matches(form, chosen[0]) && Matches(number, chosen[1]) && Matches(colour, chosen[2]) &&
               Matches(trail, chosen[3]);
    });
}

int FireworkOrder::Traits() const {
    return (form >= 0) + (number >= 0) + (colour >= 0) + (trail >= 0) + std::max(0, minFillings - 1);
}

std::string FireworkOrder::Write() const {
    std::string text(kFormat);
    for (std::int32_t value : {minFillings, form, number, colour, trail, bonus}) text += "|" + std::to_string(value);
    return text;
}

std::optional<FireworkOrder> FireworkOrder::Read(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t bar = text.find('|');
        parts.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    // "O1|1|0|-1|2|-1|100" splits into the tag and six numbers: one filling, form 0, any number,
    // colour 2, any trail, bonus 100.
    if (parts.size() != 7 || parts[0] != kFormat) return std::nullopt;
    FireworkOrder order;
    std::int32_t* fields[] = {&order.minFillings, &order.form,  &order.number,
                              &order.colour,      &order.trail, &order.bonus};
    for (std::size_t i = 0; i < 6; ++i)
        if (!ParseInt(parts[i + 1], *fields[i])) return std::nullopt;
    if (order.minFillings < 1 || order.minFillings > SaveData::kMaxFillings || order.bonus < 0) return std::nullopt;
    // An order without traits would be met by any firework that has a filling.
    if (order.Traits() == 0) return std::nullopt;
    for (std::int32_t trait : {order.form, order.number, order.colour, order.trail})
        if (trait < -1) return std::nullopt;
    return order;
}

FireworkOrder FireworkOrder::Make(const ItemsDataBase& catalogue, int launches, Engine::Random& random) {
    // These positions match the traits array and the numbers in open: 0 form, 1 number, 2 colour,
    // 3 trail.
    const std::array<std::int32_t, 4> sizes{static_cast<std::int32_t>(catalogue.fillExplosionForm.size()),
                                            static_cast<std::int32_t>(catalogue.fillExplosionNumber.size()),
                                            static_cast<std::int32_t>(catalogue.fillExplosionColor.size()),
                                            static_cast<std::int32_t>(catalogue.fillTrailColor.size())};
    const int tier = launches >= kThirdTier ? 3 : launches >= kSecondTier ? 2 : 1;
    FireworkOrder order;
    std::array<std::int32_t*, 4> traits{&order.form, &order.number, &order.colour, &order.trail};
    // Forms and colours make the clearest asks; counts and trails come with the harder orders.
    std::vector<int> open{0, 2};
    if (tier >= 2) open.insert(open.end(), {1, 3});
    int wanted = tier;
    // Range leaves out its upper bound, as the pick below depends on, so this is one of two
    // outcomes and minFillings becomes 2 or 3.
    if (tier == 3 && random.Range(0, 2) == 0) {
        order.minFillings = random.Range(2, 4);
        wanted = 1;
    }
    for (int i = 0; i < wanted && !open.empty(); ++i) {
        const int pick = random.Range(0, static_cast<int>(open.size()));
        const int trait = open[static_cast<std::size_t>(pick)];
        open.erase(open.begin() + pick);
        // An empty list still uses up a turn, so the order may end with fewer traits than wanted.
        if (sizes[static_cast<std::size_t>(trait)] > 0)
            *traits[static_cast<std::size_t>(trait)] = random.Range(0, sizes[static_cast<std::size_t>(trait)]);
    }
    // With no trait set, asking for two fillings gives the order something to judge and a bonus of
    // 50.
    if (order.Traits() == 0) order.minFillings = 2;
    order.bonus = kBonusPerTrait * order.Traits();
    return order;
}

}  // namespace Fireworks
