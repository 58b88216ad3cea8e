// libFuzzer target: the deployment file on arbitrary bytes. A file that does not load must
// say so naming the file, and leave the values loaded before untouched.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/app/DeploymentConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::DeploymentConfig config;
    config.SetText("fuzz", "before", "kept");
    config.SetFlag("fuzz", "flag", true);
    std::string error = config.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!error.empty()) {
        if (error.rfind("fuzz.json", 0) != 0) __builtin_trap(); // the message names the file
        if (config.Text("fuzz", "before") != "kept" || !config.Flag("fuzz", "flag")) __builtin_trap();
    }
    return 0;
}
