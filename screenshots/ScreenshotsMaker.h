#pragma once
// P writes a screenshot of the whole screen to the data folder, named by the screen size and
// the local time of the press. One instance per World lives across scene changes.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"

namespace Tovi {

class ScreenshotsMaker : public Platform::Behaviour {
    PLATFORM_COMPONENT(ScreenshotsMaker)
public:
    int superSize = 1;
    std::shared_ptr<Platform::AudioClip> audioMakeScreenshot;

    // "<data folder>/<width>_<height>_<yyyyMMddHHmmss>.png" for a press now.
    std::string ScreenshotFileName() const;
    static ScreenshotsMaker* Instance(Platform::World& world);

protected:
    void Awake() override;
    void Update() override;
    // The P key.
    Platform::FrameDue NextFrameDue() const override { return Platform::FrameDue::Never(); }

private:
    struct Shared {
        Platform::Ref<ScreenshotsMaker> instance;
    };
};

} // namespace Tovi
