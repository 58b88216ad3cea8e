#include "shell/ShellComponents.h"

#include "shell/BackGroundScaler.h"
#include "shell/EventSystemDragFix.h"
#include "shell/SafeArea.h"
#include "shell/SkyboxSelector.h"

void RegisterShellComponents(Platform::ComponentRegistry& registry)
{
    for (const Platform::ClassDescription* type :
         {&BackGroundScaler::Description(), &SafeArea::Description(), &EventSystemDragFix::Description(),
          &Tovi::SlotDecorator::SkyboxSelector::Description()})
        registry.Add(*type);
}
