#pragma once
#include <cstdint>

namespace Platform {

// Clock of the frame loop, in seconds. Game time follows the time scale; real time does not.
struct Time {
    double time = 0;
    double deltaTime = 0;
    double realtimeSinceStartup = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    uint64_t frameCount = 0;
};

} // namespace Platform
