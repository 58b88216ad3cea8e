/*
 * Wires a click on the button of its object to a screen capture. Start looks up the manager and
 * the button once and adds the listener. Each click then either captures at once or asks for the
 * storage permission, without waiting for the answer.
 */
#include "screenshots/ScreenshotButton.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/sdk/Permissions.h"
#include "platform/app/AppServices.h"

using namespace Platform;

const ClassDescription& ScreenshotButton::Description()
{
    static const ClassDescription d{ClassBuilder<ScreenshotButton, Behaviour>("ScreenshotButton")
                                        .Requires({&Button::Description()})
                                        .Field("m_Button", &ScreenshotButton::m_Button, RunTime)
                                        .Field("m_ScreenshotManager", &ScreenshotButton::m_ScreenshotManager, RunTime)};
    return d;
}

int ScreenshotButton::GetUserPermission() const
{
    SettingsStore* store = GetWorld().settings;
    // -1 stands both for a missing key and for a world without settings.
    return store ? store->GetInt(sUserPermission, -1) : -1;
}

void ScreenshotButton::SetUserPermission(int value)
{
    // Without a settings store the value is dropped silently.
    if (SettingsStore* store = GetWorld().settings) store->SetInt(sUserPermission, value);
}

void ScreenshotButton::Start()
{
    // Searched only here, so a manager created later is not found and clicks do nothing.
    m_ScreenshotManager = GetWorld().FindObjectOfType<ScreenshotManager>();
    m_Button = GetComponent<Button>();
    if (m_Button) m_Button->AddListener([this] { OnClickCallback(); });
}

void ScreenshotButton::OnClickCallback()
{
    ScreenshotManager* manager = m_ScreenshotManager.Get();
    if (!manager) return;
    Permissions* permissions = GetWorld().app ? GetWorld().app->permissions : nullptr;
    // An app without runtime permissions has nothing to ask for.
    if (!permissions || permissions->HasUserAuthorizedPermission(WriteExternalStoragePermission)) {
        manager->Capture();
        return;
    }
    // This press only asks; the next one captures if the player allowed it.
    permissions->RequestUserPermission(WriteExternalStoragePermission);
}
