/*
 * Edits a short line of text one character at a time and draws it with a blinking caret. BtnFocus
 * starts editing, and Update then runs it: loss of focus first, then keys, typed text, the blink
 * and Enter. Typed, pasted and set text all pass through Insert, so the value holds only canonical
 * characters and stays within maxLength. The caret is an index from 0 to the value's size, and
 * whatever shortens the value must pull it back. Show rebuilds the displayed string from this
 * state, so a change stays unseen until it runs.
 */
#include "looks/ShareCodeField.h"

#include <algorithm>
#include <cmath>

#include "looks/ShareCode.h"
#include "platform/app/Clipboard.h"
#include "platform/app/TextInput.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

namespace Tovi::Looks {

using namespace Platform;

const ClassDescription& ShareCodeField::Description()
{
    static const ClassDescription d{ClassBuilder<ShareCodeField, CheckedScriptlet>("ShareCodeField")
                                        .Field("text", &ShareCodeField::text)
                                        .Field("placeholder", &ShareCodeField::placeholder, CanBeNull)
                                        .Field("maxLength", &ShareCodeField::maxLength)
                                        .Field("value", &ShareCodeField::value, RunTime)
                                        .Field("caret", &ShareCodeField::caret, RunTime)
                                        .Field("focused", &ShareCodeField::focused, RunTime)
                                        .Operation("BtnFocus", &ShareCodeField::BtnFocus)
                                        .Operation("Unfocus", &ShareCodeField::Unfocus)};
    return d;
}

void ShareCodeField::OnAwake() { Show(); }

void ShareCodeField::SetMaxLength(int length)
{
    // A negative limit would turn into a huge size_t in the comparisons and limit nothing, so the
    // least is 1.
    maxLength = std::max(1, length);
    if (value.size() > size_t(maxLength)) value.resize(size_t(maxLength));
    // The cut can leave the caret past the end, where Insert would form an invalid iterator: at 9
    // of 10 characters, a cut to 6 moves it to 6.
    caret = std::min(caret, int(value.size()));
    Show();
}

void ShareCodeField::BtnFocus()
{
    // A tap during editing keeps the caret's place, but still starts the keyboard again below.
    if (!focused) caret = int(value.size());
    focused = true;
    blink_ = 0;
    if (TextInput* keyboard = GetWorld().textInput) {
        auto* rect = GetSceneObject().GetComponent<RectTransform>();
        keyboard->Start(rect ? rect->GetScreenRect() : Rect{});
    }
    Show();
}

void ShareCodeField::Unfocus()
{
    // Without this return, disabling an unfocused field would stop a keyboard it had not started.
    if (!focused) return;
    focused = false;
    if (TextInput* keyboard = GetWorld().textInput) keyboard->Stop();
    Show();
}

void ShareCodeField::OnDisable() { Unfocus(); }

void ShareCodeField::SetValue(const std::string& text)
{
    value.clear();
    // Insert writes at the caret, so it must be back at 0 before the text goes in.
    caret = 0;
    (void)Insert(text);
}

bool ShareCodeField::Insert(const std::string& typed)
{
    bool any = false;
    for (char c : typed) {
        char canonical = ShareCode::Canonical(c);
        // Skips one character, not the rest: with a limit of 4 and "7K" in the field, "a-bcd" adds
        // A and B, and then c and d find it full.
        if (!canonical || value.size() >= size_t(maxLength)) continue;
        value.insert(value.begin() + caret, canonical);
        ++caret;
        any = true;
    }
    blink_ = 0;
    Show();
    return any;
}

bool ShareCodeField::PressedElsewhere() const
{
    const Input& input = GetWorld().input;
    std::vector<Vector2> presses;
    if (input.GetMouseButtonDown()) presses.push_back({input.mousePosition.x, input.mousePosition.y});
    for (const Touch& t : input.touches)
        if (t.phase == TouchPhase::Began) presses.push_back(t.position);
    auto* rect = GetSceneObject().GetComponent<RectTransform>();
    Rect area = rect ? rect->GetScreenRect() : Rect{};
    return std::any_of(presses.begin(), presses.end(), [&](Vector2 p) { return !area.Contains(p); });
}

FrameDue ShareCodeField::NextFrameDue() const
{
    if (!focused) return FrameDue::Never();
    // The next multiple of BlinkSeconds: at 0.7 that is 1.0, so a frame is due in 0.3 seconds.
    const double next = (std::floor(double(blink_) / BlinkSeconds) + 1) * BlinkSeconds;
    return FrameDue::AtRealTime(GetWorld().time.realtimeSinceStartup + std::max(0.0, next - double(blink_)));
}

void ShareCodeField::Update()
{
    if (!focused) return;
    // The system put the keyboard away (a phone's back key, Escape on the desktop).
    TextInput* keyboard = GetWorld().textInput;
    if (PressedElsewhere() || (keyboard && !keyboard->IsActive())) {
        Unfocus();
        return;
    }
    const Input& input = GetWorld().input;
    bool changed = false;
    for (int key : input.keysDown) {
        if (key == KeyCode::Backspace && caret > 0) {
            // Stepping back first makes the caret the index of the character to delete: from 3,
            // index 2 goes.
            value.erase(size_t(--caret), 1);
            changed = true;
        } else if (key == KeyCode::LeftArrow && caret > 0) {
            --caret;
            changed = true;
        } else if (key == KeyCode::RightArrow && caret < int(value.size())) {
            ++caret;
            changed = true;
        } else if (key == KeyCode::Paste) {
            Clipboard* clipboard = GetWorld().clipboard;
            if (std::optional<std::string> pasted = clipboard ? clipboard->GetText() : std::nullopt) changed |= Insert(*pasted);
        }
    }
    if (!input.inputString.empty()) changed |= Insert(input.inputString);
    if (changed) blink_ = 0;
    float before = blink_;
    blink_ += float(GetWorld().time.unscaledDeltaTime);
    // Redraws only when a half-second boundary is crossed, as from 0.48 to 0.52, or after an edit.
    if (changed || int(before / BlinkSeconds) != int(blink_ / BlinkSeconds)) Show();
    if (input.GetKeyDown(KeyCode::Return)) {
        // Copied and unfocused before raising, so a handler may set a new value or take the focus
        // again without it being undone here.
        std::string submitted = value;
        Unfocus();
        onSubmit.Raise(submitted);
    }
}

void ShareCodeField::Show()
{
    if (placeholder) placeholder->SetActive(value.empty() && !focused);
    if (!text) return;
    // The caret blinks between a bar and a space of about its width, so the text stays put.
    // Built by appending: GCC warns falsely about an insert into a copy.
    size_t at = std::min(size_t(std::max(caret, 0)), value.size());
    std::string shown = value.substr(0, at);
    if (focused) shown += int(blink_ / BlinkSeconds) % 2 == 0 ? '|' : ' ';
    shown += value.substr(at);
    text->text = shown;
}

} // namespace Tovi::Looks
