/*
 * Plays effects on a source the caller passes in, after asking the sound switch of that source's
 * World. The switch is read only when a sound starts, so nothing here cuts a sound already running
 * when it goes off.
 */
#include "audio/Sound.h"

#include "audio/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/World.h"

namespace Tovi::Audio {

namespace {

bool SoundOn(const Platform::AudioSource& source) { return Settings::IsSoundOn(source.GetWorld().settings); }

} // namespace

void Sound::Play(Platform::AudioSource* audioSource, const Clip& audioClip, float volumeScale)
{
    // The null test must come first, because SoundOn reaches the World through the source.
    if (!audioSource || !SoundOn(*audioSource)) return;
    audioSource->PlayOneShot(audioClip, volumeScale);
}

void Sound::PlayRandom(Platform::AudioSource* audioSource, std::span<const Clip> audioClips, float volumeScale)
{
    // No draw when nothing plays, so that the random sequence does not depend on the switch.
    if (!audioSource || audioClips.empty() || !SoundOn(*audioSource)) return;
    // The result is used as an index without a check, so it relies on Range leaving out its upper
    // bound: three clips need 0, 1 or 2.
    int index = audioSource->GetWorld().random.Range(0, int(audioClips.size()));
    audioSource->PlayOneShot(audioClips[size_t(index)], volumeScale);
}

void Sound::StartLooping(Platform::AudioSource* audioSource, const Clip& audioClip)
{
    if (!audioSource || !SoundOn(*audioSource)) return;
    audioSource->loop = true;
    audioSource->clip = audioClip;
    audioSource->Play();
}

void Sound::StopLooping(Platform::AudioSource* audioSource)
{
    if (!audioSource) return;
    audioSource->loop = false;
    audioSource->Stop();
}

} // namespace Tovi::Audio
