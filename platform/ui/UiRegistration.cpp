/*
 * Hands the descriptions of the UI components to the registry one by one, in the order listed.
 */
#include "platform/ui/UiRegistration.h"

#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace Platform {

void RegisterUi(ComponentRegistry& registry)
{
    // A new UI component needs its header included above and its description in this list, or
    // RegisterUi will not make it known to the registry.
    for (const ClassDescription* type :
         {&RectTransform::Description(), &Canvas::Description(), &Image::Description(), &Text::Description(),
          &Button::Description(), &ScrollRect::Description(), &HorizontalLayoutGroup::Description(),
          &VerticalLayoutGroup::Description(), &GraphicRaycaster::Description(), &EventSystem::Description(),
          &Animator::Description()})
        registry.Add(*type);
}

} // namespace Platform
