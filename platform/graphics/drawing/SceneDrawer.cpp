#include "platform/graphics/drawing/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/app/AppServices.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/sdk/Permissions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Platform {
namespace {

uint8_t Byte(float v) { return uint8_t(std::lround(Clamp01(v) * 255)); }
Rgba8 ToRgba8(Colour c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

bool IsWithin(const SceneObject* object, const SceneObject& root)
{
    for (; object; object = object->GetParent())
        if (object == &root) return true;
    return false;
}

// Whole pixels: a picture whose size matches its target is copied rather than scaled.
ScreenRect Snap(const ScreenRect& r)
{
    float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

// The screen area a command can touch, turned or not.
ScreenRect Reach(const DrawCommand& c)
{
    if (c.angle == 0) return c.target;
    double a = c.angle * std::numbers::pi / 180, cs = std::cos(a), sn = std::sin(a);
    float cx = c.target.x + c.centre.x, cy = c.target.y + c.centre.y;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        float px = c.target.x + (i & 1 ? c.target.w : 0) - cx, py = c.target.y + (i & 2 ? c.target.h : 0) - cy;
        float x = cx + float(px * cs - py * sn), y = cy + float(px * sn + py * cs);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const ScreenRect& a, float x0, float y0, float x1, float y1)
{
    return a.w > 0 && a.h > 0 && a.x < x1 && a.x + a.w > x0 && a.y < y1 && a.y + a.h > y0;
}

// By sorting order, ties in the order found. A stable sort would take a buffer from the heap
// every frame; an in-place sort on (order, position) gives the same order.
template <class T>
void SortByOrder(std::vector<T*>& items)
{
    if (std::is_sorted(items.begin(), items.end(), [](T* a, T* b) { return a->sortingOrder < b->sortingOrder; })) return;
    // Insertion sort: in place, stable, and the lists are short and mostly in order already.
    for (size_t i = 1; i < items.size(); ++i) {
        T* item = items[i];
        size_t j = i;
        for (; j > 0 && items[j - 1]->sortingOrder > item->sortingOrder; --j) items[j] = items[j - 1];
        items[j] = item;
    }
}

} // namespace

ScreenRect SceneDrawer::ToScreen(const Rect& r) const { return {r.x, screenHeight_ - (r.y + r.height), r.width, r.height}; }

void SceneDrawer::Build(const World& world, DrawList& list, const DrawerOptions& options)
{
    options_ = options;
    list_ = &list;
    screenWidth_ = float(world.screen.width);
    screenHeight_ = float(world.screen.height);
    lastClipIndex_ = -1;
    pending_.clear();
    const Camera* camera = options.cameraOnly ? options.cameraOnly : Camera::Main(world);
    list.Clear(camera ? ToRgba8(camera->backgroundColor) : Rgba8{0, 0, 0, 255});

    // One walk finds what draws; sorted below by order, ties kept in hierarchy order.
    renderers_.clear();
    canvases_.clear();
    world.ForEachSceneObject([&](SceneObject& o) {
        if (!o.IsActiveInHierarchy()) return true;
        for (const auto& c : o.Components()) {
            if (!c->IsEnabled()) continue;
            const ClassDescription& type = c->Class();
            if (camera && type.IsA(SpriteRenderer::Description())) {
                auto* r = static_cast<SpriteRenderer*>(c.get());
                if (r->sprite && r->color.a > 0) renderers_.push_back(r);
            } else if (!options.cameraOnly && type.IsA(Canvas::Description())) {
                canvases_.push_back(static_cast<Canvas*>(c.get()));
            }
        }
        return true;
    });
    if (camera) {
        AddSkybox(*camera);
        AddSprites(*camera);
    }
    SortByOrder(canvases_);
    for (Canvas* canvas : canvases_) AddCanvas(canvas->GetSceneObject(), list);

    if (options_.cull) Cull(list);
    // Everything still to be made is started before anything is waited for.
    for (Pending& p : pending_)
        if (!p.resolved) Request(p);
    for (Pending& p : pending_) {
        if (p.dropped) continue;
        if (!p.resolved) Resolve(p);
        if (!p.dropped) list.Add(p.command);
    }
}

void SceneDrawer::Request(const Pending& p)
{
    if (!p.path || p.dropped) return;
    // Gliding, the sizes on the way are made only when nothing there can stand in, and the one
    // at its end is made ahead.
    textures_.Request(*p.path, p.rasterWidth, p.rasterHeight, p.crop, p.gliding ? PictureSource::Ask::InPassing : PictureSource::Ask::Soon, p.seen);
    if (p.gliding) textures_.Prefetch(*p.path, p.aheadWidth, p.aheadHeight, p.aheadCrop);
}

void SceneDrawer::Resolve(Pending& p)
{
    p.resolved = true;
    if (!p.path) return;
    using Ask = PictureSource::Ask;
    const Ask ask = options_.waitForExactSizes ? Ask::Exactly : p.gliding ? Ask::InPassing : Ask::Soon;
    PictureView view = textures_.Get(*p.path, p.rasterWidth, p.rasterHeight, ask, p.crop, p.seen);
    if (!view.picture || view.width <= 0 || view.height <= 0) {
        p.dropped = true;
        return;
    }
    DrawCommand& c = p.command;
    c.picture = view.picture;
    c.path = p.path;
    p.opaque = view.opaque;
    const float ax = float(view.rasterWidth) / float(view.width), ay = float(view.rasterHeight) / float(view.height);
    const Rect& r = p.source;
    int x = int(std::lround(r.x * ax)) - view.cropX, y = int(std::lround((float(view.height) - r.y - r.height) * ay)) - view.cropY;
    float w = r.width * ax, h = r.height * ay;
    // Within a pixel of the target: the target's size, so that the copy is not scaled. The
    // raster's side is rounded up and the target's edges to the nearest, so they can be a
    // whole pixel apart; scaling by that pixel would cost a scaled copy of the whole picture
    // (and a temporary surface as large as the target when it reaches past the screen).
    int sw = std::abs(w - c.target.w) < 1.5f ? int(c.target.w) : int(std::lround(w));
    int sh = std::abs(h - c.target.h) < 1.5f ? int(c.target.h) : int(std::lround(h));
    if (view.textureWidth != view.rasterWidth || view.textureHeight != view.rasterHeight) {
        // A picture far larger than the screen, a few pixels off its place's size (its two
        // scales differ by a hair and one rounds up): copied at its own pixels, which moves
        // nothing on screen by much more than a pixel, rather than scaled whole every frame.
        if (std::abs(w - c.target.w) <= 0.001f * c.target.w + 1.5f && std::abs(h - c.target.h) <= 0.001f * c.target.h + 1.5f) {
            sw = int(std::lround(c.target.w));
            sh = int(std::lround(c.target.h));
        }
        // A part of the raster: the source is cut to it and the target with it, at the same
        // pixels per pixel. Only unturned, unmirrored pictures are drawn from a part.
        const float kx = c.target.w / float(sw), ky = c.target.h / float(sh);
        int x0 = std::max(x, 0), y0 = std::max(y, 0);
        int x1 = std::min(x + sw, view.textureWidth), y1 = std::min(y + sh, view.textureHeight);
        if (x1 <= x0 || y1 <= y0) {
            p.dropped = true;
            return;
        }
        c.target = {c.target.x + float(x0 - x) * kx, c.target.y + float(y0 - y) * ky, float(x1 - x0) * kx, float(y1 - y0) * ky};
        x = x0, y = y0, sw = x1 - x0, sh = y1 - y0;
    }
    x = std::clamp(x, 0, view.textureWidth - 1);
    y = std::clamp(y, 0, view.textureHeight - 1);
    c.source = {x, y, std::max(1, std::min(sw, view.textureWidth - x)), std::max(1, std::min(sh, view.textureHeight - y))};
    // The last column and row of a raster rounded up to whole pixels may be covered only in
    // part: left out of the copy, or past the screen's edge, what shows is opaque.
    if (!p.opaque && view.opaqueInside && c.angle == 0 && c.flip == FlipNone) {
        const float kx = c.target.w / float(c.source.w), ky = c.target.h / float(c.source.h);
        const int lastX = view.textureWidth - 1, lastY = view.textureHeight - 1;
        const bool column = c.source.x + c.source.w > lastX && c.target.x + float(lastX - c.source.x) * kx < screenWidth_;
        const bool row = c.source.y + c.source.h > lastY && c.target.y + float(lastY - c.source.y) * ky < screenHeight_;
        p.opaque = !column && !row;
    }
    // A covered pixel replaces what is under it: no blending needed.
    if (p.opaque && c.colour.a == 255) c.blend = DrawBlend::None;
}

void SceneDrawer::CheckRectangle(const Sprite& sprite, int width, int height)
{
    const Rect& r = sprite.rect;
    // Half a pixel of slack for rectangles measured from rounded drawings.
    if (r.x + r.width <= float(width) + 0.5f && r.y + r.height <= float(height) + 0.5f) return;
    if (!spritesTold_.insert(sprite.name).second) return;
    auto number = [](float v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    Log::Warning("sprite \"" + sprite.name + "\": its rectangle [" + number(r.x) + ", " + number(r.y) + ", " +
                 number(r.width) + ", " + number(r.height) + "] lies outside its texture " + sprite.texture + " (" +
                 std::to_string(width) + " x " + std::to_string(height) + " pixels)");
}

void SceneDrawer::Cull(DrawList& list)
{
    // Front to back: what lies off screen or outside its viewport goes; behind an opaque
    // picture over the whole screen everything goes, the cleared background too.
    bool covered = false;
    size_t requestedFrom = pending_.size();
    for (size_t i = pending_.size(); i-- > 0;) {
        Pending& p = pending_[i];
        if (p.dropped) continue;
        if (covered) {
            p.dropped = true;
            continue;
        }
        const DrawCommand& c = p.command;
        float x0 = 0, y0 = 0, x1 = screenWidth_, y1 = screenHeight_;
        if (c.clip >= 0) {
            const PixelRect& clip = list.Clip(c.clip);
            x0 = std::max(x0, float(clip.x)), y0 = std::max(y0, float(clip.y));
            x1 = std::min(x1, float(clip.x + clip.w)), y1 = std::min(y1, float(clip.y + clip.h));
        }
        if (!Overlaps(Reach(c), x0, y0, x1, y1)) {
            p.dropped = true;
            continue;
        }
        bool wholeScreen = c.angle == 0 && c.colour.a == 255 && x0 <= 0 && y0 <= 0 && x1 >= screenWidth_ &&
                           y1 >= screenHeight_ && c.target.x <= 0 && c.target.y <= 0 &&
                           c.target.x + c.target.w >= screenWidth_ && c.target.y + c.target.h >= screenHeight_;
        if (!wholeScreen) continue;
        // Its pixels decide; what is in front of it is made meanwhile.
        for (size_t j = i + 1; j < requestedFrom; ++j)
            if (!pending_[j].resolved) Request(pending_[j]);
        requestedFrom = i + 1;
        if (p.gliding) Request(p); // where the glide ends, started before this frame's stand-in is found
        Resolve(p);
        if (!p.dropped && (p.opaque || !p.path)) covered = true;
    }
    if (covered) list.SkipClear();
}

void SceneDrawer::AddPicture(const std::string& path, const Rect& source, const DrawCommand& command, bool snap,
                             const Sprite* sprite, const ScreenRect* there)
{
    int w = 0, h = 0;
    if (source.width <= 0 || source.height <= 0 || !textures_.Size(path, w, h)) return;
    if (sprite) CheckRectangle(*sprite, w, h);
    Pending p;
    p.command = command;
    if (snap) p.command.target = Snap(command.target);
    if (p.command.target.w <= 0 || p.command.target.h <= 0) return;
    p.path = &path;
    p.source = source;
    float sx = p.command.target.w / source.width, sy = p.command.target.h / source.height;
    // Drawn about as wide as high: rasterised at the drawn size. Stretched: at the smaller
    // scale and stretched by the copy, which a stretched picture (a gradient) does not mind.
    float scale = std::abs(sx - sy) <= 0.02f * std::max(sx, sy) ? std::max(sx, sy) : std::min(sx, sy);
    // A part of a picture far larger than the screen may come from a whole larger than the
    // renderer could hold; drawn whole, it is held to that.
    textures_.RasterSize(path, scale * options_.rasterScale, p.rasterWidth, p.rasterHeight, true);
    p.crop = CropFor(p, w, h, &p.seen);
    if (p.crop.w == 0 || std::max(p.crop.w, p.crop.h) > textures_.MaxTextureSize()) {
        textures_.RasterSize(path, scale * options_.rasterScale, p.rasterWidth, p.rasterHeight);
        p.crop = CropFor(p, w, h, &p.seen);
    }
    if (there) AddGlideDestination(p, *there, w, h);
    pending_.push_back(p);
}

void SceneDrawer::AddGlideDestination(Pending& p, const ScreenRect& target, int imageWidth, int imageHeight) const
{
    Pending there = p;
    there.command.target = target;
    const ScreenRect& t = there.command.target;
    if (!(t.w > 0) || !(t.h > 0)) return;
    // Out of view where the glide ends: what is there of it stands in on the way, and a size
    // made for the end would never be drawn (a close-up's neighbours are mostly larger).
    if (t.x >= screenWidth_ || t.y >= screenHeight_ || t.x + t.w <= 0 || t.y + t.h <= 0) {
        p.gliding = true;
        return;
    }
    float sx = t.w / p.source.width, sy = t.h / p.source.height;
    float scale = std::abs(sx - sy) <= 0.02f * std::max(sx, sy) ? std::max(sx, sy) : std::min(sx, sy);
    // What the part made ahead must hold: the view where the glide ends, and when the view
    // now is not wholly around that one (the camera pans or draws back), the way there too,
    // unless that is far larger than the screen.
    const ScreenRect screen{0, 0, screenWidth_, screenHeight_};
    const ScreenRect& now = glide_.viewNow;
    ScreenRect area = screen;
    if (now.x > 0 || now.y > 0 || now.x + now.w < screenWidth_ || now.y + now.h < screenHeight_) {
        const float x0 = std::min(0.0f, now.x), y0 = std::min(0.0f, now.y);
        const float x1 = std::max(screenWidth_, now.x + now.w), y1 = std::max(screenHeight_, now.y + now.h);
        if ((x1 - x0) * (y1 - y0) <= 2.5f * screenWidth_ * screenHeight_) area = {x0, y0, x1 - x0, y1 - y0};
    }
    textures_.RasterSize(*p.path, scale * options_.rasterScale, there.rasterWidth, there.rasterHeight, true);
    there.crop = CropFor(there, imageWidth, imageHeight, nullptr, &area);
    if (there.crop.w == 0 || std::max(there.crop.w, there.crop.h) > textures_.MaxTextureSize()) {
        textures_.RasterSize(*p.path, scale * options_.rasterScale, there.rasterWidth, there.rasterHeight);
        there.crop = CropFor(there, imageWidth, imageHeight, nullptr, &area);
    }
    p.gliding = true;
    p.aheadWidth = there.rasterWidth;
    p.aheadHeight = there.rasterHeight;
    p.aheadCrop = there.crop;
}

RasterCrop SceneDrawer::CropFor(const Pending& p, int imageWidth, int imageHeight, RasterCrop* seen, const ScreenRect* area) const
{
    if (seen) *seen = {};
    // Raster pixels: the grid parts snap to, and how far past the screen a part reaches.
    constexpr int Grid = 16, Pad = 16;
    const DrawCommand& c = p.command;
    const double rw = p.rasterWidth, rh = p.rasterHeight;
    const double screen = double(screenWidth_) * double(screenHeight_) * double(options_.rasterScale) * double(options_.rasterScale);
    // A turned or mirrored picture is drawn whole; so is one smaller than half the screen. A
    // larger one (a close-up's layers, a long garland) is cut to what shows: drawn whole, each
    // would hold up to twice the screen's pixels, all of them at once as the camera closes in.
    if (c.angle != 0 || c.flip != FlipNone || rw * rh <= 0.5 * screen || c.target.w <= 0 || c.target.h <= 0) return {};
    // The source rectangle in raster pixels, top left origin.
    const double ax = rw / imageWidth, ay = rh / imageHeight;
    const double sx = p.source.x * ax, sy = (imageHeight - p.source.y - p.source.height) * ay;
    const double kx = p.source.width * ax / c.target.w, ky = p.source.height * ay / c.target.h;
    const ScreenRect a = area ? *area : ScreenRect{0, 0, screenWidth_, screenHeight_};
    const double x0 = std::max(a.x, c.target.x), x1 = std::min(a.x + a.w, c.target.x + c.target.w);
    const double y0 = std::max(a.y, c.target.y), y1 = std::min(a.y + a.h, c.target.y + c.target.h);
    if (x1 <= x0 || y1 <= y0) return {};
    auto down = [](double v, int limit) { return std::clamp(int(std::floor((v - Pad) / Grid)) * Grid, 0, limit); };
    auto up = [](double v, int limit) { return std::clamp(int(std::ceil((v + Pad) / Grid)) * Grid, 0, limit); };
    // What shows, in whole raster pixels.
    const double left = sx + (x0 - c.target.x) * kx, right = sx + (x1 - c.target.x) * kx;
    const double top = sy + (y0 - c.target.y) * ky, bottom = sy + (y1 - c.target.y) * ky;
    RasterCrop shown;
    shown.x = std::clamp(int(std::floor(left)), 0, p.rasterWidth);
    shown.y = std::clamp(int(std::floor(top)), 0, p.rasterHeight);
    shown.w = std::clamp(int(std::ceil(right)), 0, p.rasterWidth) - shown.x;
    shown.h = std::clamp(int(std::ceil(bottom)), 0, p.rasterHeight) - shown.y;
    RasterCrop crop;
    crop.x = down(sx + (x0 - c.target.x) * kx, p.rasterWidth);
    crop.y = down(sy + (y0 - c.target.y) * ky, p.rasterHeight);
    crop.w = up(sx + (x1 - c.target.x) * kx, p.rasterWidth) - crop.x;
    crop.h = up(sy + (y1 - c.target.y) * ky, p.rasterHeight) - crop.y;
    // Hardly smaller than the whole: the whole.
    if (crop.w <= 0 || crop.h <= 0 || double(crop.w) * crop.h > 0.75 * rw * rh) return {};
    if (seen && shown.w > 0 && shown.h > 0) *seen = shown;
    return crop;
}

void SceneDrawer::AddSkybox(const Camera& camera)
{
    if (!camera.skyboxMaterial) return;
    std::shared_ptr<Texture> front = camera.skyboxMaterial->GetTexture("_FrontTex");
    if (!front || front->path.empty()) return;
    int w = 0, h = 0;
    if (!textures_.Size(front->path, w, h)) return;
    // Looking straight ahead, the front face fills the view.
    DrawCommand c;
    c.target = {0, 0, screenWidth_, screenHeight_};
    AddPicture(front->path, {0, 0, float(w), float(h)}, c, true);
}

Rect SceneDrawer::ThereOnScreen(Vector3 low, Vector3 high) const
{
    const float k = glide_.pixelsPerUnit;
    const float x0 = screenWidth_ / 2 + (low.x - glide_.destination.x) * k, y0 = screenHeight_ / 2 + (low.y - glide_.destination.y) * k;
    const float x1 = screenWidth_ / 2 + (high.x - glide_.destination.x) * k, y1 = screenHeight_ / 2 + (high.y - glide_.destination.y) * k;
    return {x0, y0, x1 - x0, y1 - y0};
}

void SceneDrawer::AddSprites(const Camera& camera)
{
    glide_ = {};
    Vector3 destination;
    float destinationSize = 0;
    if (!options_.waitForExactSizes && camera.GlideDestination(destination, destinationSize)) {
        glide_.on = true;
        glide_.destination = destination;
        glide_.pixelsPerUnit = screenHeight_ / (2 * destinationSize);
        Vector3 low = camera.ScreenToWorldPoint({0, 0, 0}), high = camera.ScreenToWorldPoint({screenWidth_, screenHeight_, 0});
        glide_.viewNow = ToScreen(ThereOnScreen(low, high));
    }
    SortByOrder(renderers_);
    for (SpriteRenderer* renderer : renderers_) {
        const Sprite& sprite = *renderer->sprite;
        if (sprite.rect.width <= 0 || sprite.rect.height <= 0) continue;
        Bounds bounds = renderer->GetBounds();
        Vector3 low = camera.WorldToScreenPoint(bounds.Min()), high = camera.WorldToScreenPoint(bounds.Max());
        Rect onScreen{low.x, low.y, high.x - low.x, high.y - low.y};
        if (onScreen.width <= 0 || onScreen.height <= 0) continue;

        const SceneObject& object = renderer->GetSceneObject();
        DrawCommand c;
        c.target = ToScreen(onScreen);
        c.colour = ToRgba8(renderer->color);
        // The world turns counter-clockwise with y up; the screen turns clockwise with y down.
        c.angle = -double(object.GetRotation());
        Vector3 scale = object.GetLossyScale();
        c.flip = uint8_t((scale.x < 0 ? FlipHorizontal : 0) | (scale.y < 0 ? FlipVertical : 0));
        if (c.angle == 0) c.target = Snap(c.target);
        Vector3 pivot = camera.WorldToScreenPoint(object.GetPosition());
        c.centre = {pivot.x - c.target.x, (screenHeight_ - pivot.y) - c.target.y};
        if (!glide_.on) {
            AddPicture(sprite.texture, sprite.rect, c, false, &sprite);
            continue;
        }
        // Worked out from the world, not from the place now, so that it is the same in every
        // frame of the glide.
        ScreenRect there = ToScreen(ThereOnScreen(bounds.Min(), bounds.Max()));
        if (c.angle == 0) there = Snap(there);
        AddPicture(sprite.texture, sprite.rect, c, false, &sprite, &there);
    }
    glide_ = {}; // the canvases do not move with the camera
}

bool SceneDrawer::ClipFor(const SceneObject& object, DrawList& list, int& clip)
{
    bool clipped = false;
    Rect area;
    for (const SceneObject* o = &object; o; o = o->GetParent()) {
        bool canvas = false;
        for (const auto& component : o->Components()) {
            const ClassDescription& type = component->Class();
            canvas = canvas || type.IsA(Canvas::Description());
            if (!type.IsA(ScrollRect::Description())) continue;
            auto* scroll = static_cast<const ScrollRect*>(component.get());
            if (!scroll->IsActiveAndEnabled()) continue;
            RectTransform* viewport = scroll->GetViewport();
            if (!viewport || !IsWithin(&object, viewport->GetSceneObject())) continue;
            Rect v = viewport->GetScreenRect();
            if (!clipped) {
                area = v;
                clipped = true;
                continue;
            }
            float x0 = std::max(area.x, v.x), y0 = std::max(area.y, v.y);
            float x1 = std::min(area.x + area.width, v.x + v.width), y1 = std::min(area.y + area.height, v.y + v.height);
            area = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        if (canvas) break;
    }
    if (!clipped) {
        clip = -1;
        return true;
    }
    ScreenRect f = ToScreen(area);
    int x0 = int(std::lround(f.x)), y0 = int(std::lround(f.y));
    PixelRect r{x0, y0, int(std::lround(f.x + f.w)) - x0, int(std::lround(f.y + f.h)) - y0};
    if (r.w <= 0 || r.h <= 0) return false;
    if (lastClipIndex_ < 0 || !(r == lastClip_)) {
        lastClip_ = r;
        lastClipIndex_ = list.AddClip(r);
    }
    clip = lastClipIndex_;
    return true;
}

void SceneDrawer::AddCanvas(SceneObject& root, DrawList& list)
{
    auto walk = [&](auto& self, SceneObject& o) -> void {
        // A nested canvas is drawn in its own turn.
        if (!o.IsActiveInHierarchy() || (&o != &root && o.GetComponent<Canvas>())) return;
        int clip = -1;
        bool clipKnown = false, visible = true;
        for (const auto& component : o.Components()) {
            const ClassDescription& type = component->Class();
            bool image = type.IsA(Image::Description()), text = !image && type.IsA(Text::Description());
            if ((!image && !text) || !component->IsEnabled()) continue;
            if (!clipKnown) {
                visible = ClipFor(o, list, clip);
                clipKnown = true;
            }
            if (!visible) break;
            if (image)
                AddImage(static_cast<const Image&>(*component), clip);
            else
                AddText(static_cast<const Text&>(*component), clip);
        }
        for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.GetChild(i));
    };
    walk(walk, root);
}

void SceneDrawer::AddImage(const Image& image, int clip)
{
    Rect rect = image.DrawnRect(image.GetScreenRect());
    if (rect.width <= 0 || rect.height <= 0 || image.color.a <= 0) return;
    float fill = image.type == ImageType::Filled ? Clamp01(image.fillAmount) : 1;
    if (fill <= 0) return;
    DrawCommand c;
    c.target = ToScreen(rect);
    c.target.w *= fill; // filled from the left
    c.colour = ToRgba8(image.color);
    c.clip = clip;
    if (!image.sprite) {
        Pending p;
        p.command = c;
        p.resolved = true;
        pending_.push_back(p);
        return;
    }
    const Sprite& sprite = *image.sprite;
    Rect source = sprite.rect;
    source.width *= fill;
    AddPicture(sprite.texture, source, c, true, &sprite);
}

void SceneDrawer::AddText(const Text& text, int clip)
{
    Rect rect = text.GetScreenRect();
    RectTransform* transform = text.GetRectTransform();
    if (!transform || text.text.empty() || rect.width <= 0 || text.color.a <= 0) return;
    int column = int(text.alignment) % 3, row = int(text.alignment) / 3; // upper, middle, lower
    LineAlignment lines = column == 0 ? LineAlignment::Left : column == 1 ? LineAlignment::Centre : LineAlignment::Right;
    Rgba8 base{Byte(text.color.r), Byte(text.color.g), Byte(text.color.b), 255};
    TextPicture t = texts_.Get(text.text, text.ScreenFit(), base, lines);
    if (!t.picture) return;

    ScreenRect box = ToScreen(rect);
    float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - float(t.width)) / 2 : box.x + box.w - float(t.width);
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - float(t.height)) / 2 : box.y + box.h - float(t.height);
    Pending p;
    DrawCommand& c = p.command;
    c.picture = t.picture;
    c.text = list_->AddText(text.text, t.pixelSize, base, lines);
    c.source = {0, 0, t.width, t.height};
    // Whole pixels keep the glyphs sharp.
    c.target = {std::round(x), std::round(y), float(t.width), float(t.height)};
    c.colour = {255, 255, 255, Byte(text.color.a)};
    c.clip = clip;
    p.resolved = true;
    pending_.push_back(p);
}

void SceneDrawer::AddOverlays(const World& world, const std::vector<Overlay*>& overlays, DrawList& list)
{
    list_ = &list;
    for (const Overlay* overlay : overlays) {
        overlay_.Clear();
        overlay->Describe(world, overlay_);
        AddOverlay(overlay_, list);
    }
    if (!world.app || !world.app->permissions) return;
    overlay_.Clear();
    DescribePermissionDialog(*world.app->permissions, world.screen, overlay_);
    AddOverlay(overlay_, list);
}

void SceneDrawer::AddOverlay(const OverlayDrawing& drawing, DrawList& list)
{
    for (size_t i = 0; i < drawing.Count(); ++i) {
        const OverlayItem& item = drawing[i];
        DrawCommand c;
        if (!item.text) {
            c.target = item.box;
            c.colour = item.colour;
            list.Add(c);
            continue;
        }
        const ScreenRect& box = item.box;
        TextPicture t = texts_.Get(item.words, TextFit{item.pixelSize, item.pixelSize, int(box.w), 0}, item.colour, item.lines);
        if (!t.picture) continue;
        c.picture = t.picture;
        c.text = list.AddText(item.words, t.pixelSize, item.colour, item.lines);
        c.source = {0, 0, t.width, t.height};
        float x = item.centred ? box.x + (box.w - float(t.width)) / 2 : box.x;
        float y = item.centred ? box.y + (box.h - float(t.height)) / 2 : box.y;
        if (item.snapped) x = std::round(x), y = std::round(y);
        c.target = {x, y, float(t.width), float(t.height)};
        list.Add(c);
    }
}

} // namespace Platform
