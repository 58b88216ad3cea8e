#pragma once
#include <string>

namespace Platform {

// A sound file of the content folder. Its length comes from the scene file, so that headless
// runs keep time without decoding anything.
struct AudioClip {
    static constexpr const char* AssetKind = "clip";
    std::string name;
    std::string path;   // relative to the content folder
    double length = 0;  // seconds, above 0
};

} // namespace Platform
