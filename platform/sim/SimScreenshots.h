#pragma once
// The desktop's gallery for the screenshot package: pictures go to a folder (the player's
// pictures folder, in a subfolder named after the game), named by the local date and time.
// Each is written whole (a hidden part file, then a new name) and never replaces another.

#include <string>

#include "platform/sdk/ScreenshotExport.h"

namespace Platform {

class SimScreenshots : public ScreenshotExport {
public:
    explicit SimScreenshots(std::string galleryDir) : galleryDir_(std::move(galleryDir)) {}

    // $XDG_PICTURES_DIR, else ~/Pictures, with `game` below it; empty without a home.
    static std::string DefaultGalleryDir(const std::string& game);

    void CaptureAndExport(World& world, float scale, std::function<void(const ExportResult&)> done) override;
    const std::string& GalleryDir() const { return galleryDir_; }

private:
    std::string galleryDir_;
    unsigned exports_ = 0; // numbers the part files of captures still on their way
};

} // namespace Platform
