// Lists the pictures of the game's first full frame as the game rasterises them, for the
// start-up floor (dressup_start_floor): each drawing, cut to the part the game makes of it,
// is written to the folder as N.svg, with a line "N.svg width height path" in list.txt.
//   dressup_start_list FOLDER

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "BenchWindow.h"
#include "platform/graphics/drawing/DrawList.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dressup_start_list FOLDER\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    std::vector<Platform::StartedRaster> started;
    Platform::SdlBackendSettings settings;
    settings.vsync = false;
    settings.startedRasters = &started;
    BenchWindowGame game(settings);
    game.Frame();
    // Only what the first frame drew, at the first size asked for it: the frame waits for
    // that one; later ones are made ahead for the opening glide.
    std::set<std::string> drawn, listed;
    for (const Platform::DrawCommand& c : game.Backend().LastFrame().Commands())
        if (c.path) drawn.insert(*c.path);
    std::ofstream list(folder / "list.txt");
    int n = 0;
    for (const Platform::StartedRaster& r : started) {
        if (!drawn.count(r.path) || !listed.insert(r.path).second) continue;
        const std::string name = std::to_string(n++) + ".svg";
        std::ofstream(folder / name, std::ios::binary) << r.svg;
        list << name << ' ' << r.width << ' ' << r.height << ' ' << r.path << '\n';
    }
    std::fprintf(stderr, "%d pictures of %zu started, %zu drawn\n", n, started.size(), drawn.size());
    return list ? 0 : 1;
}
