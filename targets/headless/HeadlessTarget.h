#pragma once
// The headless target: no window, the fixed step, the phone's packages as stand-ins. Tests,
// replays and benchmarks run on it, and so does `dressup --headless`.

#include <memory>

#include "platform/app/TargetBundle.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/headless/HeadlessClipboard.h"
#include "platform/backends/headless/HeadlessTextInput.h"
#include "platform/sim/SimBundle.h"

namespace Platform {

class HeadlessBundle : public SimBundle {
public:
    // The backend, app services, clipboard and typing; the stand-ins are added with Use*.
    HeadlessBundle();
    HeadlessBackend& Headless() { return headless_; }
    HeadlessTextInput& Typing() { return typing_; }

private:
    HeadlessBackend headless_;
    AppServices services_;
    HeadlessClipboard ownClipboard_;
    HeadlessTextInput typing_;
};

class HeadlessTarget : public Target {
public:
    struct Tuning {
        // Each frame's draw list is built as a window would build it (tests of what is drawn).
        bool buildDrawLists = false;
        // The stand-ins' card and banners go into it.
        bool showOverlay = false;
    };
    HeadlessTarget() = default;
    explicit HeadlessTarget(Tuning tuning) : tuning_(tuning) {}

    // The XDG data folder ($XDG_DATA_HOME or ~/.local/share, then dressup).
    std::string DefaultDataDir(const TargetSettings&) const override;
    std::unique_ptr<TargetBundle> Build(const TargetSettings& settings) const override;

private:
    Tuning tuning_;
};

} // namespace Platform
