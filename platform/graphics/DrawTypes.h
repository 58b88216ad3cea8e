#pragma once
// The plain shapes a frame's drawing is described in, backend-neutral: screen pixels with the
// origin at the top left, as windows and canvases count them.

#include <cstdint>

namespace Platform {

// Whole pixels of a picture or the screen.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ScreenPoint {
    float x = 0, y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// How the lines of a text line up with each other.
enum class LineAlignment : uint8_t { Left, Centre, Right };

} // namespace Platform
