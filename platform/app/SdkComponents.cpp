/*
 * Registers descriptions that are function-local statics, so the references handed over stay valid
 * after this returns.
 */
#include "platform/app/SdkComponents.h"

#include "platform/app/LocalizedText.h"
#include "platform/app/ScreenshotManager.h"

namespace Platform {

void RegisterSdkComponents(ComponentRegistry& registry)
{
    for (const ClassDescription* type : {&ScreenshotManager::Description(), &LocalizedText::Description()}) registry.Add(*type);
}

} // namespace Platform
