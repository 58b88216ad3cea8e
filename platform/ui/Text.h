#pragma once
// A label in a UI rectangle. Texts do not catch pointers unless asked, so that a caption on a
// button lets the tap through to the button.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/graphics/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace Platform {

enum class TextAlignment : int32_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
    PLATFORM_COMPONENT(Text)
public:
    Text();
    std::string text;
    int fontSize = 28; // canvas units
    TextAlignment alignment = TextAlignment::UpperLeft;
    // Best fit: a text too long for its rectangle at `fontSize` is drawn at the largest size
    // down to `minFontSize` at which it fits, so that a longer language keeps inside its box.
    bool bestFit = false;
    int minFontSize = 12; // canvas units

    // The sizes and the box in screen pixels that the text is laid out in (LayOutText).
    TextFit ScreenFit() const;
};

template <class E>
struct EnumDescription;
template <>
struct EnumDescription<TextAlignment> {
    static constexpr const char* name = "TextAlignment";
    static std::span<const std::string_view> Names()
    {
        static constexpr std::string_view names[] = {"UpperLeft",  "UpperCenter", "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter", "LowerRight"};
        return names;
    }
};

} // namespace Platform
