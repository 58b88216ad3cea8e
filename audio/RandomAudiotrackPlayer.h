#pragma once
// The background music: plays its tracks on the audio source beside it while the music
// switch is on. Whenever a started track has had its full length of real time, it goes to
// track 0 (restarting it if it has ended, leaving it if it still plays).

#include <memory>
#include <vector>

#include "framework/CheckedScriptlet.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SettingsStore.h"

namespace Platform {
class AudioSource;
}

namespace Tovi::Audio {

class RandomAudiotrackPlayer : public CheckedScriptlet {
    PLATFORM_COMPONENT(RandomAudiotrackPlayer)
public:
    using Tracklist = std::vector<std::shared_ptr<Platform::AudioClip>>;

    // Starts track `num` unless music is off or that track already plays. An index without a
    // track is reported and ignored.
    void Play(int num);

    const Tracklist& Tracks() const { return tracks; }
    // Stops the music (and its pending switches) before taking the new list.
    void SetTracks(Tracklist newTracks);

    int CurrentTrack() const { return currentTrack; }

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    void Stop();
    Platform::FrameRoutine SwitchToAnotherRandomTrackAfter();
    void OnMusicSettingsChanged();
    bool IsMusicOn() const;

    Platform::Ref<Platform::AudioSource> audioSource;
    Tracklist tracks;
    bool playOnAwake = true;
    int currentTrack = -1;

    Platform::Event<const Platform::SettingsStore&>::Token musicToken = 0;
};

} // namespace Tovi::Audio
