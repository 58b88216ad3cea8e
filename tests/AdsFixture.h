#pragma once
// A headless run with the advertising stand-ins, for the advertising and unlocking tests:
// the World, both simulated SDKs on their threads, the screen they show their cards on, and
// the frame clock that drives them all.

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "platform/app/AppServices.h"
#include "platform/sim/SimAdScreen.h"
#include "platform/sim/SimFallbackAds.h"
#include "platform/sim/SimPrimaryAds.h"

namespace TestSupport {

// A working phone with quick networks; tests take what they need away.
Platform::SimAdsProfile QuickProfile();
// Only the advertising controllers.
std::string AdsOnlyScene();
// Those and the primary interstitial and banner controllers, each on an object of its own,
// as the shipped scene has them.
std::string AllAdsScene();
// The screen test scene with locked items, the reward dialog on "Canvas" and the advertising
// controllers. List 0 holds Skin, Tops (copy), Tops, Bottoms; list 1 holds Shoes, Bottoms,
// Tops B. Item 3 of both Tops groups and of Tops B is the locked "Purple Tee"; "Blue Shirt"
// (item 4 of Tops) is locked too. "ExtraLockA" and "ExtraLockB" are listed in `unlock`.
nlohmann::json UnlockScene();

// The one set-up of TestSupport::Game with the advertising networks, and the log with its
// threads and times.
class AdsGame {
public:
    // `settingsFile`: the settings file of an earlier run, for a restart; `platform`: what
    // the game believes it runs on.
    explicit AdsGame(const Platform::SimAdsProfile& profile, const std::string& sceneJson = AdsOnlyScene(),
                     const std::string& settingsFile = "",
                     Platform::RuntimePlatform platform = Platform::RuntimePlatform::Desktop);
    ~AdsGame();

    Platform::World& world() { return game_->world(); }
    Game& game() { return *game_; }
    Platform::SimPrimaryAds& primary() { return *game_->bundle().PrimaryAds(); }
    Platform::SimFallbackAds& fallback() { return *game_->bundle().FallbackAds(); }
    Platform::SimAdScreen& screen() { return game_->bundle().AdScreen(); }
    // What the settings file holds now.
    std::string SettingsFile();

    void Frames(int count) { game_->Frames(count); }
    void Seconds(double seconds) { Frames(int(seconds * 60 + 0.5)); }
    // Runs frames until `done` or the time is up; true when done.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    double Now() { return world().time.time; }

    // Log lines with the thread that wrote them.
    struct Line {
        std::string text;
        std::thread::id thread;
        double time = 0; // game time of the frame that wrote it
    };
    // Game times of the lines that begin with `prefix`.
    std::vector<double> Times(const std::string& prefix) const;
    const std::vector<Line>& Log() const { return lines_; }
    bool Logged(const std::string& text) const;
    size_t Count(const std::string& text) const;
    std::thread::id frameThread = std::this_thread::get_id();

private:
    std::unique_ptr<Game> game_;
    std::vector<Line> lines_;
    int sink_ = 0;
};

} // namespace TestSupport
