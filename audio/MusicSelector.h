#pragma once
// Hands the music player the tracks that this scene wants.

#include <memory>
#include <vector>

#include "framework/CheckedScriptlet.h"
#include "platform/audio/AudioClip.h"

namespace Tovi::SlotDecorator {

class MusicSelector : public CheckedScriptlet {
    PLATFORM_COMPONENT(MusicSelector)
protected:
    void OnAwake() override;

private:
    std::vector<std::shared_ptr<Platform::AudioClip>> musicTracks;
};

} // namespace Tovi::SlotDecorator
