/*
 * Keeps the page's input element over the active field and passes typed text to WebInput. Start
 * places it with the values of the latest SetScale, and the page hands back the owner pointer with
 * each text.
 */
#include "platform/backends/web/WebTextInput.h"

#include <emscripten.h>

#include "platform/backends/web/WebInput.h"

extern "C" {
void dressup_web_typing_start(void* owner, float x, float y, float width, float height);
void dressup_web_typing_stop();
EMSCRIPTEN_KEEPALIVE void dressup_web_typed(Platform::WebTextInput* owner, const char* text) { owner->Typed(text); }
}

namespace Platform {

WebTextInput::WebTextInput(WebInput& input) : input_(input) {}

WebTextInput::~WebTextInput()
{
    if (active_) dressup_web_typing_stop();
}

void WebTextInput::SetScale(float pixelsPerCssPixel, float screenHeight)
{
    // Start divides by the scale, so zero or less becomes 1.
    scale_ = pixelsPerCssPixel > 0 ? pixelsPerCssPixel : 1;
    height_ = screenHeight;
}

// With height 1000 and scale 2, a field at y 100, 50 high, has its top at (1000 - 100 - 50) / 2 =
// 425.
void WebTextInput::Start(const Rect& field)
{
    active_ = true;
    // The page counts from the top left in CSS pixels; the game from the bottom left in its own.
    dressup_web_typing_start(this, field.x / scale_, (height_ - field.y - field.height) / scale_, field.width / scale_,
                             field.height / scale_);
}

void WebTextInput::Stop()
{
    if (!active_) return;
    active_ = false;
    dressup_web_typing_stop();
}

void WebTextInput::Typed(const char* text)
{
    if (active_ && text && *text) input_.Take({WebInput::Kind::Text, 0, 0, 0, 0, text});
}

} // namespace Platform
