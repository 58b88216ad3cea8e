#pragma once
// One pointer (the first finger or the mouse) as the event system hands it to raycasters and
// scroll views. Positions are screen pixels, origin at the bottom left.

#include "platform/runtime/Math.h"

namespace Platform {

struct PointerEventData {
    static constexpr int MouseId = -1;
    int pointerId = MouseId; // the finger's id, or MouseId
    Vector2 position;
    Vector2 pressPosition; // where it went down
    Vector2 delta;         // since the previous frame
    bool dragging = false;
};

} // namespace Platform
