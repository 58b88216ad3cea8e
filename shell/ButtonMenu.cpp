/*
 * Shows and hides the menu by switching the panel's active flag. Waking closes it, so the menu
 * starts hidden whatever state the scene gave the panel.
 */
#include "shell/ButtonMenu.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Tovi {

using namespace Platform;

const ClassDescription& ButtonMenu::Description()
{
    static const ClassDescription d{ClassBuilder<ButtonMenu, CheckedScriptlet>("ButtonMenu")
                                        .Field("menuPanel", &ButtonMenu::menuPanel)
                                        .Operation("ToggleMenu", &ButtonMenu::ToggleMenu)
                                        .Operation("CloseMenu", &ButtonMenu::CloseMenu)};
    return d;
}

void ButtonMenu::OnAwake() { CloseMenu(); }

void ButtonMenu::ToggleMenu()
{
    // An unset panel makes this a no-op, as in CloseMenu.
    if (menuPanel) menuPanel->SetActive(!menuPanel->IsActiveSelf());
}

void ButtonMenu::CloseMenu()
{
    if (menuPanel) menuPanel->SetActive(false);
}

} // namespace Tovi
