#include "audio/Settings.h"

#include <string>

namespace Tovi::Audio {

using Platform::Event;
using Platform::SettingsStore;

Event<const SettingsStore&> Settings::onMusicSettingChanged;
Event<const SettingsStore&> Settings::onSoundSettingChanged;

namespace {

bool Read(const SettingsStore* store, const std::string& key) { return !store || store->GetInt(key, 1) != 0; }

void Write(SettingsStore* store, const std::string& key, bool on, Event<const SettingsStore&>& changed)
{
    // Compared with the stored value, so that a first call that sets before reading is not
    // taken for "no change".
    if (!store || Read(store, key) == on) return;
    store->SetInt(key, on ? 1 : 0);
    changed.Raise(*store);
}

} // namespace

bool Settings::IsMusicOn(const SettingsStore* store) { return Read(store, "music"); }

void Settings::SetMusicOn(SettingsStore* store, bool on) { Write(store, "music", on, onMusicSettingChanged); }

bool Settings::IsSoundOn(const SettingsStore* store) { return Read(store, "sound"); }

void Settings::SetSoundOn(SettingsStore* store, bool on) { Write(store, "sound", on, onSoundSettingChanged); }

} // namespace Tovi::Audio
