#pragma once
// Shows a picture named by its project path on the first sprite renderer of its object or
// below, loaded before the first frame and released at destruction.

#include <string>

#include "platform/runtime/Component.h"

class DynamicSprite : public Platform::Component {
    PLATFORM_COMPONENT(DynamicSprite)
public:
    std::string texturePath;

    // Whether a sprite is stored under the resource name of texturePath.
    bool FileExist();

protected:
    void Start() override;
    void OnDestroy() override;
};
