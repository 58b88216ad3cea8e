#pragma once
// Starts the fallback advertising network when the primary one has not proved itself, and
// once it runs, starts loading its banner, interstitial and rewarded advertisement.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/sdk/FallbackAdsSdk.h"

class OstraAdsIniter : public Platform::Behaviour, public Platform::FallbackInitializationListener {
    PLATFORM_COMPONENT(OstraAdsIniter)
public:
    // The first loaded one, inactive ones included, kept until it is destroyed.
    static OstraAdsIniter* inst(const Platform::World& world);
    static Platform::FallbackAdsSdk* Sdk(const Platform::World& world);

    void InitializeAds();
    void OnFallbackInitComplete() override;
    void OnFallbackInitFailed(Platform::FallbackInitializationError error, const std::string& message) override;

    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;
    bool isInit = false;
    Platform::FrameRoutine initEnum;

protected:
    void Awake() override;

private:
    Platform::FrameRoutine WaitInit();
    // The World's one, once found.
    struct Shared {
        Platform::Ref<OstraAdsIniter> pinstance;
    };
};
