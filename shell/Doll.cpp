/*
 * Describes the marker class to the runtime, with no fields or operations.
 */
#include "shell/Doll.h"

#include "platform/runtime/FieldTraits.h"

const Platform::ClassDescription& Doll::Description()
{
    static const Platform::ClassDescription d{Platform::ClassBuilder<Doll, Platform::Behaviour>("Doll")};
    return d;
}
