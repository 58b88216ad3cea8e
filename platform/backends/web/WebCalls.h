#pragma once
// The browser's side of drawing (js/libwebcanvas.js), as the C++ side calls it.

#include <cstdint>

extern "C" {
int dressup_web_canvas_open();
// Nine floats: canvas width and height in pixels, pixels per CSS pixel, the safe area's
// insets (left, top, right, bottom) in pixels, the canvas's place on the page in CSS pixels.
void dressup_web_canvas_measure(float* out);
// The page answers through dressup_web_picture_done(owner, ticket, handle).
void dressup_web_picture_request(void* owner, uint32_t ticket, const char* bytes, uint32_t length, int svg, int rasterWidth,
                                 int rasterHeight, int cropX, int cropY, int cropWidth, int cropHeight,
                                 const char* key, int urgent);
void dressup_web_picture_free(uint32_t handle);
// The owner goes: what it asked for and is still being made is dropped when done.
void dressup_web_picture_forget(void* owner);
int dressup_web_text_width(const char* text, int pixelSize);
int dressup_web_text_height(int pixelSize);
uint32_t dressup_web_text_make(const char* layout);
int dressup_web_capture(const float* commands, int count, const float* clips, int clipCount, uint32_t background, int clears,
                        float scale, const char* path, int* size);
void dressup_web_draw(const float* commands, int count, const float* clips, int clipCount, uint32_t background, int clears);
}
