/*
 * Makes one button stand for one language. A press asks the localization service to switch and, if
 * that succeeds, stores the choice. The look is refreshed separately: ShowState runs at wake and
 * on the service's onLanguageChanged event, not from the press itself.
 */
#include "shell/ButtonLanguage.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/sdk/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/app/AppServices.h"

namespace Tovi {

using namespace Platform;

namespace {
// Null both when the world has no app and when the app has no localization, so callers need a
// single check.
Localization* LocalizationOf(const World& world) { return world.app ? world.app->localization : nullptr; }
} // namespace

const ClassDescription& ButtonLanguage::Description()
{
    static const ClassDescription d{ClassBuilder<ButtonLanguage, CheckedScriptlet>("ButtonLanguage")
                                        .Requires({&Button::Description()})
                                        .Field("language", &ButtonLanguage::language)
                                        .Operation("ChooseLanguage", &ButtonLanguage::ChooseLanguage)};
    return d;
}

void ButtonLanguage::OnAwake()
{
    if (Button* button = GetComponent<Button>()) button->AddListener([this] { ChooseLanguage(); });
    // The listener captures this, so the token is kept for OnDestroy to end the subscription
    // before the object is gone.
    if (Localization* localization = LocalizationOf(GetWorld()))
        languageToken = localization->onLanguageChanged.Subscribe([this] { ShowState(); });
    ShowState();
}

void ButtonLanguage::OnDestroy()
{
    if (Localization* localization = LocalizationOf(GetWorld())) localization->onLanguageChanged.Unsubscribe(languageToken);
    languageToken = 0;
}

void ButtonLanguage::ChooseLanguage()
{
    Localization* localization = LocalizationOf(GetWorld());
    // Leaving here on failure keeps a language that could not be set out of the settings store.
    if (!localization || !localization->SetCurrentLanguage(language)) {
        Log::Warning("there are no texts in the language \"" + language + "\"");
        return;
    }
    if (SettingsStore* store = GetWorld().settings) store->SetInt(LanguageKey, PackLanguageCode(language));
}

void ButtonLanguage::ShowState()
{
    // Without a localization service the label falls back to the bare code and no entry counts as
    // current.
    Localization* localization = LocalizationOf(GetWorld());
    // Each language is named in its own words, so that a player lost in a foreign one finds theirs.
    if (Text* label = GetSceneObject().GetComponentInChildren<Text>(true))
        label->text = localization ? localization->LanguageName(language) : language;
    // The current one stands out.
    bool current = localization && localization->CurrentLanguage() == language;
    if (Image* image = GetComponent<Image>()) image->color = current ? Colour{1, 0.86f, 0.55f, 1} : Colour{1, 1, 1, 1};
}

} // namespace Tovi
