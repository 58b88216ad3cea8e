#include "audio/MusicSelector.h"

#include "audio/RandomAudiotrackPlayer.h"
#include "audio/Settings.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Tovi::SlotDecorator {

using namespace Platform;
using Audio::RandomAudiotrackPlayer;

const ClassDescription& MusicSelector::Description()
{
    static const ClassDescription d{ClassBuilder<MusicSelector, CheckedScriptlet>("MusicSelector")
                                        .Field("musicTracks", &MusicSelector::musicTracks, CanBeEmpty | Private)};
    return d;
}

void MusicSelector::OnAwake()
{
    auto* player = GetWorld().FindObjectOfType<RandomAudiotrackPlayer>();
    if (!player || musicTracks.empty()) return;
    // The player may come later in the scene than we do: link its source now so that it can
    // play; its own creation then finds the track playing and leaves it.
    player->InitCheckedScriptlet();
    player->SetTracks(musicTracks);
    if (Audio::Settings::IsMusicOn(GetWorld().settings)) player->Play(0);
}

} // namespace Tovi::SlotDecorator
