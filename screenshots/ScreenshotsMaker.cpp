/*
 * Requests a picture when P goes down and keeps a single component in charge of that. Awake
 * settles which instance stays and records it in the World's Shared; Update obeys the key only on
 * that instance. The outcome arrives later through a callback, which logs it.
 */
#include "screenshots/ScreenshotsMaker.h"

#include <cstdio>

#include "audio/Sound.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/DurableFile.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/app/AppServices.h"

namespace Tovi {

using namespace Platform;


const ClassDescription& ScreenshotsMaker::Description()
{
    static const ClassDescription d{ClassBuilder<ScreenshotsMaker, Behaviour>("ScreenshotsMaker")
                                        .Field("superSize", &ScreenshotsMaker::superSize)
                                        .Field("audioMakeScreenshot", &ScreenshotsMaker::audioMakeScreenshot)
                                        .StaticField("instance", &Shared::instance, Private)};
    return d;
}

ScreenshotsMaker* ScreenshotsMaker::Instance(World& world) { return world.Single<Shared>().instance.Get(); }

void ScreenshotsMaker::Awake()
{
    Ref<ScreenshotsMaker>& instance = Single<Shared>().instance;
    // A second instance, such as one loaded with another scene, removes its whole scene object. It
    // returns before the clean-up below, so it cannot sweep away temporary files while the first
    // instance is at work.
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(GetSceneObject());
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(GetSceneObject());
    // Pictures that a killed run was writing.
    if (const AppServices* app = GetWorld().app; app && !app->persistentDataPath.empty())
        RemoveStaleTemporaryFilesIn(app->persistentDataPath, ".png");
}

std::string ScreenshotsMaker::ScreenshotFileName() const
{
    const World& world = GetWorld();
    // Without app services the stamp comes from a default time and the folder is "."; Update never
    // gets that far, so this serves direct callers.
    LocalDateTime t = world.app ? world.app->LocalNow() : LocalDateTime{};
    char stamp[32];
    // Zero padding makes names sort by time: 5 March 2024, 09:07:02 gives "20240305090702".
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    std::string folder = world.app ? world.app->persistentDataPath : std::string(".");
    return folder + "/" + std::to_string(world.screen.width) + "_" + std::to_string(world.screen.height) + "_" + stamp + ".png";
}

void ScreenshotsMaker::Update()
{
    World& world = GetWorld();
    // The instance test also silences a duplicate that has not been removed yet.
    if (Instance(world) != this || !world.input.GetKeyDown(KeyCode::P) || !world.app) return;
    std::string name = ScreenshotFileName();
    // Told once the picture is on the disk: a full disk must not read as saved.
    world.app->CaptureScreenshotAtEndOfFrame(name, float(superSize), [name](const CaptureResult& result) {
        if (result.ok)
            Log::Info("Screenshot saved to " + name);
        else
            Log::Warning("cannot write the screenshot " + name + ": " + result.error);
    });
    // Played at the key press, without waiting for the capture's result.
    Audio::Sound::Play(world.FindObjectOfType<AudioSource>(), audioMakeScreenshot, 1.0f);
}

} // namespace Tovi
