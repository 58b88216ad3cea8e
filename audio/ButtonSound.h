#pragma once
// A sound for the button beside it, played through the sound switch on every press. Copies
// of a pooled button bring their own.

#include <memory>

#include "framework/CheckedScriptlet.h"
#include "platform/audio/AudioClip.h"

namespace Platform {
class AudioSource;
}

namespace Tovi::Audio {

class ButtonSound : public CheckedScriptlet {
    PLATFORM_COMPONENT(ButtonSound)
public:
    Platform::Ref<Platform::AudioSource> audioSource;
    std::shared_ptr<Platform::AudioClip> clip;

protected:
    void OnAwake() override;
};

} // namespace Tovi::Audio
