#pragma once
// A place for app-open advertisements, which the game does not show.

#include "platform/runtime/Component.h"

class AppOpenAds : public Platform::Behaviour {
    PLATFORM_COMPONENT(AppOpenAds)
};
