#pragma once
// Typed text through SDL's text input: on the desktop the window takes text (an input method
// places its candidates by the field); SDL on a phone shows the soft keyboard for the same calls.

#include "platform/app/TextInput.h"

namespace Platform {

class SdlWindow;

class SdlTextInput : public TextInput {
public:
    explicit SdlTextInput(const SdlWindow& window) : window_(window) {}
    void Start(const Rect& field) override;
    void Stop() override;
    bool IsActive() const override;

private:
    const SdlWindow& window_;
};

} // namespace Platform
