// libFuzzer target: the replay parser on arbitrary bytes, then what parsed is played on a
// small screen with a button and a sprite, so that names, positions and taps all get used.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/replay/Replay.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (Platform::Log::SetStandardErrorEnabled(false), true);
    (void)quiet;
    Platform::Replay replay;
    if (!replay.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt")) {
        if (replay.Error().rfind("fuzz.txt:", 0) != 0) __builtin_trap(); // the message names the file and line
        return 0;
    }
    Platform::World world;
    world.screen = {720, 1280, 96, {0, 0, 720, 1280}};
    Platform::SceneObject& camera = world.CreateObject("Camera");
    camera.SetTag("MainCamera");
    world.AddComponent<Platform::Camera>(camera);
    Platform::SceneObject& doll = world.CreateObject("Doll");
    world.AddComponent<Platform::SpriteRenderer>(world.CreateObject("Hair", &doll));
    Platform::SceneObject& canvas = world.CreateObject("Canvas");
    world.AddComponent<Platform::RectTransform>(canvas);
    world.AddComponent<Platform::Canvas>(canvas);
    Platform::SceneObject& button = world.CreateObject("BtnYes", &canvas);
    world.AddComponent<Platform::RectTransform>(button);
    world.AddComponent<Platform::Image>(button);
    world.AddComponent<Platform::Button>(button);
    world.AddComponent<Platform::EventSystem>(world.CreateObject("EventSystem"));
    // Long waits are allowed; playing them out adds nothing but time.
    for (int frame = 0; frame < 300 && !replay.Finished() && replay.Error().empty(); ++frame) {
        replay.Apply(world);
        world.RunFrame();
        world.input.BeginFrame();
    }
    return 0;
}
