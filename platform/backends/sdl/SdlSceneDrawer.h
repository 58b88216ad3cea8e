#pragma once
// Turns what the scene shows into draw calls: the main camera's skybox, its sprites by sorting
// order, then the UI canvases by theirs, each in hierarchy order and clipped by scroll views.

#include "platform/backends/sdl/SdlDrawList.h"
#include "platform/backends/sdl/SdlText.h"
#include "platform/backends/sdl/SdlTextures.h"

namespace Platform {

class World;
class Camera;
class SceneObject;
class Image;
class Text;
struct Rect;

class SceneDrawer {
public:
    SceneDrawer(TextureCache& textures, TextCache& texts) : textures_(textures), texts_(texts) {}
    void Build(const World& world, DrawList& list);

private:
    void AddSkybox(const Camera& camera, DrawList& list);
    void AddSprites(const World& world, DrawList& list);
    void AddCanvas(SceneObject& root, DrawList& list);
    void AddImage(const Image& image, int clip, DrawList& list);
    void AddText(const Text& text, int clip, DrawList& list);
    // The clip index for an object: the viewports of the scroll views it is shown through.
    // False when nothing of it can be seen.
    bool ClipFor(const SceneObject& object, DrawList& list, int& clip);
    // Screen rectangles (origin bottom left) to SDL's (origin top left).
    SDL_FRect ToScreen(const Rect& r) const;

    TextureCache& textures_;
    TextCache& texts_;
    float screenHeight_ = 0;
    SDL_Rect lastClip_{};
    int lastClipIndex_ = -1;
};

} // namespace Platform
