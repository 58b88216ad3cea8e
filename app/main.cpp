// dressup: loads a scene and runs the game, on the target this executable is built for (a
// window, or headless).
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/app/TargetBundle.h"
#include "platform/runtime/Log.h"

namespace {

using namespace DressUpApp;

// Loads the scene, runs it and writes what was asked for at quit.
int Play(GameApp& game)
{
    if (!game.Error().empty()) {
        std::fprintf(stderr, "dressup: %s\n", game.Error().c_str());
        return game.ErrorIsUsage() ? 2 : 1;
    }
    if (!game.LoadScene()) {
        std::fprintf(stderr, "dressup: %s\n", game.Error().c_str());
        return 1;
    }
    bool replayed = game.Run();
    if (!game.WriteScreenshot() || !game.WriteDump() || !replayed) {
        std::fprintf(stderr, "dressup: %s\n", game.Error().c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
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
    GameApp game(options, Platform::ShippedTarget());
    int status = Play(game);
    game.LeaveToProcessExit();
    return status;
}
