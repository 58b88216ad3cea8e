/*
 * Breaks coloured text into lines and looks for the largest font size at which they fit the box.
 * LayOutText parses the markup once, then has WrapText break the runs anew for each size, from the
 * largest down, because word widths change with the size.
 */
#include "platform/graphics/TextLayout.h"

#include <algorithm>

namespace Platform {

// A wrapWidth of zero or less breaks at newlines only. The result has at least one line.
std::vector<TextLine> WrapText(FontMetrics& font, const std::vector<TextRun>& runs, int pixelSize, int wrapWidth)
{
    std::vector<TextLine> lines(1);
    // A word keeps the spaces after it, which may hang past the edge.
    auto add = [&](std::string_view word, Rgba8 colour) {
        TextLine* line = &lines.back();
        size_t visible = word.find_last_not_of(' ');
        int wordWidth = font.Width(std::string(word), pixelSize);
        int visibleWidth = visible == std::string_view::npos ? 0 : font.Width(std::string(word.substr(0, visible + 1)), pixelSize);
        // Only the visible part must fit: at width 80 of 100, a word of 20 plus 6 of spaces stays,
        // and the line becomes 106. A word too wide for an empty line stays there uncut.
        if (wrapWidth > 0 && !line->pieces.empty() && line->width + visibleWidth > wrapWidth) {
            lines.emplace_back();
            line = &lines.back();
        }
        if (!line->pieces.empty() && line->pieces.back().colour == colour)
            line->pieces.back().text += word;
        else
            line->pieces.push_back({std::string(word), colour});
        line->width += wordWidth;
    };
    // Each run is cut into words by itself, so a word that changes colour midway can wrap at the
    // change.
    for (const TextRun& run : runs) {
        std::string_view text = run.text;
        size_t start = 0;
        while (start < text.size()) {
            size_t newline = text.find('\n', start);
            size_t stop = std::min(newline, text.size());
            // Words are cut after their trailing spaces.
            size_t wordStart = start;
            // The cut comes at the last of several spaces: "a  b" gives "a  " and "b".
            for (size_t i = start; i < stop; ++i)
                if (text[i] == ' ' && (i + 1 == stop || text[i + 1] != ' ')) {
                    add(text.substr(wordStart, i + 1 - wordStart), run.colour);
                    wordStart = i + 1;
                }
            if (wordStart < stop) add(text.substr(wordStart, stop - wordStart), run.colour);
            if (newline == std::string_view::npos) break;
            // A newline at the very end leaves an empty last line, which counts towards the
            // height.
            lines.emplace_back();
            start = newline + 1;
        }
    }
    // Widths are measured again as the pieces are drawn: kerning across words counts.
    for (TextLine& line : lines) {
        if (line.pieces.empty()) continue;
        std::string& last = line.pieces.back().text;
        size_t keep = last.find_last_not_of(' ');
        last.resize(keep == std::string::npos ? 0 : keep + 1);
        line.width = 0;
        for (const TextPiece& piece : line.pieces) line.width += font.Width(piece.text, pixelSize);
    }
    return lines;
}

TextBlock LayOutText(FontMetrics& font, std::string_view text, Rgba8 base, const TextFit& fit)
{
    const std::vector<TextRun> runs = ParseColourMarkup(text, base);
    const int largest = std::max(fit.fontSize, 1);
    // A minimum above the largest size is lowered to it, so at least one size is tried.
    const int smallest = std::clamp(fit.minFontSize, 1, largest);
    TextBlock block;
    if (runs.empty()) {
        block.pixelSize = largest;
        block.fits = true;
        return block;
    }
    for (int size = largest; size >= smallest; --size) {
        block.pixelSize = size;
        block.lines = WrapText(font, runs, size, fit.width);
        block.width = 0;
        for (const TextLine& line : block.lines) block.width = std::max(block.width, line.width);
        // The first line takes the full height and each further one a skip: height 20, skip 24 and
        // three lines make 68.
        block.height = font.Height(size) + font.LineSkip(size) * int(block.lines.size() - 1);
        block.fits = (fit.width <= 0 || block.width <= fit.width) && (fit.height <= 0 || block.height <= fit.height);
        // If no size fits, the block keeps the smallest one's lines, with `fits` false.
        if (block.fits) break;
    }
    return block;
}

} // namespace Platform
