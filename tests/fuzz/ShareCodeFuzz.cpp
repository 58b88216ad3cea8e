// libFuzzer target: share codes and the looks file on arbitrary bytes. A code that decodes
// must encode back to a code naming the same look; and the bytes read as pairs of (item,
// colour) make a look whose code must decode to it, so valid codes get fuzzed too.
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON && cmake --build build/fuzz --target share_code_fuzz
//   build/fuzz/tests/fuzz/share_code_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "looks/LookFile.h"
#include "looks/ShareCode.h"
#include "platform/runtime/Log.h"

using namespace Tovi::Looks;

namespace {

// A catalogue with slots that can and can't be empty, multi-slot items and swatches.
Catalogue FuzzCatalogue()
{
    Catalogue c;
    c.items = {{"skin_a", {Slot::Skin}, 0, false, 0},      {"skin_b", {Slot::Skin}, 0, false, 0},
               {"dress", {Slot::Shirt, Slot::Skirt}, 5, false, 1}, {"skirt", {Slot::Skirt}, 5, false, 1},
               {"tee", {Slot::TShirt}, 5, false, 1},        {"hat", {Slot::Hat}, 5, true, 2},
               {"hijab", {Slot::Hijab, Slot::Hair}, 0, false, 2}, {"hair", {Slot::Hair}, 5, false, 3},
               {"deco", {Slot::BgExtraTop}, 0, false, 4}};
    c.groups = {{"skin", {0, 1}, false}, {"clothes", {2, 3, 4}, false}, {"hats", {5, 6}, false},
                {"hair", {7}, false}, {"decor", {8}, true}};
    c.slotsThatCantBeEmpty = {Slot::Skin, Slot::Hair};
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Catalogue catalogue = [] {
        Platform::Log::SetStandardErrorEnabled(false);
        return FuzzCatalogue();
    }();
    std::string text(reinterpret_cast<const char*>(data), size);

    ShareDecodeResult decoded = ShareCode::Decode(catalogue, text);
    if (decoded.Ok()) {
        std::string again = ShareCode::Encode(catalogue, decoded.look);
        ShareDecodeResult back = ShareCode::Decode(catalogue, again);
        if (!back.Ok() || !(back.look == decoded.look)) std::abort();
    } else if (decoded.error.empty() || !decoded.look.Empty()) {
        std::abort();
    }

    // A look as a slot table can hold it: later items take the slots of earlier ones.
    Look look;
    std::vector<size_t> worn;
    for (size_t i = 0; i + 1 < size && i < 64; i += 2) {
        size_t item = data[i] % catalogue.items.size();
        std::erase_if(worn, [&](size_t other) { return catalogue.Conflict(int(item), int(other)); });
        worn.push_back(item);
        look.items.clear();
        for (size_t w : worn) look.Add({catalogue.items[w].id, data[i + 1] % (catalogue.items[w].swatches + 1)});
    }
    bool filled = true;
    for (Slot s : catalogue.slotsThatCantBeEmpty) {
        bool covered = false;
        for (size_t w : worn)
            for (Slot t : catalogue.items[w].slots) covered |= t == s;
        filled &= covered;
    }
    if (filled) {
        std::string code = ShareCode::Encode(catalogue, look);
        ShareDecodeResult back = ShareCode::Decode(catalogue, code);
        if (!back.Ok() || !(back.look == look) || code.size() > ShareCode::MaxLength(catalogue)) std::abort();
    }

    LooksParseResult parsed = LookFile::Parse(text);
    if (parsed.error.empty()) {
        // What was read, a look left out or not, writes back to the same looks, all readable.
        LooksParseResult back = LookFile::Parse(LookFile::ToText(parsed.data));
        if (!back.error.empty() || !back.dropped.empty() || !(back.data == parsed.data)) std::abort();
    } else if (!parsed.dropped.empty() || !(parsed.data == LooksData{})) {
        std::abort(); // a damaged file keeps nothing half-read
    }
    return 0;
}
