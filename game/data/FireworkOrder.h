#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/SaveData.h"

namespace Engine {
class Random;
}

namespace Fireworks {

class ItemsDataBase;

// A townsperson's order: a firework asked for by its traits, judged from a
// launched firework's record alone, so a shelf relaunch is judged the same.
// One filling must have every trait that is set (-1: any), and the firework
// must have at least `minFillings` fillings: "a red heart with a gold trail"
// is {form heart, colour red, trail gold}; "three bursts, one of them a
// willow" is {minFillings 3, form willow}.
struct FireworkOrder {
    std::int32_t minFillings = 1;
    std::int32_t form = -1;
    std::int32_t number = -1;
    std::int32_t colour = -1;
    std::int32_t trail = -1;
    std::int32_t bonus = 0;  // coins paid on top of the launch's reward

    friend bool operator==(const FireworkOrder&, const FireworkOrder&) = default;

    bool IsMetBy(const SaveData& record) const;
    // How many traits the order asks for (extra fillings count as one each).
    int Traits() const;

    // The stored form: "O1|fillings|form|number|colour|trail|bonus".
    std::string Write() const;
    // The order a stored text holds, or nothing when the text is damaged or
    // of a later format (the board then makes a new order in its place).
    static std::optional<FireworkOrder> Read(std::string_view text);

    // A new order that the catalogue can fill, harder as `launches` grows:
    // one trait for a new player, up to three traits or several fillings
    // later. The bonus grows with the traits asked for.
    static FireworkOrder Make(const ItemsDataBase& catalogue, int launches, Engine::Random& random);

    // The ask as the board shows it, in the catalogue's names: "A red heart
    // with a gold trail", "Three fillings, one of them a willow".
    std::string Describe(const ItemsDataBase& catalogue) const;
};

}  // namespace Fireworks
