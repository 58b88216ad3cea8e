#pragma once
// Keeps what the system's libraries print straight to standard error (ALSA's probing of
// sound cards, the display probing of the windowing libraries) out of the game's log while
// SDL starts a subsystem. SDL reports its failures through SDL_GetError, and we say them
// once in our own words. Used at start-up on the main thread, before other threads run.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace Platform {

class QuietStderr {
public:
    QuietStderr()
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace Platform
