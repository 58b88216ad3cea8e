#pragma once
// The camera button: asks for the storage permission while the app lacks it, and otherwise
// has the screenshot package capture the screen and export it to the gallery.

#include "platform/runtime/Component.h"
#include "platform/app/ScreenshotManager.h"
#include "platform/ui/Button.h"

class ScreenshotButton : public Platform::Behaviour {
    PLATFORM_COMPONENT(ScreenshotButton)
public:
    // The stored "userGaleryPermission", -1 when absent. The capture does not read it.
    int GetUserPermission() const;
    void SetUserPermission(int value);

protected:
    void Start() override;

private:
    void OnClickCallback();

    Platform::Ref<Platform::Button> m_Button;
    Platform::Ref<Platform::ScreenshotManager> m_ScreenshotManager;
    static constexpr const char* sUserPermission = "userGaleryPermission";
};
