#pragma once
// A sprite (or a plain colour without one) drawn in a UI rectangle. A filled image shows the
// fillAmount part of it, for progress bars and timers.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/graphics/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Platform {

enum class ImageType : int32_t { Simple, Filled };

class Image : public Graphic {
    PLATFORM_COMPONENT(Image)
public:
    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1; // 0 to 1, for Filled
    // "imageType" in scene files: "type" names the component there.
    ImageType type = ImageType::Simple;
    // Draws the sprite at its own shape, as large as fits and centred, instead of stretched
    // over the whole rectangle; pointers still hit the whole rectangle.
    bool preserveAspect = false;

    // Where the sprite goes inside `rect` (a rectangle of this image's on screen).
    Rect DrawnRect(const Rect& rect) const;
};

template <class E>
struct EnumDescription;
template <>
struct EnumDescription<ImageType> {
    static constexpr const char* name = "ImageType";
    static std::span<const std::string_view> Names()
    {
        static constexpr std::string_view names[] = {"Simple", "Filled"};
        return names;
    }
};

} // namespace Platform
