/*
 * Sets the event system's drag threshold once, at Start; a later change of the canvas scale is not
 * followed here.
 */
#include "shell/EventSystemDragFix.h"

#include <cmath>

#include "platform/runtime/FieldTraits.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

using namespace Platform;

const ClassDescription& EventSystemDragFix::Description()
{
    static const ClassDescription d{ClassBuilder<EventSystemDragFix, Behaviour>("EventSystemDragFix")
                                        .Requires({&EventSystem::Description()})
                                        .Field("rootCanvas", &EventSystemDragFix::rootCanvas)
                                        .Field("dragThreshold", &EventSystemDragFix::dragThreshold)};
    return d;
}

// A threshold of 5 at scale 2 gives 10 pixels; at scale 1.5 it gives 7.5, which becomes 8, and at
// 0.5 it gives 2.5, which becomes 2.
void EventSystemDragFix::Start()
{
    auto* events = GetComponent<EventSystem>();
    if (!events || !rootCanvas) return;
    // Halves go to the even neighbour.
    events->pixelDragThreshold = int(std::nearbyint(dragThreshold * rootCanvas->ScaleFactor()));
}
