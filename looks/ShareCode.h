#pragma once
// Share codes: a look as a short text a player can read out, type or paste.
//
//   <version><payload><check>
//
// One character of version, the payload, and two check characters, all from a 32-letter
// alphabet without I, L, O and U (typed I and L read as 1, O as 0; case, spaces and dashes
// do not matter). The payload is one number in mixed radix without leading zeros: a digit
// per slot, naming which item that has the slot as its first one is worn, and in which
// colour, or none. The always-filled slots are the lowest digits, so the rarer slots alone
// make a code long.
//
// Items are numbered in catalogue order, so a code made with another catalogue would read as
// other items. The check covers a fingerprint of the catalogue too: such a code does not check
// out (unless the two fingerprints agree by chance, one in 1024), and the message says it may
// be from another catalogue. A character of its own for the catalogue would tell the two
// causes apart, but the longest code would then pass 24 characters.
//
// A code is outside input: decoding checks everything and says plainly what is wrong.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "looks/Catalogue.h"
#include "looks/Look.h"

namespace Tovi::Looks {

struct [[nodiscard]] ShareDecodeResult {
    Look look;
    std::string error; // empty when the code was good; in English
    // The same message as a localisation term, its English text and what fills its "{0}", "{1}".
    std::string errorTerm;
    std::string errorEnglish;
    std::vector<std::string> errorArguments;
    bool Ok() const { return error.empty(); }
};

class ShareCode {
public:
    // 2: the check covers the catalogue's fingerprint.
    static constexpr int Version = 2;

    // Items the catalogue does not know are left out; so are colours beyond an item's swatches.
    static std::string Encode(const Catalogue& catalogue, const Look& look);
    // The same code from a catalogue's digits worked out once: for a look that changes with
    // every tap, on a catalogue of thousands of items.
    class Encoder {
    public:
        explicit Encoder(const Catalogue& catalogue);
        std::string Encode(const Look& look) const;

    private:
        static constexpr size_t NoDigit = SIZE_MAX;
        struct Place {
            size_t digit;
            uint32_t first; // the value of the item in its own colours
            int swatches;
        };
        uint32_t fingerprint_;
        std::vector<uint32_t> radices_;                    // from the lowest digit
        std::unordered_map<std::string, Place> places_;    // by item id
    };
    static ShareDecodeResult Decode(const Catalogue& catalogue, std::string_view code);
    // A character as a code has it (upper case, I and L as 1, O as 0); '\0' for one that is
    // no code character, or a space or dash that codes may be written with.
    static char Canonical(char c);
    // Of what decides how items are numbered: the items in order, their slots and colours,
    // and the slots that can't be empty. Lock states are the player's and do not count.
    static uint32_t Fingerprint(const Catalogue& catalogue);
    // Characters of the longest code for this catalogue.
    static size_t MaxLength(const Catalogue& catalogue);
};

} // namespace Tovi::Looks
