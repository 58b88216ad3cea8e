/*
 * Fills a registry with the component classes of the platform's graphics, physics, UI and audio
 * folders, so that scene files can name them. Each Description() call yields a description that
 * the registry stores by address under its short name.
 */
#include "platform/runtime/ComponentRegistry.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/physics2d/Collider2D.h"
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

void RegisterPlatformComponents(ComponentRegistry& registry)
{
    // The order matters only if a short name is repeated: the later entry then replaces the
    // earlier one. The descriptions must outlive the registry, which keeps just pointers to them.
    for (const ClassDescription* type :
         {&SpriteRenderer::Description(), &Camera::Description(), &BoxCollider2D::Description(),
          &CircleCollider2D::Description(), &PolygonCollider2D::Description(), &RectTransform::Description(),
          &Canvas::Description(), &Image::Description(), &Text::Description(), &Button::Description(),
          &ScrollRect::Description(), &HorizontalLayoutGroup::Description(), &VerticalLayoutGroup::Description(),
          &GraphicRaycaster::Description(), &EventSystem::Description(), &Animator::Description(),
          &AudioSource::Description(), &AudioListener::Description()})
        registry.Add(*type);
}

} // namespace Platform
