// libFuzzer target: colour markup and the line breaking and best fit of a UI text, on arbitrary
// bytes. The first four bytes give the font size, the smallest size and the box; the rest is
// the text. Breaking loses and adds no character, and a text said to fit is inside its box.
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON && cmake --build build/fuzz --target text_layout_fuzz
//   build/fuzz/tests/fuzz/text_layout_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/graphics/TextLayout.h"

namespace {

// Glyphs of varying widths, as a real font has, with no kerning.
class Font : public Platform::FontMetrics {
public:
    int Width(const std::string& text, int size) override
    {
        int width = 0;
        for (unsigned char c : text) width += (c % 7 + 3) * size / 10;
        return width;
    }
    int Height(int size) override { return size + size / 5; }
    int LineSkip(int size) override { return size + size / 4; }
};

std::string WithoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    Platform::TextFit fit{1 + data[0] % 64, 1 + data[1] % 64, data[2] * 2, data[3]};
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    Font font;
    const std::vector<Platform::TextRun> runs = Platform::ParseColourMarkup(text, {});
    std::string written;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].text.empty() || (i > 0 && runs[i].colour == runs[i - 1].colour)) std::abort();
        written += runs[i].text;
    }
    Platform::TextBlock block = Platform::LayOutText(font, text, {}, fit);
    std::string laidOut;
    for (const Platform::TextLine& line : block.lines)
        for (const Platform::TextPiece& piece : line.pieces) laidOut += piece.text;
    if (WithoutSpaces(laidOut) != WithoutSpaces(written)) std::abort();
    if (!runs.empty() && (block.pixelSize > fit.fontSize || block.pixelSize < std::min(fit.minFontSize, fit.fontSize))) std::abort();
    if (block.fits && ((fit.width > 0 && block.width > fit.width) || (fit.height > 0 && block.height > fit.height))) std::abort();
    return 0;
}
