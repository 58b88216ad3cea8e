/*
 * Shows the stored sound switch as an icon and flips it on a press. ToggleSound does not touch the
 * image: SetSoundOn raises the change event, and the subscription made in OnAwake calls
 * UpdateIcon. That subscription lasts until OnDestroy.
 */
#include "audio/ButtonToggleSound.h"

#include "audio/Settings.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"

namespace Tovi {

using namespace Platform;
using Audio::Settings;

const ClassDescription& ButtonToggleSound::Description()
{
    static const ClassDescription d{ClassBuilder<ButtonToggleSound, CheckedScriptlet>("ButtonToggleSound")
                                        .Field("soundOn", &ButtonToggleSound::soundOn, Private)
                                        .Field("soundOff", &ButtonToggleSound::soundOff, Private)
                                        .Field("imgIcon", &ButtonToggleSound::imgIcon, RunTime)
                                        .Operation("ToggleSound", &ButtonToggleSound::ToggleSound)};
    return d;
}

void ButtonToggleSound::OnAwake()
{
    imgIcon = GetComponent<Image>();
    soundToken = Settings::onSoundSettingChanged(GetWorld()).Subscribe([this](const SettingsStore& store) {
        if (&store == GetWorld().settings) UpdateIcon();
    });
    UpdateIcon();
}

void ButtonToggleSound::OnDestroy()
{
    Settings::onSoundSettingChanged(GetWorld()).Unsubscribe(soundToken);
    soundToken = 0;
}

void ButtonToggleSound::UpdateIcon()
{
    // Without a store the switch reads on, so soundOn is shown.
    if (imgIcon) imgIcon->sprite = Settings::IsSoundOn(GetWorld().settings) ? soundOn : soundOff;
}

void ButtonToggleSound::ToggleSound()
{
    SettingsStore* store = GetWorld().settings;
    // With no store this asks for off, but SetSoundOn returns early, so nothing changes and no
    // event is raised.
    Settings::SetSoundOn(GetWorld(), !Settings::IsSoundOn(store));
}

} // namespace Tovi
