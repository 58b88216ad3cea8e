#pragma once
// The browser backend: the page's canvas drawn with Canvas 2D from the shared draw list, the
// browser rasterising the pictures, touches, mouse and keys from the page, frames at the
// display's pace (requestAnimationFrame), and no frames at all while the screen is still and
// nothing is due: the page then costs the phone nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/AppServices.h"
#include "platform/app/Backend.h"
#include "platform/graphics/CaptureView.h"

namespace Platform {

class DrawList;
class Overlay;
class TextInput;

struct WebBackendSettings {
    std::string contentDir = "/content"; // picture paths are relative to it
    std::string canvas = "#game";        // the page's canvas, as a CSS selector
};

class WebBackend : public Backend {
public:
    explicit WebBackend(const WebBackendSettings& settings);
    ~WebBackend() override;

    // Empty when the canvas is there.
    const std::string& Error() const;
    // Before the scene loads: the screen takes the canvas's size, and work posted to the
    // World's executor wakes a sleeping frame loop.
    void Attach(World& world);
    void ShowOverlay(Overlay& overlay);

    bool BeginFrame(World& world) override;
    void EndFrame(World& world) override;
    bool UsesFixedStep() const override { return false; }
    double FrameDelta() override;
    void IdleUntilDue(double seconds) override;

    // Runs `frame` once per display frame until it returns false; returns at once (the page's
    // event loop runs the frames). A still screen stops the frames until it is woken.
    void RunFrames(std::function<bool()> frame);
    // Makes the next display frame run, also while sleeping. Any thread... of which the page has one.
    void Wake();

    // Draws the World as it is now (or the view's camera alone) into a PNG file of the page's
    // file system, `scale` times the canvas's size.
    CaptureResult Capture(const World& world, const std::string& path, float scale, const CaptureView& view = {});

    // For measuring: the display frames run since the last call and the page's time they took
    // (the game's frame, drawing included; what the browser does with the canvas after is not).
    struct FrameWork {
        double frames = 0, milliseconds = 0, longest = 0;
    };
    FrameWork TakeFrameWork();

    // Typing on the page: a field's text comes through it.
    TextInput& Typing();

    // The frames drawn, and whether the last one held every picture at its size.
    size_t PresentCount() const;
    bool LastFrameWasFull() const;
    // The frame count at the first full frame, 0 before.
    uint64_t FirstFullFrame() const;
    // The frame count at the first frame with every picture, some perhaps at a size standing
    // in for the one asked; 0 before.
    uint64_t FirstCompleteFrame() const;
    const DrawList& LastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Platform
