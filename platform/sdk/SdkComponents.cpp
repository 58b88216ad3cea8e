/*
 * Registers the SDK's components by their class descriptions; a new one has to join this list.
 */
#include "platform/sdk/SdkComponents.h"

#include "platform/sdk/LocalizedText.h"
#include "platform/sdk/ScreenshotExport.h"

namespace Platform {

void RegisterSdkComponents(ComponentRegistry& registry)
{
    for (const ClassDescription* type : {&ScreenshotManager::Description(), &LocalizedText::Description()}) registry.Add(*type);
}

} // namespace Platform
