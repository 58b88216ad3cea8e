// libFuzzer target: the localization stand-in's term files on arbitrary bytes. What reads
// must hold only what the file format allows: clean texts under well-formed terms.
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON && cmake --build build/fuzz --target term_file_fuzz
//   build/fuzz/tests/fuzz/term_file_fuzz content/localization
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sim/TermFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::TermFile file = Platform::TermFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    if (!file.error.empty() && !file.terms.empty()) std::abort(); // a damaged file keeps nothing
    for (const auto& [term, text] : file.terms)
        if (term.empty() || text.empty() || term.find_first_of(" =\n") != std::string::npos) std::abort();
    return 0;
}
