/*
 * Looks up the scene's music player once, at Start, and asks it for the track in MusicNumber, a
 * field that scene files can set.
 */
#include "audio/BGMusic.h"

#include "audio/RandomAudiotrackPlayer.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

using namespace Platform;

const ClassDescription& BGMusic::Description()
{
    static const ClassDescription d{ClassBuilder<BGMusic, Behaviour>("BGMusic").Field("MusicNumber", &BGMusic::MusicNumber)};
    return d;
}

void BGMusic::Start()
{
    // A scene without a player simply has no music.
    if (auto* player = GetWorld().FindObjectOfType<Tovi::Audio::RandomAudiotrackPlayer>()) player->Play(MusicNumber);
}
