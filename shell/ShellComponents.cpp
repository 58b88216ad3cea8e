/*
 * Gathers the descriptions of the shell's components and adds them to the registry it is given. It
 * keeps no state of its own.
 */
#include "shell/ShellComponents.h"

#include "shell/BackGroundScaler.h"
#include "shell/ButtonLanguage.h"
#include "shell/ButtonMenu.h"
#include "shell/Doll.h"
#include "shell/EventSystemDragFix.h"
#include "shell/ParentalGate.h"
#include "shell/SafeArea.h"
#include "shell/ShellButtons.h"
#include "shell/SkyboxSelector.h"
#include "shell/starFxController.h"
#include "shell/vfxController.h"
#include "shell/WindowFit.h"

void RegisterShellComponents(Platform::ComponentRegistry& registry)
{
    // A new shell component has to be added to this list as well, or scene files cannot name it.
    // The registry is given the object each Description returns, which is a static built on the
    // first call wherever its body stands in the shell's sources.
    for (const Platform::ClassDescription* type :
         {&BackGroundScaler::Description(), &SafeArea::Description(), &EventSystemDragFix::Description(),
          &Tovi::SlotDecorator::SkyboxSelector::Description(), &Tovi::ButtonExit::Description(),
          &Tovi::ButtonMoreGames::Description(), &Tovi::ButtonPatreon::Description(), &Tovi::ButtonPrivacyPolicy::Description(),
          &Tovi::ButtonRateGame::Description(), &Tovi::ButtonMenu::Description(), &Tovi::ButtonLanguage::Description(),
          &Tovi::ParentalGate::Description(),
          &starFxController::Description(), &vfxController::Description(), &Doll::Description(), &WindowFit::Description()})
        registry.Add(*type);
}
