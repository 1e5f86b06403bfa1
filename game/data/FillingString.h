#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/CraftingStep.h"

namespace Fireworks {

// The text form of one filling in a saved firework: "EF3|EN1|EC0|TC2" for
// form 3, number 1, colour 0 and trail colour 2.
namespace FillingString {

// The four chosen indices in the order form, number, colour, trail colour.
using Indices = std::array<std::int32_t, 4>;

std::string Write(const FillingData& filling);

// Splits at '|' and takes the first four parts; each part loses its first
// two characters, whatever they are, and the rest is read as a decimal
// integer. A part that is missing or holds no readable integer (a damaged
// store) reads as -1, the index of a choice not made.
Indices Read(std::string_view text);

// Whether the text has at least four '|'-separated parts, each a two-letter
// label followed by a decimal integer: what Write produces, labels aside.
bool IsWellFormed(std::string_view text);

}  // namespace FillingString
}  // namespace Fireworks
