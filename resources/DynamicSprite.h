#pragma once
// Shows a picture named by its project path on the first sprite renderer of its object or
// below, loaded as it is created (so before its first frame, and drawn in the frame it comes
// in) and released at destruction.

#include <string>

#include "platform/runtime/Component.h"

class DynamicSprite : public Platform::Component {
    PLATFORM_COMPONENT(DynamicSprite)
public:
    std::string texturePath;

    // Whether a sprite is stored under the resource name of texturePath.
    bool FileExist();

protected:
    void Awake() override;
    void OnDestroy() override;
};
