#pragma once
// Project paths of pictures and the resource names they are loaded by.

#include <optional>
#include <string>

class PathSetting {
public:
    static inline const std::string dirBundleSrc = "Assets/AssetBundles_Src/";
    static inline const std::string dirGeneralResources = "Assets/Resources/";
    static inline const std::string dirItems = "Assets/Resources/ItemSpritesNEW/";
    static inline const std::string dirIcons = "Assets/ItemIcons/";

    // Turns a project path into its resource name: what follows the first "Assets/Resources/"
    // (the whole path when there is none), with every ".png" and then every ".jpg" removed.
    static void MakeImageResourcePath(std::string& path);

    // For a path under "Assets/AssetBundles_Src/": the package (the next folder) and the texture
    // (the rest). False, with both unset, for any other path; a path with no folder after the
    // prefix also logs the failure.
    static bool IsPackagePath(const std::string& path, std::optional<std::string>& packageName,
                              std::optional<std::string>& textureName);
};
