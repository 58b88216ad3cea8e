#pragma once
// What the advertising stand-ins do: a simulation profile, read from JSON.
//
//   {"format": "dressup-ads-profile", "version": 1, "seed": 7,
//    "viewer": {"does": "watch" | "close" | "skip", "after": 3},
//    "primary":  {"name": "AdMob", "initDelay": 0.8 (or null: never),
//                 "adapters": [{"name": "...", "state": "Ready", "description": "...", "latency": 120}],
//                 "rewarded": KIND, "interstitial": KIND, "banner": KIND},
//    "fallback": {"name": "Ostra Ads", "initDelay": 0.5, "initError": "...", ...the three kinds}}
//
//   KIND: {"fill": 1 (chance 0 to 1), "loadDelay": 1.5, "loadError": "No fill.",
//          "loadErrorKind": "noFill" | "internal" | "network" | "timeout",
//          "failFirst": 0 (loads that fail before the fill chance counts),
//          "showFailure": 0 (chance), "showError": "...", "length": 5 (seconds the ad runs)}
//
// Missing entries take the values of a working phone. Chances are drawn from the seed, so a
// run repeats itself exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class SimLoadErrorKind { NoFill, Internal, Network, Timeout };

struct SimAdKindProfile {
    double fill = 1;
    SimLoadErrorKind loadErrorKind = SimLoadErrorKind::NoFill;
    int failFirst = 0;
    double loadDelay = 1.5;
    std::string loadError = "No fill.";
    double showFailure = 0;
    std::string showError = "The ad could not be shown.";
    double length = 5;
};

struct SimAdapterProfile {
    std::string name;
    bool ready = true;
    std::string description;
    int32_t latency = 0;
};

struct SimNetworkProfile {
    std::string name;
    std::optional<double> initDelay = 0.8; // none: the SDK never finishes starting
    std::string initError;                  // fallback: reported instead of success when set
    std::vector<SimAdapterProfile> adapters;
    SimAdKindProfile rewarded, interstitial, banner;
};

enum class SimViewer { Watch, CloseEarly, Skip };

struct SimAdsProfile {
    std::string name = "phone";
    uint64_t seed = 1;
    SimViewer viewer = SimViewer::Watch;
    double viewerAfter = 2; // seconds into the ad at which the viewer closes or skips
    SimNetworkProfile primary, fallback;

    SimAdsProfile();
};

struct SimAdsProfileResult {
    SimAdsProfile profile;
    std::string error; // names the file and what is wrong; empty when fine
    bool Ok() const { return error.empty(); }
};

SimAdsProfileResult ParseSimAdsProfile(std::string_view json, const std::string& fileName);
// NAME picks content/ads/NAME.json; anything with a slash or ending in ".json" is a file.
SimAdsProfileResult LoadSimAdsProfile(const std::string& nameOrFile, const std::string& contentDir);

} // namespace Platform
