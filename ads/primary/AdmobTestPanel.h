#pragma once
// The hidden advertising diagnostics panel: while shown it has one line, refreshed every
// frame, with the primary start-up, the primary rewarded ad and its trace. A hidden button
// outside the panel opens and closes it once it has been pressed `clicksForShow` times, a
// count kept in the settings store.

#include <string>

#include "platform/runtime/Component.h"

namespace Platform {
class Text;
}

class AdmobTestPanel : public Platform::Behaviour {
    PLATFORM_COMPONENT(AdmobTestPanel)
public:
    Platform::Ref<Platform::Text> textLine;
    // The rewarded ad's trace in the World: "rq, " at each request, then one code per event.
    struct Shared {
        std::string text = "no text";
    };
    static std::string& Trace(const Platform::World& world);
    static constexpr int clicksForShow = 5;
    static constexpr const char* ClicksKey = "hiddenPlaceClicks";

    void OnClick_HiddenClicker();
    // The line as it is now.
    const std::string& StatusLine();

protected:
    void Update() override;
    // The status line changes with the SDK's reports, which come in frames of their own.
    Platform::FrameDue NextFrameDue() const override { return Platform::FrameDue::Never(); }

private:
    int clicks() const;
    void clicks(int value);

    std::string sFalse = "<color=red>false</color>";
    std::string sTrue = "<color=green>true</color>";
    std::string line_; // reused, so that a shown panel allocates nothing per frame
};
