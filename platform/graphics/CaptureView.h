#pragma once
// What a capture takes: the whole screen as it shows, or one camera's view alone, at the
// screen's size, without the UI, the banner or a card drawn over it.

#include "platform/graphics/Camera.h"
#include "platform/runtime/Object.h"

namespace Platform {

struct CaptureView {
    Ref<Camera> camera; // unset: the whole screen
};

} // namespace Platform
