#pragma once
// Input state of one frame, filled by the backend before the frame's updates.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/Math.h"

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position; // screen pixels, origin at the bottom left
    TouchPhase phase = TouchPhase::Began;
};

namespace KeyCode {
constexpr int Escape = 27; // the back key on phones
constexpr int P = 'p';
constexpr int DownArrow = 274;
// For text fields: typed characters themselves arrive in Input::inputString.
constexpr int Backspace = 8;
constexpr int Return = 13;
constexpr int RightArrow = 275;
constexpr int LeftArrow = 276;
constexpr int Paste = 0x10076; // the paste shortcut (Ctrl+V, or Cmd+V on a Mac)
} // namespace KeyCode

class Input {
public:
    // Touches in the order the fingers went down.
    std::vector<Touch> touches;
    Vector3 mousePosition;
    bool mouseButtonDown = false; // went down this frame
    bool mouseButtonHeld = false;
    bool mouseButtonUp = false;   // went up this frame
    std::vector<int> keysDown;    // went down this frame
    std::string inputString;      // text typed this frame, UTF-8

    size_t TouchCount() const { return touches.size(); }
    const Touch& GetTouch(size_t index) const { return touches[index]; }
    bool GetKeyDown(int key) const { return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end(); }
    bool GetMouseButtonDown() const { return mouseButtonDown; }
    bool GetMouseButton() const { return mouseButtonHeld; }
    bool GetMouseButtonUp() const { return mouseButtonUp; }

    // Clears what lasts one frame; the backend calls it before adding the next frame's events.
    void BeginFrame()
    {
        keysDown.clear();
        inputString.clear();
        mouseButtonDown = mouseButtonUp = false;
        std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
        for (Touch& t : touches) t.phase = TouchPhase::Stationary;
    }
};

} // namespace Platform
