/*
 * Moves a content rectangle inside a viewport and keeps it between its two ends. Measure brings
 * both rectangles into the units of the content's parent, and the normalized positions, the
 * visible part and ClampContent all work from its result. A drag runs through OnBeginDrag, OnDrag
 * and OnEndDrag, placing the content from where the drag began and building up velocity, which
 * Update then spends as a glide. Update leaves the content alone while dragging is set, so only
 * one of the two moves it at a time.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

const ClassDescription& ScrollRect::Description()
{
    // The viewport may be null because GetViewport then falls back on this object's own rectangle;
    // content has no fallback, and Measure fails without it.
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

constexpr float Epsilon = 0.001f; // UI units; closer than this the content counts as at an end

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

} // namespace

RectTransform* ScrollRect::GetViewport() const
{
    return viewport ? viewport.Get() : GetComponent<RectTransform>();
}

// True guarantees that content is set, so callers use it without a test of their own. On false
// `out` is untouched.
bool ScrollRect::Measure(Extents& out) const
{
    RectTransform* c = content.Get();
    RectTransform* v = GetViewport();
    if (!c || !v) return false;
    // Layout runs in creation order too; measuring right after it keeps the ends current.
    if (auto* group = c->GetSceneObject().GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) group->Rebuild();

    // A viewport that is the content's direct parent already has its GetRect in the wanted units.
    if (c->GetSceneObject().GetParent() == &v->GetSceneObject()) {
        Rect view = v->GetRect();
        out.viewMin = {view.x, view.y};
        out.viewSize = {view.width, view.height};
    } else {
        // Any other viewport is brought over through the screen.
        Rect view = v->GetScreenRect();
        RectTransform::ScreenMapping toScreen = c->ParentToScreen();
        if (toScreen.scale.x == 0 || toScreen.scale.y == 0) return false;
        // Inverts screen = origin + local * scale: with origin 100 and scale 2, a view from 300 to
        // 700 pixels becomes 100 to 300. A negative scale swaps the two corners, hence the min and
        // abs.
        Vector2 a{(view.x - toScreen.origin.x) / toScreen.scale.x, (view.y - toScreen.origin.y) / toScreen.scale.y};
        Vector2 b{a.x + view.width / toScreen.scale.x, a.y + view.height / toScreen.scale.y};
        out.viewMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
        out.viewSize = {std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    Rect r = c->GetRect();
    Vector3 scale = c->GetSceneObject().localScale;
    Vector2 reference = c->GetAnchorReference();
    const float low[2] = {r.x, r.y}, size[2] = {r.width, r.height}, s[2] = {scale.x, scale.y}, pivot[2] = {c->pivot.x, c->pivot.y};
    for (int axis = 0; axis < 2; ++axis) {
        // The pivot is 0 in these units, so scaling both edges scales about it; a negative scale
        // swaps them.
        float a = s[axis] * low[axis], b = s[axis] * (low[axis] + size[axis]);
        float base = Axis(reference, axis) + std::min(a, b), extent = std::abs(b - a);
        float view = Axis(out.viewSize, axis);
        if (extent < view) {
            // Content 60 long in a view of 100 with pivot 0.5 has its base lowered by 20 and
            // counts as 100 long. Nothing is then hidden, and both ends fall on one position.
            base -= (view - extent) * pivot[axis];
            extent = view;
        }
        Axis(out.contentBase, axis) = base;
        Axis(out.contentSize, axis) = extent;
    }
    return true;
}

float ScrollRect::NormalizedPosition(int axis) const
{
    Extents e;
    if (!Measure(e)) return 0;
    float hidden = Axis(e.contentSize, axis) - Axis(e.viewSize, axis);
    if (hidden <= Epsilon) return 0;
    // The end's position first: it is often a round number, so small offsets stay exact.
    float atStart = Axis(e.viewMin, axis) - Axis(e.contentBase, axis);
    // Moving towards 1 lowers anchoredPosition: with atStart 200 and 200 hidden, a position of 150
    // gives 0.25.
    return Clamp01((atStart - Axis(content->anchoredPosition, axis)) / hidden);
}

void ScrollRect::SetNormalizedPosition(int axis, float value)
{
    // The velocity is kept: scroll buttons nudge the position and then add to a running glide.
    Extents e;
    if (!Measure(e)) return;
    float hidden = std::max(0.0f, Axis(e.contentSize, axis) - Axis(e.viewSize, axis));
    float atStart = Axis(e.viewMin, axis) - Axis(e.contentBase, axis);
    // Content that fits has nothing hidden, so whatever the value it goes to the place its pivot
    // gives it.
    Axis(content->anchoredPosition, axis) = atStart - Clamp01(value) * hidden;
}

bool ScrollRect::VisibleContentRect(Rect& out) const
{
    Extents e;
    if (!Measure(e)) return false;
    RectTransform* c = content.Get();
    Vector3 scale = c->GetSceneObject().localScale;
    if (scale.x == 0 || scale.y == 0) return false;
    // The content's pivot sits at its reference plus anchoredPosition, in the parent's units.
    Vector2 pivot = c->GetAnchorReference() + c->anchoredPosition;
    // Dividing by the content's own scale gives its GetRect units: at scale 2, 100 parent units of
    // view show 50 of the content.
    Vector2 a{(e.viewMin.x - pivot.x) / scale.x, (e.viewMin.y - pivot.y) / scale.y};
    Vector2 b{(e.viewMin.x + e.viewSize.x - pivot.x) / scale.x, (e.viewMin.y + e.viewSize.y - pivot.y) / scale.y};
    out = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return true;
}

float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
float ScrollRect::VerticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }

void ScrollRect::ClampContent(bool& clampedX, bool& clampedY)
{
    // If Measure fails both stay false, and the callers keep their velocity.
    bool clamped[2] = {false, false};
    Extents e;
    if (Measure(e)) {
        const bool enabled[2] = {horizontal, vertical};
        for (int axis = 0; axis < 2; ++axis) {
            if (!enabled[axis]) continue;
            float& position = Axis(content->anchoredPosition, axis);
            // Despite the names, low is the larger bound, since the content's start shows when it
            // is pushed furthest up or right. A view from -100 to 0 over content 300 long with
            // base -300 gives low 200 and high 0.
            float viewMin = Axis(e.viewMin, axis), base = Axis(e.contentBase, axis);
            // Where anchoredPosition puts the content at its start end and at its far end.
            float low = viewMin - base;
            float high = viewMin + Axis(e.viewSize, axis) - Axis(e.contentSize, axis) - base;
            // Set to the end itself rather than moved by the overshoot: no drift from rounding.
            if (position > low + Epsilon) {
                position = low;
                clamped[axis] = true;
            } else if (position < high - Epsilon) {
                position = high;
                clamped[axis] = true;
            }
        }
    }
    clampedX = clamped[0];
    clampedY = clamped[1];
}

FrameDue ScrollRect::NextFrameDue() const
{
    return !dragging && inertia && (velocity.x != 0 || velocity.y != 0) ? FrameDue::Now() : FrameDue::Never();
}

void ScrollRect::Update()
{
    if (dragging) return; // the drag places the content itself
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = float(GetWorld().time.unscaledDeltaTime);
    // Cleared before the glide, so a switched-off axis neither moves nor keeps NextFrameDue asking
    // for frames.
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
    if (!inertia) {
        velocity = {};
    } else if (dt > 0 && (velocity.x != 0 || velocity.y != 0)) {
        c->anchoredPosition = c->anchoredPosition + velocity * dt;
        // The power makes the decay independent of frame rate: two steps of half a second slow the
        // glide as much as one of a second.
        velocity = velocity * std::pow(decelerationRate, dt);
        // Decay alone would hardly ever reach zero; the cut-off ends the glide and its requests
        // for frames.
        if (std::abs(velocity.x) < 1) velocity.x = 0;
        if (std::abs(velocity.y) < 1) velocity.y = 0;
    }
    // Runs without a glide too, so content that was resized or moved by other code is brought back
    // inside its ends.
    bool clampedX, clampedY;
    ClampContent(clampedX, clampedY);
    if (clampedX) velocity.x = 0;
    if (clampedY) velocity.y = 0;
}

void ScrollRect::OnDisable()
{
    // Later OnDrag and OnEndDrag calls of this drag now do nothing, and no old glide resumes on
    // enabling.
    dragging = false;
    velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e)
{
    // A refused drag leaves dragging false, which makes OnDrag and OnEndDrag return at once.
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
    // Worked out from the start each time, so clamping loses nothing: a pointer 30 pixels past an
    // end must come back those 30 before the content moves.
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
        // At dt 0.02 a fifth of the difference is taken, so 0 moves to 100 when the frame measured
        // 500; from 0.1 on the new value replaces the old.
        velocity = velocity + (frameVelocity - velocity) * std::min(1.0f, dt * 10);
    }
    // Stored after clamping, so pushing against an end measures as no movement and the velocity
    // fades.
    previousContent = c->anchoredPosition;
}

void ScrollRect::OnEndDrag(const PointerEventData&)
{
    if (!dragging) return;
    dragging = false;
    if (!inertia) velocity = {};
}

} // namespace Platform
