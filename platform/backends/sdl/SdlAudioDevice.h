#pragma once
// The desktop's speakers: our own mixer (AudioMixer) on SDL's audio output, Ogg Vorbis decoded
// by libvorbisfile. A source's own long clip (music) is streamed from its file; other clips are
// decoded whole on first use and played on a voice: one for a source's own clip, one per
// one-shot. Nothing of SDL shows through this header.
//
// It starts SDL's audio part itself; destroy it before anything calls SDL_Quit, and clear
// World::audio before destroying it.

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace Platform {

class SdlAudioDevice final : public AudioDevice {
public:
    // Opens the default output (SDL_AUDIODRIVER picks another, "dummy" for tests). Clip paths
    // are relative to `contentDir`. Without an output every call does nothing.
    explicit SdlAudioDevice(std::string contentDir);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool IsOpen() const;
    // Why the output did not open; empty when it did.
    const std::string& Error() const;

    void Play(Handle source, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(Handle source, const AudioClip& clip, float volume) override;
    void Stop(Handle source) override;
    void SetPaused(Handle source, bool paused) override;
    void SetVolume(Handle source, float volume) override;
    void Release(Handle source) override;

    // For a process about to end: destruction silences everything and frees the sounds but
    // leaves the output open, so that quitting does not wait for SDL's mixing thread to sleep
    // out its last buffers (two buffer lengths); the operating system closes it at exit.
    void LeaveOutputToProcessExit();

    // Whether the source's own clip is the one being streamed.
    bool IsStreaming(Handle source) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Platform
