#pragma once
// The player's two audio switches, music and sound effects, kept in the settings store under
// "music" and "sound" (1 on, 0 off, on when absent; anything but 0 reads as on).
//
// The store is the copy in memory: it reads its file once and writes the frame's changes at
// the frame's end. So no second copy is kept here, and nothing goes stale when a World and
// its store are replaced. Readers pass the store of their World (Component::GetWorld()
// .settings), writers the World; without a store the switches read on and cannot change.

#include "platform/runtime/Event.h"
#include "platform/runtime/SettingsStore.h"

namespace Platform {
class World;
}

namespace Tovi::Audio {

class Settings {
public:
    Settings() = delete;

    static bool IsMusicOn(const Platform::SettingsStore* store);
    static void SetMusicOn(Platform::World& world, bool on);
    static bool IsSoundOn(const Platform::SettingsStore* store);
    static void SetSoundOn(Platform::World& world, bool on);

    // Raised after a switch of the World changed, with its store. Listeners subscribe at
    // creation and unsubscribe at destruction.
    using Changed = Platform::Event<const Platform::SettingsStore&>;
    static Changed& onMusicSettingChanged(Platform::World& world);
    static Changed& onSoundSettingChanged(Platform::World& world);
};

} // namespace Tovi::Audio
