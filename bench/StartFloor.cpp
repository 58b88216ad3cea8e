// The floor of the game's start-up: the same window as the game opens without a GPU (software
// renderer, no framebuffer acceleration), and only the first frame's pictures, as
// dressup_start_list wrote them, rasterised on 8 threads with SDL_image, made textures, drawn
// once and presented. Nothing else: no scene, no fonts, no sound.
//   dressup_start_floor LIST_FOLDER CACHE_FOLDER [--warm]
// Cold, each picture's pixels are also written to CACHE_FOLDER; --warm reads them from there
// instead of rasterising. Prints the milliseconds from main to the present.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// One line of list.txt. During loading surface is written by a single worker thread; it stays null
// if the picture could not be loaded, and the drawing loop in main relies on that to count
// failures.
struct Picture {
    std::string file;
    int width = 0, height = 0;
    SDL_Surface* surface = nullptr;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The caller owns the returned surface, and null means the drawing or the conversion failed.
SDL_Surface* Rasterise(const std::string& svgPath, int width, int height)
{
    std::string svg = ReadAll(svgPath);
    // SDL keeps a pointer to the string's bytes and does not copy them, so svg has to outlive
    // source. The loader leaves the stream open, hence the explicit close.
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(source, width, height);
    SDL_RWclose(source);
    if (!drawn) return nullptr;
    // WritePixels and ReadPixels count on exactly four bytes a pixel in this format.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    return argb;
}

// Width, height, then the rows without padding.
void WritePixels(const std::string& path, SDL_Surface* s)
{
    std::ofstream out(path, std::ios::binary);
    // Two 32-bit integers in the machine's own byte order, so a 100 by 50 picture makes a file of
    // 8 + 100 * 50 * 4 = 20008 bytes.
    int32_t size[2] = {s->w, s->h};
    out.write(reinterpret_cast<const char*>(size), sizeof size);
    // Rows start pitch bytes apart in memory, which can be more than width * 4, so each row is
    // written by itself.
    for (int y = 0; y < s->h; ++y) out.write(static_cast<const char*>(s->pixels) + size_t(y) * s->pitch, std::streamsize(s->w) * 4);
}

// Reads back what WritePixels wrote. A missing file, a short header or a size that is not positive
// gives null.
SDL_Surface* ReadPixels(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    int32_t size[2] = {0, 0};
    if (!in.read(reinterpret_cast<char*>(size), sizeof size) || size[0] <= 0 || size[1] <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size[0], size[1], 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < s->h; ++y) in.read(static_cast<char*>(s->pixels) + size_t(y) * s->pitch, std::streamsize(s->w) * 4);
    // One check after the loop is enough: once a read falls short the stream stays failed, so a
    // truncated file is caught here.
    if (!in) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // Taken before the arguments and the list are read, so that work and the SDL set-up count
    // towards the printed time.
    const auto start = std::chrono::steady_clock::now();
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--warm")) {
        std::fprintf(stderr, "usage: dressup_start_floor LIST_FOLDER CACHE_FOLDER [--warm]\n");
        return 2;
    }
    const std::string folder = argv[1], cache = argv[2];
    const bool warm = argc == 4;

    std::vector<Picture> pictures;
    {
        std::ifstream list(folder + "/list.txt");
        Picture p;
        // Read only to step over the fourth column; nothing below uses it.
        std::string path;
        while (list >> p.file >> p.width >> p.height >> path) pictures.push_back(p);
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "dressup_start_floor: no pictures listed in %s/list.txt\n", folder.c_str());
        return 1;
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    // SDL looks at this hint when it sets up the window's framebuffer, so it is set before the
    // window and renderer are made.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("Dress-up", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window leaves the renderer null as well, so the one check below covers both.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "dressup_start_floor: %s\n", SDL_GetError());
        return 1;
    }

    // Largest first, as they come off a shared counter: the slowest one starts at once.
    std::vector<size_t> order(pictures.size());
    // Indices are sorted instead of the pictures, which keeps the list's order for drawing.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Widened first because an area can pass the int range: 50000 * 50000 is 2500000000.
        return int64_t(pictures[a].width) * pictures[a].height > int64_t(pictures[b].width) * pictures[b].height;
    });
    std::atomic<size_t> next{0};
    auto work = [&]() {
        // fetch_add hands each index to one thread only, so no two workers touch the same Picture
        // and no lock is needed. With 10 pictures, a worker stops at the first k of 10 or more.
        for (size_t k; (k = next.fetch_add(1)) < order.size();) {
            Picture& p = pictures[order[k]];
            const std::string pixels = cache + "/" + p.file + ".argb";
            if (warm) {
                p.surface = ReadPixels(pixels);
            } else {
                p.surface = Rasterise(folder + "/" + p.file, p.width, p.height);
                if (p.surface) WritePixels(pixels, p.surface);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back(work);
    // All surfaces must be finished before the main thread reads them; the renderer is used on
    // this thread alone.
    for (std::thread& t : threads) t.join();

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int failed = 0;
    for (Picture& p : pictures) {
        SDL_Texture* texture = p.surface ? SDL_CreateTextureFromSurface(renderer, p.surface) : nullptr;
        if (!texture) {
            ++failed;
            continue;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Each picture is drawn over the last in the top-left corner at its listed size, not at
        // its place in the game.
        SDL_Rect target{0, 0, p.width, p.height};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        // The texture has its own copy of the pixels by now.
        SDL_FreeSurface(p.surface);
        p.surface = nullptr;
    }
    SDL_RenderPresent(renderer);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu pictures%s, %d failed, first present at %.1f ms\n", pictures.size(), warm ? " from the cache" : "", failed, ms);
    // This also frees the textures, to which no pointers were kept.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return failed ? 1 : 0;
}
