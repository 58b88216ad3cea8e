#pragma once
// The localization package's component for UI texts: keeps its object's text showing the
// term in the current language, and retranslates it when the language changes.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace Platform {

class LocalizedText : public Behaviour {
    PLATFORM_COMPONENT(LocalizedText)
public:
    std::string term;

    // Shows the term's text now.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Event<>::Token languageToken = 0;
};

} // namespace Platform
