#pragma once
// The player's two audio switches, music and sound effects, kept in the settings store under
// "music" and "sound" (1 on, 0 off, on when absent; anything but 0 reads as on).
//
// The store is the copy in memory: it reads its file once and writes the frame's changes at
// the frame's end. So no second copy is kept here, and nothing goes stale when a World and
// its store are replaced. Callers pass the store of their World (Component::GetWorld()
// .settings); without a store the switches read on and cannot change.

#include "platform/runtime/Event.h"
#include "platform/runtime/SettingsStore.h"

namespace Tovi::Audio {

class Settings {
public:
    Settings() = delete;

    static bool IsMusicOn(const Platform::SettingsStore* store);
    static void SetMusicOn(Platform::SettingsStore* store, bool on);
    static bool IsSoundOn(const Platform::SettingsStore* store);
    static void SetSoundOn(Platform::SettingsStore* store, bool on);

    // Raised after a switch changed, with the store that changed: with several Worlds alive
    // (tests), a listener ignores the stores of the others. Listeners subscribe at creation
    // and unsubscribe at destruction.
    static Platform::Event<const Platform::SettingsStore&> onMusicSettingChanged;
    static Platform::Event<const Platform::SettingsStore&> onSoundSettingChanged;
};

} // namespace Tovi::Audio
