// libFuzzer target: the scene loader on arbitrary bytes, then a few frames of whatever loaded.
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DDRESSUP_FUZZ=ON && cmake --build build/fuzz --target scene_loader_fuzz
//   build/fuzz/tests/fuzz/scene_loader_fuzz content/scenes
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/GameApp.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Platform::ComponentRegistry registry = [] {
        Platform::ComponentRegistry r;
        DressUpApp::RegisterAllComponents(r);
        Platform::Log::SetStandardErrorEnabled(false);
        return r;
    }();
    Platform::World world;
    Platform::SceneLoader loader(world, registry);
    (void)loader.LoadBuffer(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    for (int i = 0; i < 3; ++i) world.RunFrame();
    return 0;
}
