// libFuzzer target: the picture cache's entry reader and the SVG size reader on arbitrary bytes.
//   scripts/setup.sh fuzz && build/fuzz/tests/fuzz/raster_entry_fuzz tests/fuzz/corpus/raster_entry
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/backends/sdl/RasterEntry.h"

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
    if (Platform::ReadSvgSize(std::string(bytes), w, hgt) && (w <= 0 || hgt <= 0)) __builtin_trap();
    return 0;
}
