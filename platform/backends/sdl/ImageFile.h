#pragma once
// Pictures as plain pixels: screenshots written as PNG, and any image SDL_image reads (PNG,
// SVG at its own size) for the tests that look at them.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace Platform {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Pixel, Pixel) = default;
};

struct PixelImage {
    int width = 0, height = 0;
    std::vector<Pixel> pixels; // rows from the top
    // Top-left origin, as image viewers show it; outside the picture a transparent pixel.
    Pixel At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? Pixel{} : pixels[size_t(y) * size_t(width) + size_t(x)];
    }
};

// False (and `error`) when the file cannot be read as an image.
bool ReadImage(const std::string& path, PixelImage& out, std::string& error);
// Reads what the renderer has drawn, scales it by `scale` and writes it as PNG, whole and
// flushed to the disk or not at all (what was at `path` then stays); `width` and `height`,
// when given, get the picture's size.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path, float scale, std::string& error,
                     int* width = nullptr, int* height = nullptr);

} // namespace Platform
