#pragma once
// The menu button: opens and closes the menu panel. Bind ToggleMenu to the button and
// CloseMenu to the panel's close control in the scene.

#include "framework/CheckedScriptlet.h"

namespace Tovi {

class ButtonMenu : public CheckedScriptlet {
    PLATFORM_COMPONENT(ButtonMenu)
public:
    Platform::Ref<Platform::SceneObject> menuPanel;

    void ToggleMenu();
    void CloseMenu();

protected:
    void OnAwake() override;
};

} // namespace Tovi
