/*
 * Hands the class descriptions of the audio components to a registry, which lets scene files name
 * them.
 */
#include "audio/AudioComponents.h"

#include "audio/BGMusic.h"
#include "audio/ButtonSound.h"
#include "audio/ButtonToggleMusic.h"
#include "audio/ButtonToggleSound.h"
#include "audio/MusicSelector.h"
#include "audio/RandomAudiotrackPlayer.h"

namespace Tovi::Audio {

void RegisterAudioComponents(Platform::ComponentRegistry& registry)
{
    // The list holds pointers because an initializer list cannot hold references; a new audio
    // component needs an entry here.
    for (const Platform::ClassDescription* type :
         {&RandomAudiotrackPlayer::Description(), &SlotDecorator::MusicSelector::Description(), &BGMusic::Description(),
          &ButtonToggleMusic::Description(), &ButtonToggleSound::Description(), &ButtonSound::Description()})
        registry.Add(*type);
}

} // namespace Tovi::Audio
