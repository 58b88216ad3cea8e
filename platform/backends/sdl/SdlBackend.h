#pragma once
// The desktop backend: a phone-shaped window drawn with SDL2, mouse, fingers and keys for
// input, measured frame times. Nothing of SDL shows through this header.

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"

namespace Platform {

class AppServices;
class Clipboard;
class DrawList;
class Overlay;
class TextInput;
struct PixelImage;

// The UI font, in the content folder: a phone has no system fonts to share.
inline constexpr const char* ShippedFont = "fonts/DejaVuSans.ttf";

// A picture the backend started to rasterise, as the start-up benchmark lists them.
struct StartedRaster {
    std::string path; // as the scene names it
    std::string svg;  // the drawing rasterised: cut to the part when only a part is made
    int width = 0, height = 0;
};

struct SdlBackendSettings {
    int windowWidth = 720; // window pixels, before fitting to the desktop
    int windowHeight = 1280;
    // Kept free of game content, like a phone's notch and bars: window pixels from each edge.
    int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
    // Off: frames as fast as they come, for measuring.
    bool vsync = true;
    // Off: a frame that would show what the window shows already is neither drawn nor
    // presented. On for benchmarks that measure drawing.
    bool presentEveryFrame = false;
    std::string contentDir; // sprite textures are relative to it
    // Rasterised pictures kept between runs; empty for none (see CachePath).
    std::string cacheDir;
    // The UI font; empty for the one shipped in the content, fonts/DejaVuSans.ttf.
    std::string fontPath;
    // For benchmarks: every raster started is added here.
    std::vector<StartedRaster>* startedRasters = nullptr;
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(const SdlBackendSettings& settings);
    ~SdlBackend() override;

    // Empty when the window is up.
    const std::string& Error() const;
    // Before the scene loads: sets the screen to the window, and the World's app services to
    // the desktop's (taking over the platform and the data folder of those it had).
    void Attach(World& world);
    // What Attach gives the World: the desktop's app services, clipboard and typing. The
    // window owns them; only while it is up (Error() empty).
    AppServices& Services();
    Clipboard& SystemClipboard();
    TextInput& Typing();

    bool BeginFrame(World& world) override;
    void EndFrame(World& world) override;
    bool UsesFixedStep() const override { return false; }
    double FrameDelta() override;
    void IdleUntilDue(double seconds) override;
    // Frames presented so far: a frame that shows nothing new is not.
    size_t PresentCount() const;
    // Draws what the overlay shows (an advertisement's card and banners) over the game, and
    // lets the player press its buttons.
    void ShowOverlay(Overlay& overlay);

    // Draws the World as it is now and writes it as PNG; false (and a logged error) on failure.
    bool CaptureScreenshot(const World& world, const std::string& path, float scale);

    // For tests: draws the World as it is now, every picture at its drawn size, and reads the
    // pixels back. `cull` off draws hidden layers too; `rasterScale` 2 rasterises pictures at
    // twice their drawn size and scales them down.
    bool ReadFrame(const World& world, PixelImage& out, bool cull = true, float rasterScale = 1);
    size_t RasterisedCount() const;
    size_t CacheHitCount() const;
    // Until every picture started is made, so that the counts above hold still.
    void WaitForPictures();

    // SDL's per-user folder for the game, or empty when the environment names no home.
    static std::string PrefPath();
    // The per-user cache folder for rasterised pictures: $XDG_CACHE_HOME or ~/.cache, then
    // Tovi/DressUp/pictures; empty when the environment names neither.
    static std::string CachePath();

    // For benchmarks: how many draw calls the last frame made, and a frame of just those calls
    // (same textures, same order) without the scene walk that produced them.
    size_t LastFrameDrawCount() const;
    // The last frame's draw list, as the scene walk made it.
    const DrawList& LastFrame() const;
    // Of those, the copies scaled though their picture keeps its shape (a stand-in while the
    // right size is made, or a raster of the wrong size): each costs a scaled blit.
    size_t LastFrameScaledCopyCount() const;
    void PresentLastFrameCallsOnly();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Platform
