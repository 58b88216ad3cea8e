/*
 * Stacks children along one axis and resizes their parent to the total. Rebuild compares the
 * present inputs with those recorded at the last placement and calls Place only on a difference.
 * Place walks the children twice, first to sum sizes and then, with the new size known, to write
 * each anchoredPosition. A pooled tail declared through KeepPlaces is computed from one child's
 * size, and KeptPlacesWithin answers from the start and stride that the last Place stored.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

const ClassDescription& LayoutGroup::Description()
{
    // Negative spacing is allowed and makes neighbours overlap.
    static const ClassDescription d{ClassBuilder<LayoutGroup, Component>("LayoutGroup")
                                        .Requires({&RectTransform::Description()})
                                        .Field("padding", &LayoutGroup::padding)
                                        .Field("spacing", &LayoutGroup::spacing, CanBeZero | CanBeNegative)};
    return d;
}

void LayoutGroup::Rebuild()
{
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    SceneObject& object = GetSceneObject();
    Rect rect = self->GetRect();
    // A child's own size is not among these inputs, which is why resizing one needs SetDirty.
    if (!dirty_ && childrenVersion_ == object.ChildrenVersion() && placedPadding == padding &&
        placedSpacing == spacing && placedRect == rect)
        return;
    // Cleared before placing: a nested group that changes size during Place marks this one dirty
    // again, and that mark must survive until the next Rebuild.
    dirty_ = false;
    childrenVersion_ = object.ChildrenVersion();
    placedPadding = padding;
    placedSpacing = spacing;
    Place();
    // Children anchored to this object's edges follow its new size: placed once more.
    if (!(self->GetRect() == rect)) Place();
    // Recorded after placing, since Place changes the size itself; the rectangle from before would
    // look like a change next time.
    placedRect = self->GetRect();
}

void LayoutGroup::KeepPlaces(size_t first, size_t places, size_t shownBegin, size_t shownEnd)
{
    // Without places `first` means nothing, so it is normalised and such calls compare equal
    // below.
    if (places == 0) first = 0;
    // The end is limited before the beginning, giving begin <= end <= places. With 10 places, [8,
    // 14) becomes [8, 10) and [12, 14) becomes the empty [10, 10).
    shownEnd = std::min(shownEnd, places);
    shownBegin = std::min(shownBegin, shownEnd);
    // Repeating the same range costs no new placement, so a caller may do it every frame.
    if (first == keptFirst_ && places == keptCount_ && shownBegin == shownBegin_ && shownEnd == shownEnd_) return;
    keptFirst_ = first;
    keptCount_ = places;
    shownBegin_ = shownBegin;
    shownEnd_ = shownEnd;
    dirty_ = true;
}

std::pair<size_t, size_t> LayoutGroup::KeptPlacesWithin(const Rect& area) const
{
    // Without a usable stride no place can be ruled out, so the whole range is returned.
    auto* self = GetComponent<RectTransform>();
    if (!self || keptCount_ == 0 || !(keptStride_ > 0)) return {0, keptCount_};
    // From the leading edge: the left one, or the top one of a vertical group.
    const Rect own = self->GetRect();
    const bool vertical = IsVertical();
    // Vertical distances run down from the top edge: with the own top at 300 and an area from 50
    // to 250, `from` is 50 and `to` is 250.
    float from = vertical ? own.y + own.height - (area.y + area.height) : area.x - own.x;
    float to = from + (vertical ? area.height : area.width);
    auto place = [&](float at) { return std::clamp((at - keptStart_) / keptStride_, 0.0f, float(keptCount_)); };
    // Rounding outwards keeps partly covered places. With a start of 10 and a stride of 50,
    // distances 50 to 250 give 0.8 and 4.8, so [0, 5). An area wholly before the pool gives an
    // empty range at 0.
    return {size_t(std::floor(place(from))), size_t(std::ceil(place(to)))};
}

void LayoutGroup::Place()
{
    // Two walks over the children rather than lists of them.
    auto* self = GetComponent<RectTransform>();
    SceneObject& object = GetSceneObject();
    const bool vertical = IsVertical();
    const Rect before = self->GetRect();
    // The pool from keptFirst_ on: only its shown range is looked at, each child at its place.
    const bool pooled = keptCount_ > 0 && keptFirst_ < object.ChildCount();
    const size_t plain = pooled ? keptFirst_ : object.ChildCount();
    // The range may reach past the children that exist, so both ends stop at the child count.
    const size_t poolBegin = pooled ? std::min(keptFirst_ + shownBegin_, object.ChildCount()) : plain;
    const size_t poolEnd = pooled ? std::min(keptFirst_ + shownEnd_, object.ChildCount()) : plain;
    auto laidOut = [&](size_t i) -> RectTransform* {
        SceneObject& child = *object.GetChild(i);
        return child.IsActiveInHierarchy() ? child.GetComponent<RectTransform>() : nullptr;
    };
    auto forEachLookedAt = [&](auto visit) {
        for (size_t i = 0; i < plain; ++i) visit(i);
        for (size_t i = poolBegin; i < poolEnd; ++i) visit(i);
    };
    float keptSize = 0;
    if (pooled)
        if (auto* first = object.GetChild(keptFirst_)->GetComponent<RectTransform>()) {
            // The first pooled child stands for the size of all of them, even while it is
            // inactive.
            Rect r = first->GetRectIn(before);
            keptSize = vertical ? r.height : r.width;
        }
    const size_t kept = pooled ? keptCount_ : 0;
    float total = vertical ? padding.top + padding.bottom : padding.left + padding.right;
    // Every place in use counts here, shown or not, so the content's length does not change as the
    // shown range moves.
    total += keptSize * float(kept);
    size_t count = kept;
    forEachLookedAt([&](size_t i) {
        RectTransform* rt = laidOut(i);
        if (!rt) return;
        // A nested group's size feeds this one.
        if (auto* nested = rt->GetComponent<LayoutGroup>(); nested && nested->IsActiveAndEnabled()) nested->Rebuild();
        // Pooled children are already in the total; this walk visits them only to rebuild nested
        // groups.
        if (i >= plain) return;
        Rect r = rt->GetRectIn(before);
        total += vertical ? r.height : r.width;
        ++count;
    });
    // Gaps lie only between neighbours. With padding 10 and 10, 100 places of 40 and spacing 5,
    // the total is 20 + 4000 + 495 = 4515.
    if (count > 0) total += spacing * float(count - 1);
    self->SetSizeWithCurrentAnchors(vertical ? 1 : 0, total);
    // Grown or shrunk inside another group: that one places its children again.
    if (SceneObject* parent = object.GetParent(); parent && !(self->GetRect() == before))
        if (auto* outer = parent->GetComponent<LayoutGroup>()) outer->dirty_ = true;

    // Positions from the content's top left corner, y growing downwards; the pool after the
    // plain children.
    const Rect area = self->GetRect();
    float cursor = vertical ? padding.top : padding.left;
    keptStride_ = keptSize + spacing;
    forEachLookedAt([&](size_t i) {
        // By now the cursor has passed all plain children, so it is where the pool's first place
        // begins, even if the first shown one is further on. Taken before the check for inactive
        // children, so that one of those cannot leave an old start behind.
        if (i == poolBegin) keptStart_ = cursor;
        RectTransform* rt = laidOut(i);
        if (!rt) return;
        Rect r = rt->GetRectIn(area);
        // A pooled child's place follows from its index alone: with a start of 10 and a stride of
        // 45, the one at index 3 sits at 145.
        float at = i >= plain ? keptStart_ + keptStride_ * float(i - keptFirst_) : cursor;
        float left = vertical ? padding.left : at;
        float top = vertical ? at : padding.top;
        if (i < plain) cursor += (vertical ? r.height : r.width) + spacing;
        // Turns the offset of the child's top left corner into its pivot's position, with y
        // growing upwards. For a top edge at 0, an offset of 10, height 40 and pivot 0.5, y is -10
        // - 20 = -30.
        Vector2 pivotAt{area.x + left + rt->pivot.x * r.width, area.y + area.height - top - (1 - rt->pivot.y) * r.height};
        // Subtracting the anchor reference makes the result independent of the child's anchors.
        rt->anchoredPosition = pivotAt - rt->GetAnchorReferenceIn(area);
    });
    // With no pooled child visited, the start was not set in the walk; the cursor after the plain
    // children is the same point.
    if (poolBegin == poolEnd || !pooled) keptStart_ = cursor;
}

void LayoutGroup::RebuildAll(const World& world)
{
    // A nested group can be reached from its outer group's Place as well as from this walk;
    // Rebuild's comparison keeps the repeat cheap.
    world.ForEachSceneObject([](SceneObject& o) {
        if (o.IsActiveInHierarchy())
            for (const auto& c : o.Components())
                if (c->Class().IsA(LayoutGroup::Description()) && c->IsActiveAndEnabled()) static_cast<LayoutGroup&>(*c).Rebuild();
        return true;
    });
}

std::string FieldTraits<RectOffset>::Load(RectOffset& v, const Json& j, LoadContext&)
{
    const char* what = "padding: {\"left\", \"right\", \"top\", \"bottom\"} or [left, right, top, bottom]";
    // Sides not named in the object form become 0 rather than keeping their former value. `v` is
    // assigned only at the end, so an error leaves it untouched.
    float sides[4] = {0, 0, 0, 0};
    if (j.is_array()) {
        if (std::string error = LoadFloats(sides, 4, j, what); !error.empty()) return error;
    } else if (j.is_object()) {
        static constexpr const char* names[4] = {"left", "right", "top", "bottom"};
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            const Json& value = item.value();
            // The index found here also selects the side, so `names` must keep the order of
            // `sides` and of RectOffset's members.
            auto at = std::find_if(std::begin(names), std::end(names), [&](const char* n) { return key == n; });
            if (at == std::end(names)) return "unknown key \"" + key + "\" (expected left, right, top, bottom)";
            std::optional<float> side = JsonFloat(value);
            if (!side) return "\"" + key + "\": " + Detail::Expected("a number", value);
            sides[at - std::begin(names)] = *side;
        }
    } else {
        return Detail::Expected(what, j);
    }
    v = {sides[0], sides[1], sides[2], sides[3]};
    return "";
}

Json FieldTraits<RectOffset>::Dump(const RectOffset& v, const DumpContext&)
{
    // Written in the object form whatever form was loaded; these keys must match the names that
    // Load accepts.
    return {{"left", v.left}, {"right", v.right}, {"top", v.top}, {"bottom", v.bottom}};
}

} // namespace Platform
