// art_tool: the art checks and the tap outlines that scripts/make_outlines.sh runs.
//   art_tool check FILE.svg...           names the files whose paths cross themselves
//   art_tool render FILE.svg OUT.png [SIDE]  draws one file as the game does (SIDE: longest side)
//   art_tool outlines OUT.json FILE.svg...  writes the tap outlines of the files
//   art_tool colours OUT.json FILE.svg...   writes how much of each picture each colour covers
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "scripts/art/SvgArt.h"

namespace {

// A file that cannot be opened gives an empty string; Load then fails on it, so the commands that
// draw report it under the file's name.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Exit code 2 marks a wrong call, apart from 1 for a finding or a failure.
int Usage()
{
    std::fputs("usage: art_tool check FILE.svg... | render FILE.svg OUT.png [SIDE] | outlines OUT.json FILE.svg... | colours OUT.json FILE.svg...\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    std::string command = argv[1];
    std::string error;
    if (command == "check") {
        int bad = 0;
        for (int i = 2; i < argc; ++i) {
            // Zero can also mean failure, so `error` is tested before the number is used. An
            // unreadable picture ends the run at once, while findings are only counted and the
            // remaining files are still checked.
            int differ = Art::FillRuleDifference(Read(argv[i]), error);
            if (!error.empty()) {
                std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
                return 1;
            }
            for (const std::string& d : Art::SelfCrossingPaths(Read(argv[i]))) {
                std::printf("%s: the path \"%s...\" crosses itself\n", argv[i], d.c_str());
                ++bad;
            }
            if (differ > 0) {
                std::printf("%s: %d pixels differ between the fill rules\n", argv[i], differ);
                ++bad;
            }
        }
        return bad ? 1 : 0;
    }
    if (command == "render" && (argc == 4 || argc == 5)) {
        // A missing SIDE, or one that atoi reads as 0, draws the picture at its own size.
        if (!Art::SavePng(Read(argv[2]), argv[3], error, argc == 5 ? std::atoi(argv[4]) : 0)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "outlines" && argc >= 4) {
        // A JSON object keeps its keys sorted, so the output order does not depend on the order of
        // the arguments. Two files with the same stem share a key, and the later one wins.
        nlohmann::json out = nlohmann::json::object();
        for (int i = 3; i < argc; ++i) {
            Art::Mask mask = Art::Rasterise(Read(argv[i]), Art::FillRule::AsWritten, error);
            if (!error.empty()) {
                std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
                return 1;
            }
            nlohmann::json rings = nlohmann::json::array();
            for (const Art::Polygon& p : Art::Outlines(mask)) {
                nlohmann::json ring = nlohmann::json::array();
                // The cast loses nothing: with the default cell size the points are whole
                // multiples of it, or the picture's whole width or height.
                for (Art::Point pt : p) ring.push_back({int(pt.x), int(pt.y)});
                rings.push_back(ring);
            }
            out[std::filesystem::path(argv[i]).stem().string()] = rings;
        }
        // Opened only after all pictures were read, so one that fails leaves an earlier output
        // file as it was.
        std::ofstream file(argv[2]);
        // One sprite a line keeps the file's diffs readable.
        file << "{\n";
        bool first = true;
        for (auto& [name, rings] : out.items()) {
            file << (first ? "" : ",\n") << " " << nlohmann::json(name).dump() << ": " << rings.dump();
            first = false;
        }
        file << "\n}\n";
        // A stream that failed to open or to write tests false, which becomes exit code 1.
        return file ? 0 : 1;
    }
    if (command == "colours" && argc >= 4) {
        std::ofstream file(argv[2]);
        file << "{\n";
        for (int i = 3; i < argc; ++i) {
            std::map<unsigned, int> areas = Art::ColourAreas(Read(argv[i]), error);
            if (!error.empty()) {
                std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
                return 1;
            }
            // Largest first: the first is the picture's main colour.
            std::vector<std::pair<unsigned, int>> sorted(areas.begin(), areas.end());
            // The map hands over colours in ascending order and the sort is stable, so equal areas
            // stay in that order and repeated runs give the same file.
            std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second > b.second; });
            nlohmann::json row = nlohmann::json::array();
            for (auto& [colour, pixels] : sorted) {
                // Room for "#", six digits and the terminator; colours come from six hex digits,
                // so they never need more. 0x00ff7f becomes "#00ff7f".
                char hex[8];
                std::snprintf(hex, sizeof hex, "#%06x", colour);
                row.push_back({hex, pixels});
            }
            // Rows are written as they are computed, in argument order, unlike the sorted
            // outlines.
            file << (i > 3 ? ",\n" : "") << " " << nlohmann::json(std::filesystem::path(argv[i]).stem().string()).dump() << ": "
                 << row.dump();
        }
        file << "\n}\n";
        return file ? 0 : 1;
    }
    // Reached by an unknown command and by a known one with the wrong number of arguments.
    return Usage();
}
