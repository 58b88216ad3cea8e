#pragma once
// Typing on the page: while a field wants text, a transparent <input> lies over it and has the
// focus, so that a phone shows its keyboard and a desktop's keys type; what is typed reaches
// the frame's input as text, and the element is emptied again.

#include "platform/app/TextInput.h"

namespace Platform {

class WebInput;

class WebTextInput : public TextInput {
public:
    explicit WebTextInput(WebInput& input);
    ~WebTextInput() override;
    // Game pixels to CSS pixels, and the screen's height, for placing the element.
    void SetScale(float pixelsPerCssPixel, float screenHeight);

    void Start(const Rect& field) override;
    void Stop() override;
    bool IsActive() const override { return active_; }
    // From the page: text typed into the element.
    void Typed(const char* text);

private:
    WebInput& input_;
    bool active_ = false;
    float scale_ = 1, height_ = 0;
};

} // namespace Platform
