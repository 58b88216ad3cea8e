#pragma once
// What the frame loop needs from a backend: input before a frame, drawing after it.

namespace Platform {

class World;

class Backend {
public:
    virtual ~Backend() = default;
    // Fills the frame's input. False when the player closed the window.
    virtual bool BeginFrame(World& world) = 0;
    // Draws and presents the frame.
    virtual void EndFrame(World& world) = 0;
    // True for the fixed step of headless runs; false for measured frame times.
    virtual bool UsesFixedStep() const = 0;
    // Seconds since the previous frame, for backends without a fixed step.
    virtual double FrameDelta() { return 0; }
    // After a frame: when the screen has settled, sleeps until input or posted work arrives or
    // `seconds` of real time pass (infinity: only for those), and returns at once otherwise.
    // The next FrameDelta counts the sleep in full. Backends without a window never sleep.
    virtual void IdleUntilDue(double seconds) { (void)seconds; }
};

} // namespace Platform
