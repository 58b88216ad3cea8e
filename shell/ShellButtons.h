#pragma once
// The menu's link and exit buttons. Each sits on a UI button's object and wires its action to
// the button's click at creation; the more-games and rate buttons read the running platform
// at the click. A page outside the game opens only once the parent's gate (ParentalGate) is
// passed; quitting needs no gate.

#include "framework/CheckedScriptlet.h"

namespace Tovi {

// Quits the app. iOS apps do not quit themselves, so on iOS the button hides.
class ButtonExit : public CheckedScriptlet {
    PLATFORM_COMPONENT(ButtonExit)
protected:
    void OnAwake() override;
};

class ButtonMoreGames : public CheckedScriptlet {
    PLATFORM_COMPONENT(ButtonMoreGames)
protected:
    void OnAwake() override;
};

class ButtonPatreon : public CheckedScriptlet {
    PLATFORM_COMPONENT(ButtonPatreon)
protected:
    void OnAwake() override;
};

class ButtonPrivacyPolicy : public CheckedScriptlet {
    PLATFORM_COMPONENT(ButtonPrivacyPolicy)
protected:
    void OnAwake() override;
};

class ButtonRateGame : public CheckedScriptlet {
    PLATFORM_COMPONENT(ButtonRateGame)
protected:
    void OnAwake() override;
};

} // namespace Tovi
