#pragma once
// Finds the graphics of its canvas under a screen point, for the event system. It sits on the
// canvas object; a canvas without one cannot be touched.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/PointerEventData.h"

namespace Platform {

class Graphic;

// One hit. The pointers are good for the frame in which the raycast ran.
struct RaycastResult {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    int sortingOrder = 0; // of the canvas
    int depth = 0;        // hierarchy order under the canvas: higher is drawn later, on top
};

class GraphicRaycaster : public Component {
    PLATFORM_COMPONENT(GraphicRaycaster)
public:
    // Appends the raycast targets on active objects under this canvas whose rectangle holds
    // the point, topmost first. A graphic inside a scroll view's viewport is hit only within
    // the viewport. Nested canvases are left to their own raycasters.
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& results) const;
};

} // namespace Platform
