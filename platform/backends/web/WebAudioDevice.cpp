/*
 * Forwards each audio call to the page's JavaScript functions, keeping only the content folder and
 * whether opening succeeded. Volumes are clamped and handles become doubles on the way, and the
 * JavaScript side holds the state of the sources. When opening failed, the calls on a source end
 * here and the two queries answer false.
 */
#include "platform/backends/web/WebAudioDevice.h"

#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioClip.h"

extern "C" {
int dressup_audio_open();
void dressup_audio_close();
char* dressup_audio_state();
// Handles go as doubles: JavaScript numbers hold them exactly up to 2^53.
void dressup_audio_play(double source, const char* file, const char* name, double length, int loop, double volume, int oneShot);
void dressup_audio_stop(double source);
void dressup_audio_pause(double source, int paused);
void dressup_audio_volume(double source, double volume);
void dressup_audio_release(double source);
int dressup_audio_playing(double source);
}

namespace Platform {

namespace {
// Widened before clamping to 0..1: a volume of 1.5 goes out as 1 and -0.2 as 0.
double Clamped(float volume) { return std::clamp(double(volume), 0.0, 1.0); }
} // namespace

WebAudioDevice::WebAudioDevice(std::string contentDir) : contentDir_(std::move(contentDir)), open_(dressup_audio_open() != 0) {}

WebAudioDevice::~WebAudioDevice()
{
    if (open_) dressup_audio_close();
}

std::string WebAudioDevice::ContextState()
{
    char* state = dressup_audio_state();
    std::string copy = state ? state : "";
    // The string's memory passes to the caller, so it is freed once copied; free accepts the null
    // that stands for no state.
    std::free(state);
    return copy;
}

void WebAudioDevice::Play(Handle source, const AudioClip& clip, bool loop, float volume)
{
    if (!open_ || source == 0) return;
    std::string file = contentDir_ + "/" + clip.path;
    dressup_audio_play(double(source), file.c_str(), clip.name.c_str(), clip.length, loop ? 1 : 0, Clamped(volume), 0);
}

void WebAudioDevice::PlayOneShot(Handle source, const AudioClip& clip, float volume)
{
    if (!open_ || source == 0) return;
    std::string file = contentDir_ + "/" + clip.path;
    // A one-shot uses the same call as Play, told apart by the last argument, and it never loops.
    dressup_audio_play(double(source), file.c_str(), clip.name.c_str(), clip.length, 0, Clamped(volume), 1);
}

void WebAudioDevice::Stop(Handle source)
{
    if (open_) dressup_audio_stop(double(source));
}

void WebAudioDevice::SetPaused(Handle source, bool paused)
{
    if (open_) dressup_audio_pause(double(source), paused ? 1 : 0);
}

void WebAudioDevice::SetVolume(Handle source, float volume)
{
    if (open_) dressup_audio_volume(double(source), Clamped(volume));
}

void WebAudioDevice::Release(Handle source)
{
    if (open_) dressup_audio_release(double(source));
}

} // namespace Platform

namespace Platform {

bool WebAudioDevice::IsPlaying(Handle source) const { return open_ && dressup_audio_playing(double(source)) != 0; }

// The answer is 0 for not playing, and 2 when the clip is streamed. IsPlaying takes every value
// but 0, so a streaming source counts as playing too.
bool WebAudioDevice::IsStreaming(Handle source) const { return open_ && dressup_audio_playing(double(source)) == 2; }

} // namespace Platform
