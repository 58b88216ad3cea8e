// libFuzzer target: the interstitial pause read from a text, on arbitrary bytes. A text it
// takes gives a number (never NaN); one it refuses leaves the pause as it was and says why.
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON && cmake --build build/fuzz --target pause_text_fuzz
//   build/fuzz/tests/fuzz/pause_text_fuzz
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/primary/InterstitialAds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    float seconds = 30;
    std::string problem = InterstitialAds::ParsePause(text, seconds);
    if (problem.empty() ? std::isnan(seconds) : seconds != 30) std::abort();
    return 0;
}
