/*
 * Builds the simulated phone services and plugs them into the app services as raw pointers, while
 * the bundle keeps ownership. Texts, permissions and gallery are connected as soon as their Use
 * method runs. Ads take two steps: UseAds stores the profile, and BeforeInstall makes both
 * networks once there is a World whose executor they can report to. After that the bundle passes
 * frames to the permission dialog and describes the ad screen for dumps and control lookup.
 */
#include "platform/sim/SimBundle.h"

namespace Platform {

// Members go in reverse order of declaration, so the networks are destroyed before the ad screen
// they refer to, and the permissions before the texts.
SimBundle::~SimBundle() = default;

bool SimBundle::UseStandIns(const TargetSettings& settings)
{
    // Texts come first because UsePermissions looks at whether they are connected. A failure stops
    // here or at the ads, and what was connected before it stays connected.
    if (!UseLocalization(settings.contentDir + "/localization")) return false;
    SimAdsProfileResult ads = LoadSimAdsProfile(settings.adsProfile, settings.contentDir);
    if (!ads.Ok()) {
        error_ = ads.error;
        return false;
    }
    UseAds(ads.profile);
    UsePermissions(settings.platform, settings.dataDir + "/permissions.txt", settings.permissionAnswer);
    UseGallery(settings.galleryDir.empty() ? SimScreenshots::DefaultGalleryDir(settings.galleryName) : settings.galleryDir);
    return true;
}

bool SimBundle::UseLocalization(const std::string& folder)
{
    if (std::string problem = localization_.LoadFolder(folder); !problem.empty()) {
        error_ = problem;
        return false;
    }
    app_->localization = &localization_;
    return true;
}

// The viewer's behaviour reaches the ad screen at once, but the networks are made from the stored
// profile in BeforeInstall. A later call no longer changes the fallback network, which holds its
// own copy.
void SimBundle::UseAds(const SimAdsProfile& profile)
{
    ads_ = profile;
    adScreen_.viewer = profile.viewer;
    adScreen_.viewerAfter = profile.viewerAfter;
}

void SimBundle::UsePermissions(RuntimePlatform platform, const std::string& file, std::optional<bool> autoAnswer)
{
    // Worded in the player's language where there are texts, else in English.
    permissions_ = std::make_unique<SimPermissions>(platform, file, app_->localization ? &localization_ : nullptr);
    permissions_->autoAnswer = autoAnswer;
    app_->permissions = permissions_.get();
}

void SimBundle::UseGallery(const std::string& folder)
{
    screenshots_ = std::make_unique<SimScreenshots>(folder);
    app_->screenshots = screenshots_.get();
}

void SimBundle::BeforeInstall(World& world)
{
    // Without UseAds no network is made, and the ad pointers in the app services are left alone.
    if (!ads_) return;
    primaryAds_ = std::make_unique<SimPrimaryAds>(*ads_, world.executor, adScreen_);
    fallbackAds_ = std::make_unique<SimFallbackAds>(*ads_, world.executor, adScreen_);
    // The card goes before the SDKs hear of it; the SDKs report before the executor drains.
    world.AddFrameService(adScreen_);
    world.AddFrameService(*primaryAds_);
    world.AddFrameService(*fallbackAds_);
    app_->primaryAds = primaryAds_.get();
    app_->fallbackAds = fallbackAds_.get();
}

void SimBundle::BeginFrame(World& world)
{
    if (permissions_) permissions_->BeginFrame(world.input, world.screen);
}

FrameDue SimBundle::NextDue(const World&) const
{
    // Answered by itself, the dialog goes the next frame.
    if (permissions_ && permissions_->OpenDialog() && permissions_->autoAnswer) return FrameDue::Now();
    // A dialog without an automatic answer waits for input, so it asks for no frame of its own.
    return FrameDue::Never();
}

void SimBundle::DumpInto(Json& dump) const
{
    if (!ads_) return;
    Json banners = Json::array();
    for (size_t i = 0; i < SimAdScreen::BannerSlots; ++i) {
        const SimBanner& b = adScreen_.Banners()[i];
        // A slot has no network name until its network has filled it in, so unused slots stay out
        // of the dump.
        if (!b.network.empty())
            banners.push_back({{"network", b.network}, {"visible", b.visible}, {"width", b.widthPx}, {"height", b.heightPx}});
    }
    const bool showing = adScreen_.IsShowing();
    dump["advertising"]["screen"] = {{"showing", showing},
                                     {"network", showing ? adScreen_.Card().network : ""},
                                     {"kind", showing ? adScreen_.Card().kind : ""},
                                     {"banners", banners}};
}

// Finds one control, "AdClose", and only while a card shows. It gives the middle of the button: x
// 100 and width 40 make 120. On false, `at` is unchanged.
bool SimBundle::LocateControl(const std::string& name, const World& world, Vector2& at) const
{
    if (name != "AdClose" || !adScreen_.IsShowing()) return false;
    Rect r = SimAdScreen::CloseButtonRect(world.screen);
    at = {r.x + r.width / 2, r.y + r.height / 2};
    return true;
}

} // namespace Platform
