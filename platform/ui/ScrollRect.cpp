#include "platform/ui/ScrollRect.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

const ClassDescription& ScrollRect::Description()
{
    static const ClassDescription d{
        ClassBuilder<ScrollRect, Component>("ScrollRect")
            .Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport, CanBeNull)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("inertia", &ScrollRect::inertia)
            .Field("decelerationRate", &ScrollRect::decelerationRate, CanBeZero)
            .Field("velocity", &ScrollRect::velocity, NotSerialised | CanBeZero | CanBeNegative)
            .Field("dragging", &ScrollRect::dragging, RunTime)
            .Field("dragStartPointer", &ScrollRect::dragStartPointer, RunTime)
            .Field("dragStartContent", &ScrollRect::dragStartContent, RunTime)
            .Field("previousContent", &ScrollRect::previousContent, RunTime)};
    return d;
}

namespace {

constexpr float Epsilon = 0.01f; // pixels; below this the content counts as at the end

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

} // namespace

RectTransform* ScrollRect::GetViewport() const
{
    return viewport ? viewport.Get() : GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Extents& out) const
{
    RectTransform* c = content.Get();
    RectTransform* v = GetViewport();
    if (!c || !v) return false;
    // Layout runs in creation order too; measuring right after it keeps the ends current.
    if (auto* group = c->GetSceneObject().GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) group->Rebuild();
    out.view = v->GetScreenRect();
    out.content = c->GetScreenRect();
    if (out.content.width < out.view.width) {
        out.content.x -= (out.view.width - out.content.width) * c->pivot.x;
        out.content.width = out.view.width;
    }
    if (out.content.height < out.view.height) {
        out.content.y -= (out.view.height - out.content.height) * c->pivot.y;
        out.content.height = out.view.height;
    }
    return true;
}

float ScrollRect::NormalizedPosition(int axis) const
{
    Extents e;
    if (!Measure(e)) return 0;
    float hidden = Size(e.content, axis) - Size(e.view, axis);
    if (hidden <= Epsilon) return 0;
    return Clamp01((Min(e.view, axis) - Min(e.content, axis)) / hidden);
}

void ScrollRect::SetNormalizedPosition(int axis, float value)
{
    Axis(velocity, axis) = 0;
    Extents e;
    if (!Measure(e)) return;
    float hidden = std::max(0.0f, Size(e.content, axis) - Size(e.view, axis));
    float wantedMin = Min(e.view, axis) - Clamp01(value) * hidden;
    Vector2 move;
    Axis(move, axis) = wantedMin - Min(e.content, axis);
    MoveContentPixels(move);
}

float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
float ScrollRect::VerticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }

void ScrollRect::MoveContentPixels(Vector2 pixels)
{
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 scale = c->ParentToScreen().scale;
    if (scale.x != 0) c->anchoredPosition.x += pixels.x / scale.x;
    if (scale.y != 0) c->anchoredPosition.y += pixels.y / scale.y;
}

void ScrollRect::ClampContent(bool& clampedX, bool& clampedY)
{
    clampedX = clampedY = false;
    Extents e;
    if (!Measure(e)) return;
    Vector2 offset;
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        float viewMin = Min(e.view, axis), viewMax = viewMin + Size(e.view, axis);
        float contentMin = Min(e.content, axis), contentMax = contentMin + Size(e.content, axis);
        if (contentMin > viewMin + Epsilon)
            Axis(offset, axis) = viewMin - contentMin;
        else if (contentMax < viewMax - Epsilon)
            Axis(offset, axis) = viewMax - contentMax;
    }
    clampedX = offset.x != 0;
    clampedY = offset.y != 0;
    MoveContentPixels(offset);
}

void ScrollRect::Update()
{
    if (dragging) return; // the drag places the content itself
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = float(GetWorld().time.unscaledDeltaTime);
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
    if (!inertia) {
        velocity = {};
    } else if (dt > 0 && (velocity.x != 0 || velocity.y != 0)) {
        c->anchoredPosition = c->anchoredPosition + velocity * dt;
        velocity = velocity * std::pow(decelerationRate, dt);
        if (std::abs(velocity.x) < 1) velocity.x = 0;
        if (std::abs(velocity.y) < 1) velocity.y = 0;
    }
    bool clampedX, clampedY;
    ClampContent(clampedX, clampedY);
    if (clampedX) velocity.x = 0;
    if (clampedY) velocity.y = 0;
}

void ScrollRect::OnDisable()
{
    dragging = false;
    velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e)
{
    if (!IsActiveAndEnabled() || !content) return;
    dragging = true;
    velocity = {};
    // From where the drag began, not where the finger went down: no jump by the threshold.
    dragStartPointer = e.position;
    dragStartContent = previousContent = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e)
{
    RectTransform* c = content.Get();
    if (!dragging || !c) return;
    Vector2 scale = c->ParentToScreen().scale;
    Vector2 moved = e.position - dragStartPointer;
    Vector2 position = dragStartContent;
    if (horizontal && scale.x != 0) position.x += moved.x / scale.x;
    if (vertical && scale.y != 0) position.y += moved.y / scale.y;
    c->anchoredPosition = position;
    bool clampedX, clampedY;
    ClampContent(clampedX, clampedY);
    // Smoothed over a few frames, so that one uneven frame does not decide the fling.
    float dt = float(GetWorld().time.unscaledDeltaTime);
    if (dt > 0) {
        Vector2 frameVelocity = (c->anchoredPosition - previousContent) * (1 / dt);
        velocity = velocity + (frameVelocity - velocity) * std::min(1.0f, dt * 10);
    }
    previousContent = c->anchoredPosition;
}

void ScrollRect::OnEndDrag(const PointerEventData&)
{
    if (!dragging) return;
    dragging = false;
    if (!inertia) velocity = {};
}

} // namespace Platform
