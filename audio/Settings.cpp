/*
 * Reads and writes the two switches and tells listeners of real changes. Both setters go through
 * Write, which stores first and raises the event second, so that a listener reading the switch
 * back sees the new value.
 */
#include "audio/Settings.h"

#include <string>

#include "platform/runtime/World.h"

namespace Tovi::Audio {

using Platform::Event;
using Platform::SettingsStore;

namespace {

// Held by the World through Single, so subscribers and setters of one World meet at the same
// events.
struct SwitchEvents {
    Settings::Changed music, sound;
};

bool Read(const SettingsStore* store, const std::string& key) { return !store || store->GetInt(key, 1) != 0; }

// A stored 5 reads as on: turning on leaves the 5 and raises nothing, turning off stores 0 and
// raises.
void Write(Platform::World& world, const std::string& key, bool on, Settings::Changed& changed)
{
    SettingsStore* store = world.settings;
    // Compared with the stored value, so that a first call that sets before reading is not
    // taken for "no change".
    if (!store || Read(store, key) == on) return;
    store->SetInt(key, on ? 1 : 0);
    changed.Raise(*store);
}

} // namespace

Settings::Changed& Settings::onMusicSettingChanged(Platform::World& world) { return world.Single<SwitchEvents>().music; }

Settings::Changed& Settings::onSoundSettingChanged(Platform::World& world) { return world.Single<SwitchEvents>().sound; }

bool Settings::IsMusicOn(const SettingsStore* store) { return Read(store, "music"); }

void Settings::SetMusicOn(Platform::World& world, bool on) { Write(world, "music", on, onMusicSettingChanged(world)); }

bool Settings::IsSoundOn(const SettingsStore* store) { return Read(store, "sound"); }

void Settings::SetSoundOn(Platform::World& world, bool on) { Write(world, "sound", on, onSoundSettingChanged(world)); }

} // namespace Tovi::Audio
