/*
 * Hooks a sound onto the button of the same object when it awakes, and plays it through
 * Sound::Play.
 */
#include "audio/ButtonSound.h"

#include "audio/Sound.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/ui/Button.h"

namespace Tovi::Audio {

using namespace Platform;

const ClassDescription& ButtonSound::Description()
{
    static const ClassDescription d{ClassBuilder<ButtonSound, CheckedScriptlet>("ButtonSound")
                                        .Requires({&Button::Description()})
                                        .Field("audioSource", &ButtonSound::audioSource)
                                        .Field("clip", &ButtonSound::clip)};
    return d;
}

void ButtonSound::OnAwake()
{
    // Source and clip are read at each press, not captured here, so a later change to either field
    // is heard.
    if (auto* button = GetComponent<Button>()) button->AddListener([this] { Sound::Play(audioSource.Get(), clip); });
}

} // namespace Tovi::Audio
