#include "audio/AudioComponents.h"

#include "audio/BGMusic.h"
#include "audio/ButtonToggleMusic.h"
#include "audio/MusicSelector.h"
#include "audio/RandomAudiotrackPlayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace Tovi::Audio {

void RegisterAudioComponents(Platform::ComponentRegistry& registry)
{
    for (const Platform::ClassDescription* type :
         {&Platform::AudioSource::Description(), &Platform::AudioListener::Description(),
          &RandomAudiotrackPlayer::Description(), &SlotDecorator::MusicSelector::Description(), &BGMusic::Description(),
          &ButtonToggleMusic::Description()})
        registry.Add(*type);
}

} // namespace Tovi::Audio
