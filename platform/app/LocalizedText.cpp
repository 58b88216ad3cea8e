/*
 * Keeps a Text on the same object in step with the term: Refresh writes the translation when the
 * component is enabled and on each language change.
 */
#include "platform/app/LocalizedText.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/sdk/Localization.h"
#include "platform/ui/Text.h"
#include "platform/app/AppServices.h"

namespace Platform {

const ClassDescription& LocalizedText::Description()
{
    static const ClassDescription d{ClassBuilder<LocalizedText, Behaviour>("LocalizedText")
                                        .Requires({&Text::Description()})
                                        .Field("term", &LocalizedText::term)};
    return d;
}

void LocalizedText::Awake()
{
    // Subscribed from Awake to OnDestroy, not per enable, so a disabled component still follows
    // language changes. The callback captures this, so OnDestroy must unsubscribe.
    if (Localization* localization = GetWorld().app ? GetWorld().app->localization : nullptr)
        languageToken = localization->onLanguageChanged.Subscribe([this] { Refresh(); });
}

void LocalizedText::OnEnable() { Refresh(); }

void LocalizedText::OnDestroy()
{
    if (Localization* localization = GetWorld().app ? GetWorld().app->localization : nullptr)
        localization->onLanguageChanged.Unsubscribe(languageToken);
    languageToken = 0;
}

void LocalizedText::Refresh()
{
    Text* text = GetComponent<Text>();
    // An empty term leaves the text already in the component as it was.
    if (!text || term.empty()) return;
    text->text = LocalizedString{term}.ToString(GetWorld().app ? GetWorld().app->localization : nullptr);
}

} // namespace Platform
