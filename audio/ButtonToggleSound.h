#pragma once
// The sound button, beside the music button: flips the sound switch and shows it with one of
// two icons on the image of its object. Bind ToggleSound to the button's onClick in the scene.

#include <memory>

#include "framework/CheckedScriptlet.h"
#include "platform/graphics/Sprite.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SettingsStore.h"

namespace Platform {
class Image;
}

namespace Tovi {

class ButtonToggleSound : public CheckedScriptlet {
    PLATFORM_COMPONENT(ButtonToggleSound)
public:
    void ToggleSound();

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    void UpdateIcon();

    std::shared_ptr<Platform::Sprite> soundOn;
    std::shared_ptr<Platform::Sprite> soundOff;
    Platform::Ref<Platform::Image> imgIcon;

    Platform::Event<const Platform::SettingsStore&>::Token soundToken = 0;
};

} // namespace Tovi
