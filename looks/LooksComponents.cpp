#include "looks/LooksComponents.h"

#include "looks/ColourVariants.h"
#include "looks/LooksController.h"

namespace Tovi::Looks {

void RegisterLooksComponents(Platform::ComponentRegistry& registry)
{
    for (const Platform::ClassDescription* type : {&ColourVariants::Description(), &LooksController::Description()})
        registry.Add(*type);
}

} // namespace Tovi::Looks
