/*
 * Turns the state of a World into the draw commands of one frame: the skybox, then the sprites,
 * then the canvases by sorting order. Each pass works out a rectangle with y up, asks textures_ or
 * texts_ for a picture suited to its size on screen, and adds a command in SDL's y-down pixels.
 * Build sets the screen height and forgets the last clip before any pass runs, and the helpers
 * rely on both.
 */
#include "platform/backends/sdl/SdlSceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Platform {
namespace {

// Clamped first, since a colour beyond 0 to 1 would wrap round in the cast; 0.5 gives 128.
Uint8 Byte(float v) { return Uint8(std::lround(Clamp01(v) * 255)); }
SDL_Color SdlColour(Colour c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// An object counts as within itself.
bool IsWithin(const SceneObject* object, const SceneObject& root)
{
    for (; object; object = object->GetParent())
        if (object == &root) return true;
    return false;
}

// A sprite rectangle (texture pixels, origin bottom left) in the rasterised texture (origin top left).
SDL_Rect SourceRect(const Rect& r, const TextureView& view, float fill = 1)
{
    // The y axis is flipped before scaling: in a texture 100 high, a sprite at y 10 and 20 high
    // starts (100 - 10 - 20) = 70 from the top, or 140 at scale 2. Sizes stay at least one pixel,
    // so a nearly empty fill still has a source.
    float s = view.rasterScale;
    return {int(std::lround(r.x * s)), int(std::lround((float(view.height) - r.y - r.height) * s)),
            std::max(1, int(std::lround(r.width * fill * s))), std::max(1, int(std::lround(r.height * s)))};
}

} // namespace

SDL_FRect SceneDrawer::ToScreen(const Rect& r) const { return {r.x, screenHeight_ - (r.y + r.height), r.width, r.height}; }

void SceneDrawer::Build(const World& world, DrawList& list)
{
    screenHeight_ = float(world.screen.height);
    // Clip indices belong to the list being built, so one kept from the last frame must not be
    // reused.
    lastClipIndex_ = -1;
    Camera* camera = Camera::Main(world);
    list.Clear(camera ? SdlColour(camera->backgroundColor) : SDL_Color{0, 0, 0, 255});
    if (camera) {
        AddSkybox(*camera, list);
        AddSprites(world, list);
    }

    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    std::erase_if(canvases, [](Canvas* c) { return !c->IsActiveAndEnabled(); });
    // Stable, so that canvases of equal order keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) AddCanvas(canvas->GetSceneObject(), list);
}

void SceneDrawer::AddSkybox(const Camera& camera, DrawList& list)
{
    if (!camera.skyboxMaterial) return;
    std::shared_ptr<Texture> front = camera.skyboxMaterial->GetTexture("_FrontTex");
    if (!front || front->path.empty()) return;
    // Looking straight ahead, the front face fills the view.
    TextureView view = textures_.Get(front->path, 1);
    if (!view.texture || view.width <= 0 || view.height <= 0) return;
    const Screen& screen = camera.GetWorld().screen;
    // The first request was for the picture's size; this one asks for the scale that covers the
    // screen. A 1024 x 1024 face on a 1920 x 1080 screen needs the larger of 1.875 and about 1.05.
    view = textures_.Get(front->path, std::max(float(screen.width) / float(view.width), float(screen.height) / float(view.height)));
    DrawCommand c;
    c.texture = view.texture;
    c.source = SourceRect({0, 0, float(view.width), float(view.height)}, view);
    c.target = {0, 0, float(screen.width), float(screen.height)};
    list.Add(c);
}

void SceneDrawer::AddSprites(const World& world, DrawList& list)
{
    // Dereferenced unchecked: Build calls this only when there is a main camera.
    Camera& camera = *Camera::Main(world);
    std::vector<SpriteRenderer*> renderers = world.FindObjectsOfType<SpriteRenderer>();
    std::erase_if(renderers, [](SpriteRenderer* r) { return !r->IsActiveAndEnabled() || !r->sprite || r->color.a <= 0; });
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](SpriteRenderer* a, SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    for (SpriteRenderer* renderer : renderers) {
        const Sprite& sprite = *renderer->sprite;
        if (sprite.rect.width <= 0 || sprite.rect.height <= 0) continue;
        Bounds bounds = renderer->GetBounds();
        Vector3 low = camera.WorldToScreenPoint(bounds.Min()), high = camera.WorldToScreenPoint(bounds.Max());
        Rect onScreen{low.x, low.y, high.x - low.x, high.y - low.y};
        if (onScreen.width <= 0 || onScreen.height <= 0) continue;
        TextureView view = textures_.Get(sprite.texture, std::max(onScreen.width / sprite.rect.width, onScreen.height / sprite.rect.height));
        if (!view.texture) continue;

        const SceneObject& object = renderer->GetSceneObject();
        DrawCommand c;
        c.texture = view.texture;
        c.source = SourceRect(sprite.rect, view);
        c.target = ToScreen(onScreen);
        c.colour = SdlColour(renderer->color);
        // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
        c.angle = -double(object.GetRotation());
        Vector3 pivot = camera.WorldToScreenPoint(object.GetPosition());
        // SDL takes the rotation centre relative to the target's top left corner, so the pivot is
        // flipped to y down and the target's origin subtracted.
        c.centre = {pivot.x - c.target.x, (screenHeight_ - pivot.y) - c.target.y};
        Vector3 scale = object.GetLossyScale();
        c.flip = SDL_RendererFlip((scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0));
        list.Add(c);
    }
}

// Intersects the viewports of the enabled scroll rects around the object, up to its nearest
// canvas. False means that nothing of it can show; otherwise `clip` is an index in the list, or -1
// for no clipping.
bool SceneDrawer::ClipFor(const SceneObject& object, DrawList& list, int& clip)
{
    bool clipped = false;
    Rect area;
    for (const SceneObject* o = &object; o; o = o->GetParent()) {
        for (ScrollRect* scroll : o->GetComponents<ScrollRect>()) {
            if (!scroll->IsActiveAndEnabled()) continue;
            RectTransform* viewport = scroll->GetViewport();
            // A scroll rect clips only what lies under its viewport: a scrollbar beside the
            // viewport stays whole.
            if (!viewport || !IsWithin(&object, viewport->GetSceneObject())) continue;
            Rect v = viewport->GetScreenRect();
            if (!clipped) {
                area = v;
                clipped = true;
                continue;
            }
            float x0 = std::max(area.x, v.x), y0 = std::max(area.y, v.y);
            float x1 = std::min(area.x + area.width, v.x + v.width), y1 = std::min(area.y + area.height, v.y + v.height);
            // Viewports that don't overlap leave a zero size rather than a negative one, and
            // further intersections keep it at zero.
            area = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        // Checked after the canvas's own scroll rects have counted; those above a nested canvas
        // don't clip it.
        if (o->GetComponent<Canvas>()) break;
    }
    if (!clipped) {
        clip = -1;
        return true;
    }
    SDL_FRect f = ToScreen(area);
    // The edges are rounded, not the width, so that adjoining areas meet: x 10.4 and width 10.4
    // give edges 10 and 21, a width of 11.
    int x0 = int(std::lround(f.x)), y0 = int(std::lround(f.y));
    SDL_Rect r{x0, y0, int(std::lround(f.x + f.w)) - x0, int(std::lround(f.y + f.h)) - y0};
    if (r.w <= 0 || r.h <= 0) return false;
    // Neighbouring objects often share a clip, so a rectangle equal to the last one reuses its
    // index.
    if (lastClipIndex_ < 0 || !SDL_RectEquals(&r, &lastClip_)) {
        lastClip_ = r;
        lastClipIndex_ = list.AddClip(r);
    }
    clip = lastClipIndex_;
    return true;
}

void SceneDrawer::AddCanvas(SceneObject& root, DrawList& list)
{
    // The lambda receives itself as `self`, since it cannot name itself to recurse.
    auto walk = [&](auto& self, SceneObject& o) -> void {
        // A nested canvas is drawn in its own turn.
        if (!o.IsActiveInHierarchy() || (&o != &root && o.GetComponent<Canvas>())) return;
        int clip = -1;
        // The clip is worked out at most once per object, and only when it has an enabled image or
        // text.
        bool clipKnown = false, visible = true;
        for (const auto& component : o.Components()) {
            const ClassDescription& type = component->Class();
            bool image = type.IsA(Image::Description()), text = !image && type.IsA(Text::Description());
            if ((!image && !text) || !component->IsEnabled()) continue;
            if (!clipKnown) {
                visible = ClipFor(o, list, clip);
                clipKnown = true;
            }
            // Leaves the component loop only; the children are still visited and find their own
            // clip.
            if (!visible) break;
            if (image)
                AddImage(static_cast<const Image&>(*component), clip, list);
            else
                AddText(static_cast<const Text&>(*component), clip, list);
        }
        // Children come after their parent's own components, and later siblings after earlier
        // ones, so they are drawn over them.
        for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.GetChild(i));
    };
    walk(walk, root);
}

void SceneDrawer::AddImage(const Image& image, int clip, DrawList& list)
{
    Rect rect = image.DrawnRect(image.GetScreenRect());
    if (rect.width <= 0 || rect.height <= 0 || image.color.a <= 0) return;
    // Target and source are cut by the same share, so the picture is not squeezed: at 0.25, a bar
    // 200 wide shows the left quarter of its sprite in 50 pixels.
    float fill = image.type == ImageType::Filled ? Clamp01(image.fillAmount) : 1;
    if (fill <= 0) return;
    DrawCommand c;
    c.target = ToScreen(rect);
    c.target.w *= fill; // filled from the left
    c.colour = SdlColour(image.color);
    c.clip = clip;
    if (image.sprite) {
        const Sprite& sprite = *image.sprite;
        if (sprite.rect.width <= 0 || sprite.rect.height <= 0) return;
        // The scale comes from the unfilled rectangle, so it does not change as the fill moves.
        TextureView view = textures_.Get(sprite.texture, std::max(rect.width / sprite.rect.width, rect.height / sprite.rect.height));
        if (!view.texture) return;
        c.texture = view.texture;
        c.source = SourceRect(sprite.rect, view, fill);
    }
    list.Add(c);
}

void SceneDrawer::AddText(const Text& text, int clip, DrawList& list)
{
    Rect rect = text.GetScreenRect();
    RectTransform* transform = text.GetRectTransform();
    if (!transform || text.text.empty() || rect.width <= 0 || text.color.a <= 0) return;
    // The absolute value keeps the size positive under a mirrored transform.
    int pixels = int(std::lround(float(text.fontSize) * std::abs(transform->LocalToScreen().scale.y)));
    // The alignments count row by row, three to a row: 5 is column 2, row 1, the middle right.
    int column = int(text.alignment) % 3, row = int(text.alignment) / 3; // upper, middle, lower
    LineAlignment lines = column == 0 ? LineAlignment::Left : column == 1 ? LineAlignment::Centre : LineAlignment::Right;
    // Opaque here, with the alpha applied by the draw command, so that fading text keeps asking
    // for the same texture.
    Rgba8 base{Byte(text.color.r), Byte(text.color.g), Byte(text.color.b), 255};
    TextTexture t = texts_.Get(text.text, pixels, base, int(std::ceil(rect.width)), lines);
    if (!t.texture) return;

    SDL_FRect box = ToScreen(rect);
    // Text wider than its box spills over evenly when centred: 70 pixels in a box of 50 at x 100
    // start at 90.
    float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - float(t.width)) / 2 : box.x + box.w - float(t.width);
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - float(t.height)) / 2 : box.y + box.h - float(t.height);
    DrawCommand c;
    c.texture = t.texture;
    c.source = {0, 0, t.width, t.height};
    // Whole pixels keep the glyphs sharp.
    c.target = {std::round(x), std::round(y), float(t.width), float(t.height)};
    // White, because the glyphs already carry the text's colour and would otherwise be tinted
    // twice.
    c.colour = {255, 255, 255, Byte(text.color.a)};
    c.clip = clip;
    list.Add(c);
}

} // namespace Platform
