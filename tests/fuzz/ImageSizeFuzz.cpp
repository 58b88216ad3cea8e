// libFuzzer target: the picture header reader on arbitrary bytes.
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON && cmake --build build/fuzz --target image_size_fuzz
//   mkdir -p /tmp/corpus && cp content/sprites/*.svg /tmp/corpus && build/fuzz/tests/fuzz/image_size_fuzz /tmp/corpus
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/resources/ImageSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto found = Platform::ReadImageSize(std::string_view(reinterpret_cast<const char*>(data), size));
    if (found && (!(found->width > 0) || !(found->height > 0))) __builtin_trap();
    return 0;
}
