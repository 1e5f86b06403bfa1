#pragma once

#include <string>
#include <string_view>

#include "game/data/SaveData.h"

namespace Fireworks {

class ItemsDataBase;

// A stored firework as a short code a player can read aloud or paste: digits
// and capital letters without I, L, O and U (so nothing reads as another
// character), in groups of four, the last character a check that catches any
// one mistyped character and any two neighbours swapped.
//
// The first character is the code's format version; everything after it are
// the record's numbers (tube, cap, fillings, each filling's four choices),
// each written in one or more characters of four bits and a "more follows" bit.
namespace FireworkCode {

// The version this game writes; a code of a later version is refused.
inline constexpr int kVersion = 1;

enum class EnCodeError {
    NONE,
    MALFORMED,     // not made of code characters, or its numbers do not add up to a firework
    CHECK_FAILED,  // the check character does not match: a typo
    NEWER_GAME,    // written by a later version of the game
    UNKNOWN_ITEM,  // names a tube, cap or filling choice this catalogue does not have
};

struct DecodeResult {
    EnCodeError error = EnCodeError::MALFORMED;
    SaveData record;  // the firework; empty unless error is NONE
};

// The code of a record. An empty record, or one whose filling strings are not
// well formed, has no code: "" comes back.
std::string Encode(const SaveData& record);

// Reads a code typed or pasted by the player: case, spaces and dashes do not
// matter, and O, I and L read as 0, 1 and 1. The record comes back only when
// the code is whole and every item it names is in the catalogue.
DecodeResult Decode(std::string_view code, const ItemsDataBase& catalogue);

// What to tell the player about a refused code ("" for NONE).
std::string_view Message(EnCodeError error);

}  // namespace FireworkCode
}  // namespace Fireworks
