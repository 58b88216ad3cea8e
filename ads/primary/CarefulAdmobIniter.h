#pragma once
// Starts the primary advertising network once, before the first frame, and gives it 50 s of
// frame time to load its first advertisement of any kind; otherwise it starts the fallback
// network and switches the primary rewarded loop off. Its shared state is its World's: the
// mediation and the primary controllers read it.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/runtime/Component.h"

namespace Platform {
class PrimaryAdsSdk;
struct InitializationStatus;
template <class E>
struct EnumDescription;
} // namespace Platform

class CarefulAdmobIniter : public Platform::Behaviour {
    PLATFORM_COMPONENT(CarefulAdmobIniter)
public:
    enum class InitState : int32_t { NotStarted, Started, Finish, Failed };

    // What the World's primary network start-up tells the other controllers.
    struct Shared {
        bool offAdmob = false;
        int32_t admobAdsWorking = 0;
        InitState state = InitState::NotStarted;
        float initStartTime = -1;
        float initTime = -1;
    };
    static Shared& Of(const Platform::World& world);

    void InitAndCall(std::function<void()> onFinish);
    // The SDK of the running app, or none.
    static Platform::PrimaryAdsSdk* Sdk(const Platform::World& world);

protected:
    void Start() override;

private:
    Platform::FrameRoutine CorWait(float time, std::function<void()> onFinish);
    void CompleteInitialization(const Platform::InitializationStatus& status, const std::function<void()>& onFinish);
    void StartFallback();

    float timeWaitAdmob = 50;
    Platform::FrameRoutine corWait;
};

template <>
struct Platform::EnumDescription<CarefulAdmobIniter::InitState> {
    static constexpr const char* name = "InitState";
    static std::span<const std::string_view> Names()
    {
        static constexpr std::string_view names[] = {"NotStarted", "Started", "Finish", "Failed"};
        return names;
    }
};
