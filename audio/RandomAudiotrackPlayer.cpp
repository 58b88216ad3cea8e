/*
 * Keeps music going on one audio source through timed switches. Play sets the clip, starts the
 * source and leaves a routine that calls Play(0) after the clip's length; that call may leave the
 * next routine in turn. The music switch cuts in through OnMusicSettingsChanged, and Stop ends
 * both the sound and the waiting routines. No random choice is made.
 */
#include "audio/RandomAudiotrackPlayer.h"

#include "audio/Settings.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace Tovi::Audio {

using namespace Platform;

const ClassDescription& RandomAudiotrackPlayer::Description()
{
    static const ClassDescription d{ClassBuilder<RandomAudiotrackPlayer, CheckedScriptlet>("RandomAudiotrackPlayer")
                                        .Requires({&AudioSource::Description()})
                                        .Requires({&AudioListener::Description()})
                                        .Field("audioSource", &RandomAudiotrackPlayer::audioSource, AutoLink | RunTime)
                                        .Field("tracks", &RandomAudiotrackPlayer::tracks, CanBeEmpty | Private)
                                        .Field("playOnAwake", &RandomAudiotrackPlayer::playOnAwake, Private)
                                        .Field("currentTrack", &RandomAudiotrackPlayer::currentTrack, RunTime)
                                        .Operation("Play", &RandomAudiotrackPlayer::Play)};
    return d;
}

bool RandomAudiotrackPlayer::IsMusicOn() const { return Settings::IsMusicOn(GetWorld().settings); }

void RandomAudiotrackPlayer::OnAwake()
{
    if (playOnAwake && IsMusicOn()) Play(0);
    musicToken = Settings::onMusicSettingChanged(GetWorld()).Subscribe([this](const SettingsStore& store) {
        if (&store == GetWorld().settings) OnMusicSettingsChanged();
    });
}

void RandomAudiotrackPlayer::OnDestroy()
{
    Settings::onMusicSettingChanged(GetWorld()).Unsubscribe(musicToken);
    musicToken = 0;
    StopAllRoutines();
}

void RandomAudiotrackPlayer::Play(int num)
{
    // -1 means Play has not been called yet; it becomes 0 even if the next line returns.
    if (currentTrack == -1) currentTrack = 0;
    if (tracks.empty() || !IsMusicOn()) return;
    // With three tracks, 0 to 2 pass, while -1, 3 or an empty entry is logged. While music is off
    // the line above returns first, so a bad number goes unreported.
    if (num < 0 || size_t(num) >= tracks.size() || !tracks[size_t(num)]) {
        Log::Error("RandomAudiotrackPlayer on object " + GetSceneObject().GetName() + " has no track " + std::to_string(num));
        return;
    }
    // Without its source (reported by the checks at creation) there is nothing to play on.
    if (!audioSource) return;
    if (num == currentTrack && audioSource->IsPlaying()) return;
    currentTrack = num;
    audioSource->clip = tracks[size_t(num)];
    audioSource->Play();
    // Also when the source did not start (disabled): the switch then tries again after the
    // track's length, so the music comes in once the source is enabled.
    // Earlier switches stay pending on purpose: each started track has its own.
    StartRoutine(SwitchToAnotherRandomTrackAfter());
}

void RandomAudiotrackPlayer::SetTracks(Tracklist newTracks)
{
    // currentTrack is kept, so the old track must be silent first: otherwise Play with the same
    // number would return early and the old clip would go on.
    Stop();
    tracks = std::move(newTracks);
}

void RandomAudiotrackPlayer::Stop()
{
    if (audioSource) audioSource->Stop();
    StopAllRoutines();
    Log::Info("Sound Off");
}

FrameRoutine RandomAudiotrackPlayer::SwitchToAnotherRandomTrackAfter()
{
    // Read before the wait, so a later clip does not move this switch. If track 0 lasts 60 s and
    // track 2 starts at 20 s, the first switch still comes at 60 s and returns to track 0.
    double length = audioSource && audioSource->clip ? audioSource->clip->length : 0;
    co_await WaitForSecondsRealtime{length};
    if (IsMusicOn()) Play(0);
}

void RandomAudiotrackPlayer::OnMusicSettingsChanged()
{
    if (IsMusicOn())
        Play(currentTrack == -1 ? 0 : currentTrack);
    else
        Stop();
}

} // namespace Tovi::Audio
