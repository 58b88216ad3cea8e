#include "looks/ColourVariants.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/World.h"

namespace Tovi::Looks {

using namespace Platform;

namespace {

uint32_t Rgb(Colour c)
{
    // A shade scaled past 1 is cut off here: 1.2 packs as 255 and cannot spill into the
    // neighbouring channel. 0.5 becomes 128.
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The k of shade = k * main + t, fitted over the three channels. A grey main colour tells
// nothing about t: there the shade is k times the main colour.
float ShadeSlope(Colour shade, Colour main)
{
    float mainMean = (main.r + main.g + main.b) / 3, shadeMean = (shade.r + shade.g + shade.b) / 3;
    float dr = main.r - mainMean, dg = main.g - mainMean, db = main.b - mainMean;
    float spread = dr * dr + dg * dg + db * db;
    if (spread < 1e-4f) return mainMean > 0.01f ? shadeMean / mainMean : 1;
    return (dr * (shade.r - shadeMean) + dg * (shade.g - shadeMean) + db * (shade.b - shadeMean)) / spread;
}

void Renderers(SceneObject& object, std::vector<SpriteRenderer*>& out)
{
    for (SpriteRenderer* r : object.GetComponents<SpriteRenderer>()) out.push_back(r);
    for (size_t i = 0; i < object.ChildCount(); ++i) Renderers(*object.GetChild(i), out);
}

} // namespace

const ClassDescription& ColourVariants::Description()
{
    static const ClassDescription d{ClassBuilder<ColourVariants, CheckedScriptlet>("ColourVariants")
                                        .Field("mainColours", &ColourVariants::mainColours)
                                        .Field("swatches", &ColourVariants::swatches)
                                        .Field("current", &ColourVariants::current, RunTime)
                                        .Field("renderers", &ColourVariants::renderers, RunTime | CanHaveNullElements)
                                        .Field("originals", &ColourVariants::originals, RunTime | CanHaveNullElements)
                                        .Field("shown", &ColourVariants::shown, RunTime | CanHaveNullElements)};
    return d;
}

std::vector<ColourSwap> ColourVariants::Swaps(int colour) const
{
    std::vector<ColourSwap> swaps;
    if (colour < 1 || colour > SwatchCount() || mainColours.empty()) return swaps;
    Colour swatch = swatches[size_t(colour - 1)];
    Colour main = mainColours[0];
    for (const Colour& c : mainColours) {
        // A shade moves with the main colour by its own slope: an outline at 0.7 of the main
        // colour stays at 0.7 of the swatch, a highlight halfway to white stays halfway. A
        // steeper slope (deeper layers under a pale fabric) would turn garish on a strong swatch.
        float k = std::min(ShadeSlope(c, main), 1.25f);
        Colour to{Clamp01(c.r + k * (swatch.r - main.r)), Clamp01(c.g + k * (swatch.g - main.g)),
                  Clamp01(c.b + k * (swatch.b - main.b)), 1};
        swaps.push_back({Rgb(c), Rgb(to)});
    }
    return swaps;
}

std::shared_ptr<Sprite> ColourVariants::Recoloured(const std::shared_ptr<Sprite>& sprite, int colour) const
{
    std::vector<ColourSwap> swaps = Swaps(colour);
    if (!sprite || swaps.empty()) return sprite;
    auto copy = std::make_shared<Sprite>(*sprite);
    copy->texture = RecolouredTexturePath(sprite->texture, swaps);
    copy->name = sprite->name + "#" + std::to_string(colour);
    return copy;
}

void ColourVariants::SetColour(int colour)
{
    current = colour < 0 || colour > SwatchCount() ? 0 : colour;
    Apply(true);
}

void ColourVariants::Update() { Apply(false); }

void ColourVariants::Apply(bool force)
{
    if (renderers.empty()) {
        std::vector<SpriteRenderer*> found;
        Renderers(GetSceneObject(), found);
        for (SpriteRenderer* r : found) renderers.emplace_back(r);
        originals.assign(renderers.size(), nullptr);
        shown.assign(renderers.size(), nullptr);
    }
    for (size_t i = 0; i < renderers.size(); ++i) {
        SpriteRenderer* r = renderers[i].Get();
        if (!r) continue;
        // A picture put there by someone else (the loader) is the new original.
        if (r->sprite != shown[i]) originals[i] = r->sprite;
        else if (!force) continue;
        // With `current` at 0 this puts the original itself back. `shown` then equals what the
        // renderer holds, so the next frame finds nothing to do.
        shown[i] = Recoloured(originals[i], current);
        r->sprite = shown[i];
    }
}

} // namespace Tovi::Looks
