#pragma once
// The browser target: the game on the page's canvas (touch, mouse, the browser drawing its
// pictures), sound through WebAudio, the data folder in IndexedDB, the gallery as a download,
// the browser's clipboard and language, and the phone's packages as stand-ins whose
// advertisements the canvas shows. Single-threaded: the stand-ins report in the frame loop.

#include <memory>

#include "platform/backends/web/WebBackend.h"
#include "platform/backends/web/WebServices.h"
#include "platform/sim/SimBundle.h"

namespace Platform {

class WebBundle : public SimBundle {
public:
    explicit WebBundle(const TargetSettings& settings);
    ~WebBundle() override;
    WebBackend& Page() { return *page_; }

protected:
    // The canvas measures the screen, posted work wakes the frames, the card is drawn; the
    // gallery becomes the browser's downloads and the data folder's saving starts.
    void AfterInstall(World& world) override;

private:
    std::unique_ptr<WebBackend> page_;
    std::unique_ptr<WebServices> services_;
    World* world_ = nullptr;
};

class WebTarget : public Target {
public:
    // The folder the page keeps in IndexedDB.
    std::string DefaultDataDir(const TargetSettings& settings) const override;
    std::unique_ptr<TargetBundle> Build(const TargetSettings& settings) const override;
    // The page of a bundle this target built.
    static WebBackend& PageOf(TargetBundle& bundle) { return static_cast<WebBundle&>(bundle).Page(); }
};

} // namespace Platform
