#pragma once
// Share codes: a look as a short text a player can read out, type or paste.
//
//   <version><payload><check>
//
// One character of version, the payload, and three check characters, all from a 32-letter
// alphabet without I, L, O and U (typed I and L read as 1, O as 0; case, spaces and dashes
// do not matter). The payload is one number in mixed radix without leading zeros: a digit
// per slot, naming which item that has the slot as its first one is worn, and in which
// colour, or none. The always-filled slots are the lowest digits, so the rarer slots alone
// make a code long.
//
// A code is outside input: decoding checks everything and says plainly what is wrong.

#include <string>
#include <string_view>

#include "looks/Catalogue.h"
#include "looks/Look.h"

namespace Tovi::Looks {

struct [[nodiscard]] ShareDecodeResult {
    Look look;
    std::string error; // empty when the code was good
    bool Ok() const { return error.empty(); }
};

class ShareCode {
public:
    static constexpr int Version = 1;

    // Items the catalogue does not know are left out; so are colours beyond an item's swatches.
    static std::string Encode(const Catalogue& catalogue, const Look& look);
    static ShareDecodeResult Decode(const Catalogue& catalogue, std::string_view code);
    // A character as a code has it (upper case, I and L as 1, O as 0); '\0' for one that is
    // no code character, or a space or dash that codes may be written with.
    static char Canonical(char c);
    // Characters of the longest code for this catalogue.
    static size_t MaxLength(const Catalogue& catalogue);
};

} // namespace Tovi::Looks
