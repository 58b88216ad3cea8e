/*
 * Turns the outcome of a screenshot export into a localisation term, and the term into the popup's
 * text. Export events heard between OnEnable and OnDisable go through ShowTerm, which stores the
 * term in msgLoc, and end in ShowScreenshotStatusPopup. Because msgLoc keeps the term and not the
 * finished text, a language change can build the message again. The language subscription runs
 * from Awake to OnDestroy, so it outlasts a disable.
 */
#include "screenshots/ScreenPopupLocalize.h"

#include "ads/MediatonControl.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"
#include "platform/app/AppServices.h"

using namespace Platform;

namespace {

constexpr const char* SuccessTerm = "ScreenSuccessed";
constexpr const char* FailureTerm = "ScreenFailed";

Localization* LocalizationOf(const World& world) { return world.app ? world.app->localization : nullptr; }

} // namespace

const ClassDescription& ScreenPopupLocalize::Description()
{
    static const ClassDescription d{
        ClassBuilder<ScreenPopupLocalize, Behaviour>("ScreenPopupLocalize")
            .Field("popupScreenshot", &ScreenPopupLocalize::popupScreenshot)
            .Field("msgLoc", &ScreenPopupLocalize::msgLoc, Private | RunTime)
            .Operation("ShowScreenshotStatusPopup", &ScreenPopupLocalize::ShowScreenshotStatusPopup)
            .Operation("CloseScreenshotStatusPopup", &ScreenPopupLocalize::CloseScreenshotStatusPopup)
            .Operation("ExportFailurePermissionCallback", &ScreenPopupLocalize::ExportFailurePermissionCallback)};
    return d;
}

void ScreenPopupLocalize::Awake()
{
    // An open popup follows a language change like every other text.
    if (Localization* localization = LocalizationOf(GetWorld()))
        languageToken = localization->onLanguageChanged.Subscribe([this] {
            // Showing also activates the popup, so without the active check a language change
            // would reopen one the player has closed. The term is empty until a first result
            // arrives, and until then the popup keeps the text it has.
            if (popupScreenshot && popupScreenshot->IsActiveSelf() && !msgLoc.mTerm.empty()) ShowScreenshotStatusPopup(Message());
        });
}

void ScreenPopupLocalize::OnEnable()
{
    // Removed first, so that however often this is enabled each export updates the popup once.
    ScreenshotManager::onExportSuccess(GetWorld()).Unsubscribe(successToken);
    successToken = ScreenshotManager::onExportSuccess(GetWorld()).Subscribe([this](World& world, ExportedResolution resolution) {
        // The event passes the World it concerns; results from another World are ignored by
        // comparing addresses.
        if (&world == &GetWorld()) ExportSuccessCallback(resolution);
    });
    ScreenshotManager::onExportFailure(GetWorld()).Unsubscribe(failureToken);
    failureToken = ScreenshotManager::onExportFailure(GetWorld()).Subscribe([this](World& world, ExportedResolution resolution) {
        if (&world == &GetWorld()) ExportFailureCallback(resolution);
    });
}

void ScreenPopupLocalize::OnDisable()
{
    ScreenshotManager::onExportSuccess(GetWorld()).Unsubscribe(successToken);
    ScreenshotManager::onExportFailure(GetWorld()).Unsubscribe(failureToken);
    // Zeroed so that the next OnEnable does not try to remove a subscription that is already gone.
    successToken = failureToken = 0;
}

void ScreenPopupLocalize::OnDestroy()
{
    if (Localization* localization = LocalizationOf(GetWorld())) localization->onLanguageChanged.Unsubscribe(languageToken);
    languageToken = 0;
}

std::string ScreenPopupLocalize::Message() const
{
    std::string text = msgLoc.ToString(LocalizationOf(GetWorld()));
    // The extra line belongs to the success message only, and is added after translation, so it
    // reads the same in every language.
    return msgLoc.mTerm == SuccessTerm ? text + "\n'Pindora'" : text;
}

void ScreenPopupLocalize::ShowTerm(const std::string& term)
{
    // Set before Message() runs, since Message() reads the term from msgLoc.
    msgLoc.mTerm = term;
    ShowScreenshotStatusPopup(Message());
}

void ScreenPopupLocalize::ExportSuccessCallback(ExportedResolution) { ShowTerm(SuccessTerm); }

void ScreenPopupLocalize::ExportFailureCallback(ExportedResolution) { ShowTerm(FailureTerm); }

void ScreenPopupLocalize::ExportFailurePermissionCallback()
{
    msgLoc.mTerm = FailureTerm;
    MediatonControl::ShowBanner(GetWorld());
    ShowScreenshotStatusPopup(Message());
}

void ScreenPopupLocalize::ShowScreenshotStatusPopup(const std::string& msg)
{
    // With no popup object there is nothing to show, and the call ends quietly; the term stored by
    // the caller stays.
    SceneObject* popup = popupScreenshot.Get();
    if (!popup) return;
    popup->SetActive(true);
    if (Text* text = popup->GetComponentInChildren<Text>(true)) text->text = msg;
}

void ScreenPopupLocalize::CloseScreenshotStatusPopup()
{
    // The ads below are asked for even when the popup object is gone. The term is left in msgLoc.
    if (SceneObject* popup = popupScreenshot.Get()) popup->SetActive(false);
    MediatonControl::ShowInterstitial(GetWorld());
    MediatonControl::ShowBanner(GetWorld());
}
