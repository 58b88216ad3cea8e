#pragma once
// The backend without a window: a fixed step (the World's framesPerSecond) for game and real
// time alike, so every run is the same; input comes from whoever feeds it (tests, replays).

#include <cstddef>
#include <functional>

#include "platform/app/Backend.h"

namespace Platform {

class HeadlessBackend : public Backend {
public:
    // Called before each frame, after the previous frame's one-frame input is cleared.
    std::function<void(World&)> feedInput;

    // Textures freed so far: what a window would have given back, for the same bookkeeping.
    size_t releasedTextures = 0;

    bool BeginFrame(World& world) override;
    void EndFrame(World& world) override;
    bool UsesFixedStep() const override { return true; }
};

} // namespace Platform
