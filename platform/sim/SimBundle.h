#pragma once
// The phone's packages as the desktop has them (texts, permissions, gallery, both advertising
// networks and the screen their cards show on), for the targets that run on stand-ins:
// desktop, headless, the browser. A target adds its backend and app services.

#include <memory>
#include <optional>
#include <string>

#include "platform/app/TargetBundle.h"
#include "platform/sim/SimAdScreen.h"
#include "platform/sim/SimAdsProfile.h"
#include "platform/sim/SimFallbackAds.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimPrimaryAds.h"
#include "platform/sim/SimScreenshots.h"

namespace Platform {

class SimBundle : public TargetBundle {
public:
    ~SimBundle() override;

    // Every stand-in, as a run of the game has them; false (and Error()) on bad content.
    bool UseStandIns(const TargetSettings& settings);
    // Or one at a time (tests take what they need). Each goes into the app services, so the
    // target's app services are set first. Texts: false (and Error()) on a bad folder.
    bool UseLocalization(const std::string& folder);
    // The networks report to the World's executor: they are made as the bundle is installed.
    void UseAds(const SimAdsProfile& profile);
    void UsePermissions(RuntimePlatform platform, const std::string& file, std::optional<bool> autoAnswer);
    void UseGallery(const std::string& folder);

    SimLocalization& Texts() { return localization_; }
    SimAdScreen& AdScreen() { return adScreen_; }
    SimPrimaryAds* PrimaryAds() { return primaryAds_.get(); }
    SimFallbackAds* FallbackAds() { return fallbackAds_.get(); }
    SimPermissions* Permissions() { return permissions_.get(); }
    SimScreenshots* Screenshots() { return screenshots_.get(); }

    // The permission dialog sits over the game and answers before the game sees the pointer.
    void BeginFrame(World& world) override;
    FrameDue NextDue(const World& world) const override;
    void DumpInto(Json& dump) const override;
    bool LocateControl(const std::string& name, const World& world, Vector2& at) const override;

protected:
    void BeforeInstall(World& world) override;

private:
    SimLocalization localization_;
    std::unique_ptr<SimPermissions> permissions_;
    std::unique_ptr<SimScreenshots> screenshots_;
    std::optional<SimAdsProfile> ads_;
    SimAdScreen adScreen_;
    std::unique_ptr<SimPrimaryAds> primaryAds_;
    std::unique_ptr<SimFallbackAds> fallbackAds_;
};

} // namespace Platform
