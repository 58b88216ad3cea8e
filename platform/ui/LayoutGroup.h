#pragma once
// Stacks the active children of a content object in sibling order and sizes the content along
// the stacking axis to fit them, so that a scroll view knows how far it can move. Children
// keep their own sizes; each is placed from the content's top left corner, inside the padding.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/ValueTraits.h"

namespace Platform {

class World;

// Space kept free inside the edges of a rectangle, in UI units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component {
    PLATFORM_COMPONENT(LayoutGroup)
public:
    RectOffset padding;
    float spacing = 0; // between neighbours

    // Places the children now, nested groups first, if anything it depends on changed: which
    // children there are, their order and which are shown, the padding, the spacing and this
    // object's own size. It also runs each frame and whenever a scroll view or the event system
    // measures, so code needs it only to read positions at once.
    void Rebuild();
    // Code that resizes or re-anchors a laid-out child says so; the next Rebuild places them all.
    void SetDirty() { dirty_ = true; }
    // A long pooled list shows only its visible part. The children from sibling `first` on are
    // a pool of equal children, the first `places` of them in use: the content is sized as if
    // all those were shown, and a shown one sits at its own place among them. Only those in
    // [shownBegin, shownEnd) of the places may be shown; placing looks at no other pooled child,
    // so it costs what is shown, whatever the size of the pool. A count of 0 keeps no places.
    void KeepPlaces(size_t first, size_t places, size_t shownBegin, size_t shownEnd);
    // Those of the kept places, from the last placement, that overlap `area` (in the object's
    // own units, as GetRect) along the stacking axis: [begin, end) counted from `first`.
    std::pair<size_t, size_t> KeptPlacesWithin(const Rect& area) const;
    // Every active group of the loaded scenes.
    static void RebuildAll(const World& world);

protected:
    LayoutGroup() = default;
    virtual bool IsVertical() const = 0;
    void Update() override { Rebuild(); }
    // Follows its children and its rectangle, which change in frames that come for a reason.
    FrameDue NextFrameDue() const override { return FrameDue::Never(); }
    void OnEnable() override { dirty_ = true; }

private:
    void Place();
    // What the last placement was made from.
    bool dirty_ = true;
    uint32_t childrenVersion_ = 0;
    RectOffset placedPadding;
    float placedSpacing = 0;
    Rect placedRect;
    size_t keptFirst_ = 0, keptCount_ = 0, shownBegin_ = 0, shownEnd_ = 0;
    float keptStart_ = 0, keptStride_ = 0; // along the axis from the leading edge, last placement
};

// Scene form: {"left": 8, "right": 8, "top": 4, "bottom": 4} (any of them) or [left, right, top, bottom].
template <>
struct FieldTraits<RectOffset> : ValueTraitsBase<RectOffset> {
    static constexpr FieldKind kind = FieldKind::Other;
    static std::string TypeName() { return "RectOffset"; }
    static std::string Load(RectOffset& v, const nlohmann::json& j, LoadContext& context);
    static nlohmann::json Dump(const RectOffset& v, const DumpContext& context);
};

} // namespace Platform
