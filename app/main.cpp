// dressup: loads a scene and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/runtime/Log.h"

int main(int argc, char** argv)
{
    using namespace DressUpApp;
    ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "dressup: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (!options.logFile.empty() && !Platform::Log::OpenFile(options.logFile)) {
        std::fprintf(stderr, "dressup: cannot open the log file %s\n", options.logFile.c_str());
        return 2;
    }
    // Only the headless backend exists so far; windowed runs use it too.
    GameApp game(options, std::make_unique<Platform::HeadlessBackend>());
    if (!game.Error().empty() || !game.LoadScene()) {
        std::fprintf(stderr, "dressup: %s\n", game.Error().c_str());
        return 1;
    }
    bool replayed = game.Run();
    if (!game.WriteDump() || !replayed) {
        std::fprintf(stderr, "dressup: %s\n", game.Error().c_str());
        return 1;
    }
    return 0;
}
