/*
 * Adds the class descriptions of the looks components to the given registry; a new component must
 * join this list too.
 */
#include "looks/LooksComponents.h"

#include "looks/ColourVariants.h"
#include "looks/LooksController.h"
#include "looks/ShareCodeField.h"

namespace Tovi::Looks {

void RegisterLooksComponents(Platform::ComponentRegistry& registry)
{
    for (const Platform::ClassDescription* type : {&ColourVariants::Description(), &LooksController::Description(), &ShareCodeField::Description()})
        registry.Add(*type);
}

} // namespace Tovi::Looks
