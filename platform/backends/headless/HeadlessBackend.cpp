/*
 * Runs frames without a window: BeginFrame clears old input before feeding new, and EndFrame
 * counts released textures, then builds a draw list if BuildDrawLists was called.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/backends/headless/HeadlessPictures.h"
#include "platform/graphics/drawing/SceneDrawer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/World.h"

namespace Platform {

struct HeadlessBackend::Drawing {
    // The drawer is constructed from pictures and texts, so both must stay declared before it.
    explicit Drawing(const std::string& contentDir) : pictures(contentDir), drawer(pictures, texts) {}
    HeadlessPictures pictures;
    HeadlessTexts texts;
    SceneDrawer drawer;
    DrawList list;
};

HeadlessBackend::HeadlessBackend() = default;
// Defined here because unique_ptr needs the complete Drawing to destroy it.
HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::BeginFrame(World& world)
{
    world.input.BeginFrame();
    if (feedInput) feedInput(world);
    return true;
}

void HeadlessBackend::EndFrame(World& world)
{
    if (world.resources) releasedTextures += world.resources->TakeUnloadedTextures().size();
    if (drawing_) Draw(world);
}

void HeadlessBackend::BuildDrawLists(const std::string& contentDir) { drawing_ = std::make_unique<Drawing>(contentDir); }

void HeadlessBackend::ShowOverlay(Overlay& overlay)
{
    // Showing an overlay twice adds it once. The pointer isn't owned, so the overlay must outlive
    // later draws.
    if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end()) overlays_.push_back(&overlay);
}

const DrawList& HeadlessBackend::LastFrame() const
{
    static const DrawList none;
    return drawing_ ? drawing_->list : none;
}

const DrawList& HeadlessBackend::Draw(const World& world)
{
    if (!drawing_) return LastFrame();
    // Reuses the list LastFrame returns, so references held from earlier see the new content.
    // Overlays come second to lie over the scene.
    drawing_->drawer.Build(world, drawing_->list);
    drawing_->drawer.AddOverlays(world, overlays_, drawing_->list);
    return drawing_->list;
}

} // namespace Platform
