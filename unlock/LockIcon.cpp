/*
 * Registers LockIcon as a Behaviour with no fields or operations.
 */
#include "unlock/LockIcon.h"

#include "platform/runtime/FieldTraits.h"

using namespace Platform;

const ClassDescription& LockIcon::Description()
{
    static const ClassDescription d{ClassBuilder<LockIcon, Behaviour>("LockIcon")};
    return d;
}
