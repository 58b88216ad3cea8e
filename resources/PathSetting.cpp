/*
 * Cuts project paths down to resource names, or into a package and a texture name, by plain text
 * search.
 */
#include "resources/PathSetting.h"

#include "platform/runtime/Log.h"

namespace {

void RemoveAll(std::string& text, const std::string& part)
{
    // The search resumes at the cut, so a part that directly follows another goes too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

} // namespace

void PathSetting::MakeImageResourcePath(std::string& path)
{
    // A path outside the resources folder is kept whole rather than cut at a guessed offset.
    if (size_t at = path.find(dirGeneralResources); at != std::string::npos) path.erase(0, at + dirGeneralResources.size());
    RemoveAll(path, ".png");
    RemoveAll(path, ".jpg");
}

bool PathSetting::IsPackagePath(const std::string& path, std::optional<std::string>& packageName,
                                std::optional<std::string>& textureName)
{
    packageName.reset();
    textureName.reset();
    // A search from position 0 backwards can match only at the very start, so the prefix deeper in
    // a path does not count.
    if (path.rfind(dirBundleSrc, 0) != 0) return false;
    const size_t start = dirBundleSrc.size();
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) {
        Platform::Log::Error("Some exception from IsPackagePath() watch next message");
        Platform::Log::Exception("IsPackagePath: no \"/\" after the package name in \"" + path + "\"");
        return false;
    }
    // "Assets/AssetBundles_Src/hats/red/a.png" gives the package "hats" and the texture
    // "red/a.png", extension included.
    packageName = path.substr(start, slash - start);
    textureName = path.substr(slash + 1);
    return true;
}
