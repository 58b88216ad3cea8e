#pragma once
// How a UI text is broken into lines and, with best fit, how far it shrinks to fit its box.
// Backend-neutral: a backend only says how wide its font draws a string, so that the window,
// the tests and later the browser lay texts out alike.

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/TextMarkup.h"

namespace Platform {

// A font's sizes as a backend draws it, in whole pixels.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // The advance of `text` on one line (no markup, no line breaks); 0 without a font.
    virtual int Width(const std::string& text, int pixelSize) = 0;
    // One line, from the top of the tallest glyph to the bottom of the lowest.
    virtual int Height(int pixelSize) = 0;
    // From the top of one line to the top of the next.
    virtual int LineSkip(int pixelSize) = 0;
};

// What a text asks for, in screen pixels: sizes from `fontSize` down to `minFontSize` are
// tried until the lines fit `width` x `height`. A height of 0 only wraps at the width.
struct TextFit {
    int fontSize = 0;
    int minFontSize = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TextFit&, const TextFit&) = default;
};

struct TextPiece {
    std::string text;
    Rgba8 colour;
};
struct TextLine {
    std::vector<TextPiece> pieces;
    int width = 0;
};
struct TextBlock {
    int pixelSize = 0;
    std::vector<TextLine> lines;
    int width = 0, height = 0;
    bool fits = false; // inside the box; at the smallest size a text is laid out all the same
};

// Greedy wrapping at spaces to `wrapWidth` (0: no wrapping); "\n" breaks a line; a word longer
// than the width stays whole and overflows. Trailing spaces do not count.
std::vector<TextLine> WrapText(FontMetrics& font, const std::vector<TextRun>& runs, int pixelSize, int wrapWidth);

// The text's colour markup over `base`, laid out at the largest size that fits.
TextBlock LayOutText(FontMetrics& font, std::string_view text, Rgba8 base, const TextFit& fit);

} // namespace Platform
