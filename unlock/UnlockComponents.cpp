/*
 * Feeds the class descriptions of the unlocking components to the caller's registry.
 */
#include "unlock/UnlockComponents.h"

#include "unlock/LoadingReward.h"
#include "unlock/LockIcon.h"
#include "unlock/Locking.h"

void RegisterUnlockComponents(Platform::ComponentRegistry& registry)
{
    // Pointers, since a braced list of the descriptions themselves would copy them.
    for (const Platform::ClassDescription* type : {&Locking::Description(), &LockIcon::Description(), &LoadingReward::Description()})
        registry.Add(*type);
}
