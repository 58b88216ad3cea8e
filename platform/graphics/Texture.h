#pragma once
#include <string>

namespace Platform {

// A whole image file, for materials (sprites name their texture by path themselves).
struct Texture {
    static constexpr const char* AssetKind = "texture";
    std::string name;
    std::string path; // relative to the content folder
};

} // namespace Platform
