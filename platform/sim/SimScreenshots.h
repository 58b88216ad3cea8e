#pragma once
// The desktop's gallery for the screenshot package: pictures go to a folder (the player's
// pictures folder, in a subfolder named after the game), named by the local date and time.
// Each is written whole and flushed (a hidden part file of this process's own, then a further
// name) and never replaces another.

#include <string>
#include <string_view>

#include "platform/app/LocalClock.h"
#include "platform/sdk/ScreenshotExport.h"

namespace Platform {

class SimScreenshots : public ScreenshotExport {
public:
    // Removes the part files of copies of the game that died while exporting.
    explicit SimScreenshots(std::string galleryDir);
    // The part files ".export-<pid>.<n>.png.part" in `folder` of processes no longer running.
    static void RemoveStaleParts(const std::string& folder);

    // The player's pictures folder with `game` below it: $XDG_PICTURES_DIR, else the one
    // named in $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else ~/Pictures;
    // empty without a home.
    static std::string DefaultGalleryDir(const std::string& game);
    // The pictures folder that a user-dirs.dirs text names, or empty when it names none:
    //   XDG_PICTURES_DIR="$HOME/Pictures"    (an absolute path, or one from $HOME)
    static std::string PicturesDirFromUserDirs(std::string_view text, const std::string& home);

    // "Pindora_<yyyymmdd>_<hhmmss>.png" for a picture taken at `at`; the `n`th of that second
    // gets "_<n>" before ".png".
    static std::string PictureName(const LocalDateTime& at, int n = 1);

    void CaptureAndExport(World& world, float scale, const CaptureView& view, std::function<void(const ExportResult&)> done) override;
    const std::string& GalleryDir() const { return galleryDir_; }

private:
    std::string galleryDir_;
    unsigned exports_ = 0; // numbers the part files of captures still on their way
};

} // namespace Platform
