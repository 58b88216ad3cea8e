#pragma once
// The backend without a window: a fixed step (the World's framesPerSecond) for game and real
// time alike, so every run is the same; input comes from whoever feeds it (tests, replays).
// Asked to, it builds each frame's draw list as a window would, without drawing it, so that
// tests can check what is drawn.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"

namespace Platform {

class DrawList;
class Overlay;

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // Called before each frame, after the previous frame's one-frame input is cleared.
    std::function<void(World&)> feedInput;

    // Textures freed so far: what a window would have given back, for the same bookkeeping.
    size_t releasedTextures = 0;

    bool BeginFrame(World& world) override;
    void EndFrame(World& world) override;
    bool UsesFixedStep() const override { return true; }

    // From now on each frame's draw list is built, its pictures' sizes read from the files in
    // `contentDir`. Off by default: runs that never look at it pay nothing for it.
    void BuildDrawLists(const std::string& contentDir);
    // Drawn over the game like a window draws it; nobody presses its buttons.
    void ShowOverlay(Overlay& overlay);
    // The last frame's draw list (empty until one is built).
    const DrawList& LastFrame() const;
    // The World as it is now, drawn into a fresh list.
    const DrawList& Draw(const World& world);

private:
    struct Drawing;
    std::unique_ptr<Drawing> drawing_;
    std::vector<Overlay*> overlays_;
};

} // namespace Platform
