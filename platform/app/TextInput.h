#pragma once
// Typing text: a field that has the player's attention asks for typed text, and the typed
// characters arrive in the frame's Input (Input::inputString, with Backspace, Return and the
// arrows as keys). On a phone this is the soft keyboard; on the desktop the window's text input.

#include "platform/runtime/Math.h"

namespace Platform {

class TextInput {
public:
    virtual ~TextInput() = default;
    // Typed text is wanted from now on. `field` is where the field lies on the screen (pixels
    // from the bottom left), which a soft keyboard leaves in view.
    virtual void Start(const Rect& field) = 0;
    // No more typed text: a soft keyboard goes away.
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

} // namespace Platform
