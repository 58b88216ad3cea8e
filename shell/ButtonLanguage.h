#pragma once
// One entry of the menu's language choice: shows its language's own name and, when pressed,
// makes it the game's language at once and keeps the choice in the settings store.

#include <string>

#include "framework/CheckedScriptlet.h"

namespace Tovi {

class ButtonLanguage : public CheckedScriptlet {
    PLATFORM_COMPONENT(ButtonLanguage)
public:
    std::string language; // a code like "es"

    // Settings store key of the player's choice: the code packed into an integer (see
    // Platform::PackLanguageCode); absent while the system's language is followed.
    static constexpr const char* LanguageKey = "language";

    void ChooseLanguage();

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    void ShowState();
    unsigned languageToken = 0;
};

} // namespace Tovi
