#pragma once
// The screenshot result popup: shows the localised success or failure message when the
// screenshot package reports an export, and on closing gives the ads their chance.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/sdk/Localization.h"
#include "platform/app/ScreenshotManager.h"

class ScreenPopupLocalize : public Platform::Behaviour {
    PLATFORM_COMPONENT(ScreenPopupLocalize)
public:
    Platform::Ref<Platform::SceneObject> popupScreenshot;

    void ShowScreenshotStatusPopup(const std::string& msg);
    void CloseScreenshotStatusPopup();
    void ExportSuccessCallback(Platform::ExportedResolution resolution);
    void ExportFailureCallback(Platform::ExportedResolution resolution);
    void ExportFailurePermissionCallback();

    // The message shown last, in the current language.
    std::string Message() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowTerm(const std::string& term);

    Platform::LocalizedString msgLoc;
    Platform::Event<Platform::World&, Platform::ExportedResolution>::Token successToken = 0, failureToken = 0;
    Platform::Event<>::Token languageToken = 0;
};
