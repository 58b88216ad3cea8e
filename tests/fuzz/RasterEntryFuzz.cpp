// libFuzzer target: the picture cache's entry reader, the SVG size reader and the cutting of a
// part of a drawing, on arbitrary bytes.
//   scripts/setup.sh fuzz && build/fuzz/tests/fuzz/raster_entry_fuzz tests/fuzz/corpus/raster_entry
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/graphics/drawing/RasterEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Whatever key the bytes claim: an entry is only taken for the key it was written for.
    Platform::RasterEntryHeader claimed{};
    if (size >= sizeof claimed) std::memcpy(&claimed, data, sizeof claimed);
    Platform::RasterEntryHeader h{};
    if (Platform::ParseRasterEntry(bytes, claimed.contentHash, claimed.askedWidth, claimed.askedHeight, h) &&
        (h.width <= 0 || h.height <= 0 || size != sizeof h + size_t(h.width) * size_t(h.height) * 4))
        __builtin_trap();
    int w = 0, hgt = 0;
    const std::string svg(bytes);
    if (Platform::ReadSvgSize(svg, w, hgt) && (w <= 0 || hgt <= 0)) __builtin_trap();
    // A part cut from it is a drawing of the part's size.
    std::string part;
    const int partW = 1 + int(size % 97), partH = 1 + int(size % 89);
    if (Platform::CropSvg(svg, 4 * partW, 3 * partH, partW / 2, partH / 3, partW, partH, part)) {
        int pw = 0, ph = 0;
        if (!Platform::ReadSvgSize(part, pw, ph) || pw != partW || ph != partH) __builtin_trap();
    }
    return 0;
}
