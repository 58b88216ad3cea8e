/*
 * Turns anchors, pivot and sizeDelta into rectangles and screen positions. A query climbs the
 * parents to the nearest canvas, or past the root to the screen, and builds each Frame from its
 * parent's on the way back. Nothing is cached, so results follow the current fields at once but
 * each query pays for the climb. The variants that take a parent rectangle skip it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"

namespace Platform {

const ClassDescription& RectTransform::Description()
{
    static const ClassDescription d{ClassBuilder<RectTransform, Component>("RectTransform")
                                        .Field("anchorMin", &RectTransform::anchorMin, CanBeZero)
                                        .Field("anchorMax", &RectTransform::anchorMax, CanBeZero)
                                        .Field("pivot", &RectTransform::pivot, CanBeZero)
                                        .Field("sizeDelta", &RectTransform::sizeDelta, CanBeZero | CanBeNegative)
                                        .Field("anchoredPosition", &RectTransform::anchoredPosition, CanBeZero | CanBeNegative)};
    return d;
}

namespace {

// An object's rectangle in its own units and how those units map to the screen.
struct Frame {
    Rect rect;
    RectTransform::ScreenMapping toScreen;
};

Frame FrameOf(const SceneObject* object, const Screen& screen);

Frame CanvasFrame(const Canvas& canvas, const Screen& screen)
{
    float scale = canvas.ScaleFactor();
    // A scale of zero, below zero or NaN would spoil the divisions below.
    if (!(scale > 0)) scale = 1;
    Vector2 pivot{0.5f, 0.5f};
    if (auto* rt = canvas.GetComponent<RectTransform>()) pivot = rt->pivot;
    float w = float(screen.width) / scale, h = float(screen.height) / scale;
    // The rectangle is relative to the pivot and the origin is the pivot in pixels, so the canvas
    // covers the screen for any pivot. At 1920 by 1080, scale 2 and a centred pivot, x runs from
    // -480 for 960 units, and the left edge maps to 960 - 480 * 2 = 0.
    return {{-pivot.x * w, -pivot.y * h, w, h}, {{pivot.x * float(screen.width), pivot.y * float(screen.height)}, {scale, scale}}};
}

// With split anchors the reference point lies between them, where the pivot would sit.
Vector2 AnchorReference(const RectTransform& rt, const Rect& p)
{
    Vector2 span{rt.anchorMax.x - rt.anchorMin.x, rt.anchorMax.y - rt.anchorMin.y};
    // For a parent from -100 with width 200, anchors 0.25 and 0.75 and pivot 1 give x = -100 + 200
    // * 0.75 = 50.
    return {p.x + p.width * (rt.anchorMin.x + span.x * rt.pivot.x), p.y + p.height * (rt.anchorMin.y + span.y * rt.pivot.y)};
}

// The frame of `rt` inside its parent's frame.
Frame ChildFrame(const RectTransform& rt, const Frame& parent)
{
    const Rect& p = parent.rect;
    // With anchors together sizeDelta is the size itself; with split anchors it is added to the
    // span between them. A parent 400 wide, anchors 0 and 1 and a sizeDelta of -20 give 380.
    Vector2 size{p.width * (rt.anchorMax.x - rt.anchorMin.x) + rt.sizeDelta.x,
                 p.height * (rt.anchorMax.y - rt.anchorMin.y) + rt.sizeDelta.y};
    Vector2 pivotInParent = AnchorReference(rt, p) + rt.anchoredPosition;
    // The scale goes only into the screen mapping. The rectangle stays unscaled, so children's
    // anchors and layout sums see the size before scaling.
    Vector3 scale = rt.GetSceneObject().localScale;
    Frame frame;
    frame.rect = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    // Local (0, 0) is the pivot, so the origin is the pivot's position sent through the parent's
    // mapping.
    frame.toScreen.origin = parent.toScreen.Apply(pivotInParent);
    frame.toScreen.scale = {parent.toScreen.scale.x * scale.x, parent.toScreen.scale.y * scale.y};
    return frame;
}

// Objects without a RectTransform between UI objects pass their parent's frame through; outside
// any canvas the frame is the screen itself, one unit a pixel.
Frame FrameOf(const SceneObject* object, const Screen& screen)
{
    // Reached above a root object.
    if (!object) return {{0, 0, float(screen.width), float(screen.height)}, {}};
    // Checked before the RectTransform: a nested canvas starts again from the whole screen and
    // ignores its parents' frames and its own anchors.
    if (auto* canvas = object->GetComponent<Canvas>()) return CanvasFrame(*canvas, screen);
    if (auto* rt = object->GetComponent<RectTransform>()) return ChildFrame(*rt, FrameOf(object->GetParent(), screen));
    return FrameOf(object->GetParent(), screen);
}

Frame OwnFrame(const RectTransform& rt) { return FrameOf(&rt.GetSceneObject(), rt.GetWorld().screen); }

} // namespace

Rect RectTransform::GetRect() const { return OwnFrame(*this).rect; }

Rect RectTransform::GetScreenRect() const
{
    // Two opposite corners are enough, because the mapping only scales and shifts.
    Frame frame = OwnFrame(*this);
    Vector2 a = frame.toScreen.Apply({frame.rect.x, frame.rect.y});
    Vector2 b = frame.toScreen.Apply({frame.rect.x + frame.rect.width, frame.rect.y + frame.rect.height});
    // A negative scale mirrors the corners.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

RectTransform::ScreenMapping RectTransform::LocalToScreen() const { return OwnFrame(*this).toScreen; }

RectTransform::ScreenMapping RectTransform::ParentToScreen() const
{
    // A root object's parent is null, which FrameOf answers with the screen.
    return FrameOf(GetSceneObject().GetParent(), GetWorld().screen).toScreen;
}

Vector2 RectTransform::GetAnchorReference() const
{
    return AnchorReference(*this, FrameOf(GetSceneObject().GetParent(), GetWorld().screen).rect);
}

Rect RectTransform::GetRectIn(const Rect& p) const
{
    // The same size formula as in ChildFrame; a change to one must be made in the other, or
    // layouts will place children by sizes they do not have.
    Vector2 size{p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x, p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::GetAnchorReferenceIn(const Rect& parentRect) const { return AnchorReference(*this, parentRect); }

Canvas* RectTransform::GetCanvas() const
{
    // The search starts at this object itself, so a canvas finds its own.
    for (SceneObject* o = &GetSceneObject(); o; o = o->GetParent())
        if (auto* canvas = o->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size)
{
    // Solves the size formula for sizeDelta: for 380 in a parent 400 wide, anchors 0 and 1 need
    // -20, while anchors together need 380. On a canvas object GetRect does not change, since its
    // frame is taken from the screen.
    Rect parent = FrameOf(GetSceneObject().GetParent(), GetWorld().screen).rect;
    if (axis == 0)
        sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
}

} // namespace Platform
