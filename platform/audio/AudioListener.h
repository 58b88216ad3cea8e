#pragma once
#include "platform/runtime/Component.h"

namespace Platform {

// Marks the object that hears the scene. Our 2D sound is not placed in space, so it carries
// nothing; the music player requires one beside its source.
class AudioListener : public Component {
    PLATFORM_COMPONENT(AudioListener)
};

} // namespace Platform
