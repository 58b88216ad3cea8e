#pragma once
// The music button: flips the music switch and shows it with one of two icons on the image
// of its object. Bind ToggleMusic to the button's onClick in the scene.

#include <memory>

#include "framework/CheckedScriptlet.h"
#include "platform/graphics/Sprite.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SettingsStore.h"

namespace Platform {
class Image;
}

namespace Tovi {

class ButtonToggleMusic : public CheckedScriptlet {
    PLATFORM_COMPONENT(ButtonToggleMusic)
public:
    void ToggleMusic();

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    void UpdateIcon();

    std::shared_ptr<Platform::Sprite> musicOn;
    std::shared_ptr<Platform::Sprite> musicOff;
    Platform::Ref<Platform::Image> imgIcon;

    Platform::Event<const Platform::SettingsStore&>::Token musicToken = 0;
};

} // namespace Tovi
