// libFuzzer target: the advertising profile reader on arbitrary bytes; whatever it accepts
// must make a profile whose chances and times are in range.
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON && cmake --build build/fuzz --target ads_profile_fuzz
//   build/fuzz/tests/fuzz/ads_profile_fuzz content/ads
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sim/SimAdsProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::SimAdsProfileResult r =
        Platform::ParseSimAdsProfile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!r.Ok()) return 0;
    for (const Platform::SimNetworkProfile* net : {&r.profile.primary, &r.profile.fallback})
        for (const Platform::SimAdKindProfile* kind : {&net->rewarded, &net->interstitial, &net->banner})
            if (!(kind->fill >= 0 && kind->fill <= 1 && kind->loadDelay >= 0 && kind->length > 0)) std::abort();
    return 0;
}
