#pragma once
// Turns what the scene shows into draw calls: the main camera's skybox, its sprites by sorting
// order, then the UI canvases by theirs, each in hierarchy order and clipped by scroll views.
// Only what can be seen is drawn: nothing outside the screen or a scroll view's viewport, and
// nothing behind an opaque picture that covers the whole screen. Pictures are asked for at the
// size they are drawn, so that they are copied, not scaled; while the camera glides, at the size
// where it ends, with the sizes there scaled meanwhile.

#include "platform/graphics/Overlay.h"
#include "platform/graphics/drawing/DrawList.h"
#include "platform/graphics/drawing/PictureSource.h"
#include "platform/runtime/Math.h"

#include <string>
#include <unordered_set>

namespace Platform {

class World;
class Camera;
class Canvas;
class SceneObject;
class SpriteRenderer;
struct Sprite;
class Image;
class Text;

struct DrawerOptions {
    // Off: every layer is drawn, seen or not (what the culled frame is checked against).
    bool cull = true;
    // Wait for every picture at its drawn size instead of letting another size stand in while
    // it is made (screenshots).
    bool waitForExactSizes = false;
    // Pictures rasterised this many times their drawn size and scaled down when copied: the
    // reference that drawing at the drawn size is compared with.
    float rasterScale = 1;
    // This camera's view alone, in place of the main camera's and the UI over it.
    const Camera* cameraOnly = nullptr;
};

class SceneDrawer {
public:
    SceneDrawer(PictureSource& textures, TextSource& texts) : textures_(textures), texts_(texts) {}
    void Build(const World& world, DrawList& list, const DrawerOptions& options = {});
    // Over the scene: what the overlays show, then the system's permission dialog when one is
    // open.
    void AddOverlays(const World& world, const std::vector<Overlay*>& overlays, DrawList& list);

private:
    // A draw call whose picture is still to be chosen.
    struct Pending {
        DrawCommand command;
        const std::string* path = nullptr; // none: the command is complete
        Rect source;                       // in the image's own pixels, origin bottom left
        int rasterWidth = 0, rasterHeight = 0;
        RasterCrop crop; // only what is on screen of a picture much larger than the screen
        RasterCrop seen; // of that, what shows: what a stand-in must hold
        bool resolved = false, dropped = false, opaque = false;
        // While the camera glides: the size and part where the glide ends, made ahead.
        bool gliding = false;
        int aheadWidth = 0, aheadHeight = 0;
        RasterCrop aheadCrop;
    };
    // Where the camera's glide ends: the destination, its pixels per unit, and the view now as
    // it will be on screen there.
    struct Glide {
        bool on = false;
        Vector3 destination;
        float pixelsPerUnit = 1;
        ScreenRect viewNow{};
    };

    void AddOverlay(const OverlayDrawing& drawing, DrawList& list);
    void AddSkybox(const Camera& camera);
    void AddSprites(const Camera& camera);
    void AddCanvas(SceneObject& root, DrawList& list);
    void AddImage(const Image& image, int clip);
    void AddText(const Text& text, int clip);
    // `sprite`, when the picture is one's, has its rectangle checked against the picture.
    // `there`: for a sprite while the camera glides, its place on screen where the glide ends.
    void AddPicture(const std::string& path, const Rect& source, const DrawCommand& command, bool snap,
                    const Sprite* sprite = nullptr, const ScreenRect* there = nullptr);
    // The size and part a gliding camera's picture is made ahead at, drawn at `there`.
    void AddGlideDestination(Pending& p, const ScreenRect& there, int imageWidth, int imageHeight) const;
    // Starts making the picture a pending call needs.
    void Request(const Pending& p);
    // The clip index for an object: the viewports of the scroll views it is shown through.
    // False when nothing of it can be seen.
    bool ClipFor(const SceneObject& object, DrawList& list, int& clip);
    void Resolve(Pending& p);
    // The part of the picture's raster that is on screen, padded and on a coarse grid so that
    // a small camera move draws from the same part; none when it is not much larger than the screen.
    // `area`: the screen's part to cover, the whole screen when none is given.
    RasterCrop CropFor(const Pending& p, int imageWidth, int imageHeight, RasterCrop* seen = nullptr, const ScreenRect* area = nullptr) const;
    // Scene files are loaded before picture sizes are known: a rectangle outside its picture
    // is told once per sprite, when the picture's size is first known.
    void CheckRectangle(const Sprite& sprite, int width, int height);
    void Cull(DrawList& list);
    // A world rectangle's place on screen (origin bottom left) where the camera's glide ends.
    Rect ThereOnScreen(Vector3 low, Vector3 high) const;
    // Screen rectangles (origin bottom left) to the draw list's (origin top left).
    ScreenRect ToScreen(const Rect& r) const;

    PictureSource& textures_;
    TextSource& texts_;
    DrawerOptions options_;
    DrawList* list_ = nullptr; // the one being built
    float screenWidth_ = 0, screenHeight_ = 0;
    PixelRect lastClip_{};
    int lastClipIndex_ = -1;
    // Kept between frames so that a steady frame allocates nothing.
    std::vector<Pending> pending_;
    Glide glide_; // this frame's, for the sprites the camera shows
    std::vector<SpriteRenderer*> renderers_;
    std::vector<Canvas*> canvases_;
    std::unordered_set<std::string> spritesTold_;
    OverlayDrawing overlay_;
};

} // namespace Platform
