#pragma once
// Plays a clip, and one-shots over it. The source keeps its own clock in real seconds from
// the clips' lengths, so IsPlaying() and time mean the same with and without a device: a
// clip that is not looped ends after its length, a looped one wraps. Playback starts on the
// frame it is asked for and counts from the next frame's step on.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/runtime/Component.h"

namespace Platform {

class AudioSource : public Component {
    PLATFORM_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1; // 0 to 1
    bool playOnAwake = false;
    bool mute = false;

    // Plays `clip` from its beginning; nothing without a clip or on an inactive source.
    void Play();
    // Ends the clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // The source's own clip; a paused source is not playing.
    bool IsPlaying() const { return playing && !paused; }
    // Seconds into the clip.
    double GetTime() const { return time; }
    // Plays `oneShot` once at volume × volumeScale over what plays, leaving `clip` alone.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    size_t OneShotsPlaying() const { return oneShots.size(); }

protected:
    void OnEnable() override;
    void Update() override;
    // The end of the clip or of a sound playing: the next track starts there.
    FrameDue NextFrameDue() const override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double time = 0;
        uint64_t startFrame = 0;
    };
    bool CanPlay() const;
    AudioDevice* Device() const;
    AudioDevice::Handle Handle() const;
    float OutputVolume() const;

    bool playing = false;
    bool paused = false;
    double time = 0;
    uint64_t startFrame = 0;
    float sentVolume = 0;
    std::vector<Voice> oneShots;
};

} // namespace Platform
