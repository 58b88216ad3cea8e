// libFuzzer target: the pictures folder read from a user-dirs.dirs text. Whatever it names is
// an absolute path with no shell expansion left in it.
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON && cmake --build build/fuzz --target user_dirs_fuzz
//   build/fuzz/tests/fuzz/user_dirs_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sim/SimScreenshots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string folder = Platform::SimScreenshots::PicturesDirFromUserDirs(
        std::string_view(reinterpret_cast<const char*>(data), size), "/home/player");
    if (!folder.empty() && (folder.front() != '/' || folder.find_first_of("$\"`\n") != std::string::npos)) std::abort();
    return 0;
}
