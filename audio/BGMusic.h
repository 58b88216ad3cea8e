#pragma once
// Asks the music player for one track when the scene starts.

#include <cstdint>

#include "platform/runtime/Component.h"

class BGMusic : public Platform::Behaviour {
    PLATFORM_COMPONENT(BGMusic)
public:
    int32_t MusicNumber = 0;

protected:
    void Start() override;
};
