/*
 * Binds the button's icon to the stored music switch. A press only writes the switch; the icon
 * follows from the change event, so it also stays right when other code changes the setting.
 * OnAwake subscribes and OnDestroy must unsubscribe, because the callback holds a bare this
 * pointer.
 */
#include "audio/ButtonToggleMusic.h"

#include "audio/Settings.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"

namespace Tovi {

using namespace Platform;
using Audio::Settings;

const ClassDescription& ButtonToggleMusic::Description()
{
    static const ClassDescription d{ClassBuilder<ButtonToggleMusic, CheckedScriptlet>("ButtonToggleMusic")
                                        .Field("musicOn", &ButtonToggleMusic::musicOn, Private)
                                        .Field("musicOff", &ButtonToggleMusic::musicOff, Private)
                                        .Field("imgIcon", &ButtonToggleMusic::imgIcon, RunTime)
                                        .Operation("ToggleMusic", &ButtonToggleMusic::ToggleMusic)};
    return d;
}

void ButtonToggleMusic::OnAwake()
{
    imgIcon = GetComponent<Image>();
    musicToken = Settings::onMusicSettingChanged(GetWorld()).Subscribe([this](const SettingsStore& store) {
        // Changes of another store are ignored, since the icon shows this World's switch.
        if (&store == GetWorld().settings) UpdateIcon();
    });
    // The event tells only of later changes, so the first icon is drawn here.
    UpdateIcon();
}

void ButtonToggleMusic::OnDestroy()
{
    Settings::onMusicSettingChanged(GetWorld()).Unsubscribe(musicToken);
    musicToken = 0;
}

void ButtonToggleMusic::UpdateIcon()
{
    if (imgIcon) imgIcon->sprite = Settings::IsMusicOn(GetWorld().settings) ? musicOn : musicOff;
}

void ButtonToggleMusic::ToggleMusic()
{
    SettingsStore* store = GetWorld().settings;
    // The change notification redraws the icon and starts or stops the player.
    Settings::SetMusicOn(GetWorld(), !Settings::IsMusicOn(store));
}

} // namespace Tovi
