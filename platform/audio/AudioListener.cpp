/*
 * Describes the listener, built once on first use, with no fields or operations.
 */
#include "platform/audio/AudioListener.h"

#include "platform/runtime/FieldTraits.h"

namespace Platform {

const ClassDescription& AudioListener::Description()
{
    static const ClassDescription d{ClassBuilder<AudioListener, Component>("AudioListener")};
    return d;
}

} // namespace Platform
