#pragma once
// Marks an item button's lock icon in the scene; nothing looks it up.

#include "platform/runtime/Component.h"

class LockIcon : public Platform::Behaviour {
    PLATFORM_COMPONENT(LockIcon)
};
