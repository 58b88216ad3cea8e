#pragma once
// Keeps the canvas's child named "SafeArea" inside the screen's safe area, clear of notches
// and rounded corners, and tells listeners when the screen turns or changes size. The first
// live SafeArea watches the screen for all of them; what was seen last is kept for the whole
// World, also while no SafeArea is alive.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Screen.h"

namespace Platform {
class Canvas;
class RectTransform;
} // namespace Platform

class SafeArea : public Platform::Behaviour {
    PLATFORM_COMPONENT(SafeArea)
public:
    static Platform::Event<>& OnResolutionOrOrientationChanged(Platform::World& world);

    void ApplySafeArea();

protected:
    void Awake() override;
    void Update() override;
    // The screen changes with the window, which wakes the loop.
    Platform::FrameDue NextFrameDue() const override { return Platform::FrameDue::Never(); }
    void OnDestroy() override;

private:
    void OrientationChanged();
    void SafeAreaChanged();
    void ResolutionChanged();

    // What the World's SafeAreas share.
    struct Shared {
        Platform::Event<> OnResolutionOrOrientationChanged;
        std::vector<SafeArea*> helpers;
        bool screenChangeVarsInitialized = false;
        Platform::ScreenOrientation lastOrientation = Platform::ScreenOrientation::Portrait;
        Platform::Vector2 lastResolution;
        Platform::Rect lastSafeArea;
    };
    Shared& State() const { return Single<Shared>(); }

    Platform::Ref<Platform::Canvas> canvas;
    Platform::Ref<Platform::RectTransform> safeAreaTransform;
};
