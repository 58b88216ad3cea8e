#pragma once
// The field a share code is typed or pasted into. A tap gives it the keyboard; typed letters
// go in at the caret in the code's own form (upper case, I and L as 1, O as 0), spaces and
// dashes are skipped, anything else is refused, and nothing goes past the length limit.
// Backspace, the arrows and the paste shortcut edit; Enter hands the code on (onSubmit).
// A press anywhere else, or the field going out of view, lets the keyboard go; the keyboard
// going away (the back key) lets the field go.

#include <string>

#include "framework/CheckedScriptlet.h"
#include "platform/runtime/Event.h"
#include "platform/ui/Text.h"

namespace Tovi::Looks {

class ShareCodeField : public CheckedScriptlet {
    PLATFORM_COMPONENT(ShareCodeField)
public:
    static constexpr float BlinkSeconds = 0.5f;

    void BtnFocus();
    void Unfocus();
    bool Focused() const { return focused; }
    const std::string& Value() const { return value; }
    // Replaces the text with what of `text` a code can hold; the caret goes to its end.
    void SetValue(const std::string& text);
    // Puts what of `text` fits in at the caret; false when nothing of it could go in.
    bool Insert(const std::string& text);
    int Caret() const { return caret; }
    void SetMaxLength(int length);

    Platform::Event<const std::string&> onSubmit;

protected:
    void OnAwake() override;
    void Update() override;
    // While focused, the caret's next blink.
    Platform::FrameDue NextFrameDue() const override;
    void OnDisable() override;

private:
    bool PressedElsewhere() const;
    void Show();

    Platform::Ref<Platform::Text> text;
    Platform::Ref<Platform::SceneObject> placeholder; // shown while empty and not focused
    int maxLength = 24;

    // Run time; shown in the state dump.
    std::string value;
    int caret = 0;
    bool focused = false;
    float blink_ = 0;
};

} // namespace Tovi::Looks
