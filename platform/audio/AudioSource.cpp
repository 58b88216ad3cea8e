#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Platform {

namespace {

// The source's clock and the frame loop's real-time clock sum the same frame steps from
// different starts, so they may disagree in the last bits: a clip is over when it is within
// this of its end, or a routine that waits the clip's length could find it still playing.
constexpr double EndTolerance = 1e-6;

// Seconds of `length` after `time` has been advanced past the end.
double Wrap(double time, double length) { return std::fmod(std::max(0.0, time - length), length); }

} // namespace

const ClassDescription& AudioSource::Description()
{
    static const ClassDescription d{ClassBuilder<AudioSource, Component>("AudioSource")
                                        .Field("clip", &AudioSource::clip, CanBeNull)
                                        .Field("loop", &AudioSource::loop)
                                        .Field("volume", &AudioSource::volume)
                                        .Field("playOnAwake", &AudioSource::playOnAwake)
                                        .Field("mute", &AudioSource::mute)
                                        .Field("playing", &AudioSource::playing, RunTime)
                                        .Field("paused", &AudioSource::paused, RunTime)
                                        .Field("time", &AudioSource::time, RunTime)
                                        .Operation("Play", &AudioSource::Play)
                                        .Operation("Stop", &AudioSource::Stop)};
    return d;
}

bool AudioSource::CanPlay() const
{
    // Not IsActiveAndEnabled(): a component earlier on the object may start us before our
    // own creation step has run.
    const SceneObject& object = GetSceneObject();
    return IsEnabled() && object.IsActiveInHierarchy() && !object.IsTemplate();
}

AudioDevice* AudioSource::Device() const { return GetWorld().audio; }

AudioDevice::Handle AudioSource::Handle() const { return (uint64_t(Id().index) << 32) | Id().generation; }

float AudioSource::OutputVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play()
{
    if (!clip || !CanPlay()) return;
    playing = true;
    paused = false;
    time = 0;
    startFrame = GetWorld().time.frameCount;
    sentVolume = OutputVolume();
    if (AudioDevice* device = Device()) device->Play(Handle(), *clip, loop, sentVolume);
}

void AudioSource::Stop()
{
    bool wasSounding = playing || !oneShots.empty();
    playing = false;
    paused = false;
    time = 0;
    oneShots.clear();
    if (AudioDevice* device = Device(); device && wasSounding) device->Stop(Handle());
}

void AudioSource::Pause()
{
    if (!playing || paused) return;
    paused = true;
    if (AudioDevice* device = Device()) device->SetPaused(Handle(), true);
}

void AudioSource::UnPause()
{
    if (!paused) return;
    paused = false;
    if (AudioDevice* device = Device()) device->SetPaused(Handle(), false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale)
{
    if (!oneShot || !CanPlay()) return;
    if (AudioDevice* device = Device())
        device->PlayOneShot(Handle(), *oneShot, std::clamp(OutputVolume() * volumeScale, 0.0f, 1.0f));
    oneShots.push_back({std::move(oneShot), 0, GetWorld().time.frameCount});
}

void AudioSource::OnEnable()
{
    if (playOnAwake) Play();
}

FrameDue AudioSource::NextFrameDue() const
{
    if (paused) return FrameDue::Never();
    const Time& clock = GetWorld().time;
    // Started this frame: counted from the next one.
    if ((playing && clock.frameCount == startFrame) ||
        std::any_of(oneShots.begin(), oneShots.end(), [&](const Voice& v) { return v.startFrame == clock.frameCount; }))
        return FrameDue::Now();
    if (playing && OutputVolume() != sentVolume) return FrameDue::Now();
    double left = std::numeric_limits<double>::infinity();
    // A looping clip wraps without anyone seeing it.
    if (playing && clip && !loop) left = clip->length - EndTolerance - time;
    if (playing && !clip) left = 0;
    for (const Voice& voice : oneShots) left = std::min(left, voice.clip->length - EndTolerance - voice.time);
    if (left == std::numeric_limits<double>::infinity()) return FrameDue::Never();
    return FrameDue::AtRealTime(clock.realtimeSinceStartup + std::max(0.0, left));
}

void AudioSource::Update()
{
    if (paused) return;
    const Time& clock = GetWorld().time;
    if (playing && clock.frameCount != startFrame) {
        if (!clip) {
            Stop();
        } else {
            time += clock.unscaledDeltaTime;
            if (time >= clip->length - EndTolerance) {
                if (loop) {
                    time = Wrap(time, clip->length);
                } else {
                    playing = false;
                    time = 0;
                }
            }
        }
    }
    std::erase_if(oneShots, [&](Voice& voice) {
        if (voice.startFrame == clock.frameCount) return false;
        voice.time += clock.unscaledDeltaTime;
        return voice.time >= voice.clip->length - EndTolerance;
    });
    // Scripts set volume and mute as fields: follow them here.
    if (playing && OutputVolume() != sentVolume) {
        sentVolume = OutputVolume();
        if (AudioDevice* device = Device()) device->SetVolume(Handle(), sentVolume);
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy()
{
    if (AudioDevice* device = Device()) device->Release(Handle());
}

} // namespace Platform
