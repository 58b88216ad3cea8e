#pragma once
// Marks the doll's object; it has no fields and does nothing.

#include "platform/runtime/Component.h"

class Doll : public Platform::Behaviour {
    PLATFORM_COMPONENT(Doll)
};
