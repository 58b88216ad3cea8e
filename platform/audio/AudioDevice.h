#pragma once
// Where audio sources send their sound. A backend with speakers owns one and sets
// World::audio; headless runs have none, and the sources keep time on their own either way.
// Called on the frame thread only.

#include <cstdint>

namespace Platform {

struct AudioClip;

class AudioDevice {
public:
    // One per source, never reused within a run.
    using Handle = uint64_t;

    virtual ~AudioDevice() = default;
    // Replaces what the source plays with `clip` from its beginning; its one-shots play on.
    virtual void Play(Handle source, const AudioClip& clip, bool loop, float volume) = 0;
    // Plays `clip` once over whatever the source plays.
    virtual void PlayOneShot(Handle source, const AudioClip& clip, float volume) = 0;
    // Silences the source's clip and its one-shots.
    virtual void Stop(Handle source) = 0;
    virtual void SetPaused(Handle source, bool paused) = 0;
    // Volume of the source's own clip, 0 to 1.
    virtual void SetVolume(Handle source, float volume) = 0;
    // The source is gone: silence it and forget it.
    virtual void Release(Handle source) = 0;
};

} // namespace Platform
