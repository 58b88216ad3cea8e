#include "shell/ShellComponents.h"

#include "shell/BackGroundScaler.h"
#include "shell/Doll.h"
#include "shell/EventSystemDragFix.h"
#include "shell/SafeArea.h"
#include "shell/SkyboxSelector.h"
#include "shell/starFxController.h"
#include "shell/vfxController.h"

void RegisterShellComponents(Platform::ComponentRegistry& registry)
{
    for (const Platform::ClassDescription* type :
         {&BackGroundScaler::Description(), &SafeArea::Description(), &EventSystemDragFix::Description(),
          &Tovi::SlotDecorator::SkyboxSelector::Description(), &starFxController::Description(),
          &vfxController::Description(), &Doll::Description()})
        registry.Add(*type);
}
