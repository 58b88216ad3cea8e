#pragma once
// Sound effects on an audio source, only while the sound switch of the source's World is on.

#include <memory>
#include <span>

#include "platform/audio/AudioClip.h"

namespace Platform {
class AudioSource;
}

namespace Tovi::Audio {

class Sound {
public:
    Sound() = delete;
    using Clip = std::shared_ptr<Platform::AudioClip>;

    // Once, over whatever the source plays; the source's own clip is left alone.
    static void Play(Platform::AudioSource* audioSource, const Clip& audioClip, float volumeScale = 1.0f);
    // One of the clips, picked with the World's random generator; nothing for an empty list.
    static void PlayRandom(Platform::AudioSource* audioSource, std::span<const Clip> audioClips, float volumeScale = 1.0f);
    // Makes the clip the source's own and loops it.
    static void StartLooping(Platform::AudioSource* audioSource, const Clip& audioClip);
    // Whatever the switch says: a loop started before the sound went off must still end.
    static void StopLooping(Platform::AudioSource* audioSource);
};

} // namespace Tovi::Audio
