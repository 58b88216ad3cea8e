/*
 * Registers the camera button, the result popup and the screenshot key handler, in that order,
 * with the registry it is given.
 */
#include "screenshots/ScreenshotComponents.h"

#include "screenshots/ScreenPopupLocalize.h"
#include "screenshots/ScreenshotButton.h"
#include "screenshots/ScreenshotsMaker.h"

void RegisterScreenshotComponents(Platform::ComponentRegistry& registry)
{
    for (const Platform::ClassDescription* type :
         {&ScreenshotButton::Description(), &ScreenPopupLocalize::Description(), &Tovi::ScreenshotsMaker::Description()})
        registry.Add(*type);
}
