// libFuzzer target: the permission stand-in's answers file on arbitrary bytes. Every answer
// read back is kept under a permission name that a line of the file can hold.
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON && cmake --build build/fuzz --target permission_answers_fuzz
//   build/fuzz/tests/fuzz/permission_answers_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/runtime/Log.h"
#include "platform/sim/SimPermissions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (Platform::Log::SetStandardErrorEnabled(false), true);
    (void)quiet;
    auto answers = Platform::SimPermissions::ParseAnswers(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    for (const auto& [permission, granted] : answers)
        if (permission.empty() || permission.find('\n') != std::string::npos) std::abort();
    return 0;
}
