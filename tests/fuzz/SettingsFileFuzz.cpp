// libFuzzer target: the settings store reading arbitrary bytes as its file. Whatever it reads
// must survive a save and a second read unchanged; whatever it cannot read, wholly or in
// part, must be kept aside whole, and nothing may escape as an exception or a crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/runtime/Log.h"
#include "platform/runtime/SettingsStore.h"

namespace {

// A folder of its own for the run, removed at exit.
struct Folder {
    Folder()
    {
        Platform::Log::SetStandardErrorEnabled(false);
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        path = base + "/settings-fuzz-XXXXXX";
        if (!::mkdtemp(path.data())) std::abort();
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
};

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Folder folder;
    const std::string path = folder.path + "/settings.json";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::filesystem::remove(path + ".bad");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    Platform::SettingsStore store(path);
    if (!store.CanSave()) std::abort(); // a regular file we may read is never left alone
    // Read whole and left in place, or kept aside whole (damaged, or with values left out).
    if (std::filesystem::exists(path) ? Read(path) != bytes || store.IsDirty() : Read(path + ".bad") != bytes) std::abort();
    if (store.Values().empty()) return 0;
    auto values = store.Values();
    store.SetInt("fuzz probe", 1);
    if (!store.Flush()) std::abort();
    values["fuzz probe"] = 1;
    if (Platform::SettingsStore(path).Values() != values) std::abort();
    return 0;
}
