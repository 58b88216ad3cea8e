#pragma once
// Colour variants of an item: on a catalogue template, copied with it to the doll. The art's
// main colours (the first is the fabric's, the others its shades and highlights) are swapped
// for each swatch when the art is drawn; each shade keeps its relation to the main colour. The copy's
// pictures load by name before its first frame, after the colour may have been chosen, so
// each frame it recolours a picture that arrived since.

#include <memory>
#include <vector>

#include "framework/CheckedScriptlet.h"
#include "platform/graphics/Recolour.h"
#include "platform/graphics/Sprite.h"

namespace Platform {
class SpriteRenderer;
}

namespace Tovi::Looks {

class ColourVariants : public CheckedScriptlet {
    PLATFORM_COMPONENT(ColourVariants)
public:
    int SwatchCount() const { return int(swatches.size()); }
    const std::vector<Platform::Colour>& Swatches() const { return swatches; }
    Platform::Colour MainColour() const { return mainColours.empty() ? Platform::Colour::White() : mainColours[0]; }
    // 0: the art's own colours; 1..SwatchCount(): that swatch. Out of range reads as 0.
    int Current() const { return current; }
    void SetColour(int colour);
    // The sprite as it is drawn in a colour (the sprite itself for colour 0).
    std::shared_ptr<Platform::Sprite> Recoloured(const std::shared_ptr<Platform::Sprite>& sprite, int colour) const;
    std::vector<Platform::ColourSwap> Swaps(int colour) const;

protected:
    void Update() override;

private:
    void Apply(bool force);

    std::vector<Platform::Colour> mainColours;
    std::vector<Platform::Colour> swatches;
    int current = 0;
    std::vector<Platform::Ref<Platform::SpriteRenderer>> renderers; // found once: the art never changes shape
    std::vector<std::shared_ptr<Platform::Sprite>> originals;       // per renderer: its picture as loaded
    std::vector<std::shared_ptr<Platform::Sprite>> shown;           // per renderer: what was put on it
};

} // namespace Tovi::Looks
