#include "framework/TouchScreen.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Tovi {

using namespace Platform;

const ClassDescription& TouchScreen::Description()
{
    static const ClassDescription d{ClassBuilder<TouchScreen, CheckedScriptlet>("TouchScreen")
                                        .Field("tapTolerancePixels", &TouchScreen::tapTolerancePixels)
                                        .Field("bIsDragging", &TouchScreen::bIsDragging, NotSerialised)
                                        .Field("vTouchStart", &TouchScreen::vTouchStart, RunTime)
                                        .Field("vTouchLastPos", &TouchScreen::vTouchLastPos, RunTime)};
    return d;
}

void TouchScreen::Awake() {}

void TouchScreen::Update() {}

} // namespace Tovi
