#pragma once
// Music and sounds through WebAudio (libaudio.js). Sounds are decoded by the browser
// (decodeAudioData: Ogg in Chromium and Firefox) on first use and kept; a source's own clip
// of 4 s or more (music) streams through an <audio> element into the same context, as the
// desktop streams it. A source plays its own clip and its one-shots through gains of its own. Browsers start the audio context
// suspended until the player taps: what plays before then starts from its beginning at the
// first tap. A hidden page is silent until it shows again.

#include <string>

#include "platform/audio/AudioDevice.h"

namespace Platform {

class WebAudioDevice final : public AudioDevice {
public:
    // Clip paths are relative to `contentDir`: a folder of the page's file system, else an
    // address relative to the page.
    explicit WebAudioDevice(std::string contentDir);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    // Whether the browser has WebAudio at all; without it every call does nothing.
    bool IsOpen() const { return open_; }
    // "running" once the player has tapped, "suspended" before, "" without WebAudio.
    static std::string ContextState();

    void Play(Handle source, const AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(Handle source, const AudioClip& clip, float volume) override;
    void Stop(Handle source) override;
    void SetPaused(Handle source, bool paused) override;
    void SetVolume(Handle source, float volume) override;
    void Release(Handle source) override;

    // Whether the source's own clip is heard now (the context runs and it plays), and
    // whether it is streamed.
    bool IsPlaying(Handle source) const;
    bool IsStreaming(Handle source) const;

private:
    std::string contentDir_;
    bool open_ = false;
};

} // namespace Platform
