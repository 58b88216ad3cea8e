/*
 * Makes the sprite loader and the resource clean-up component known to the given registry.
 */
#include "resources/ResourcesComponents.h"

#include "resources/DynamicSprite.h"
#include "resources/DynamicUnloader.h"

void RegisterResourcesComponents(Platform::ComponentRegistry& registry)
{
    registry.Add(DynamicSprite::Description());
    registry.Add(DynamicUnloader::Description());
}
