// GameDressUp's own screenshot result popup. The gallery export itself is the screenshot
// button's and the screenshot package's.
#include "ads/MediatonControl.h"
#include "dressup/GameDressUp.h"
#include "platform/ui/Text.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

void GameDressUp::MakeScreenshotToGallery() {}

void GameDressUp::ShowScreenshotStatusPopup(const std::string& msg)
{
    SceneObject* popup = popupScreenshot.Get();
    if (!popup) return;
    popup->SetActive(true);
    if (Text* text = popup->GetComponentInChildren<Text>(true)) text->text = msg;
}

void GameDressUp::CloseScreenshotStatusPopup()
{
    if (popupScreenshot) popupScreenshot->SetActive(false);
    MediatonControl::ShowInterstitial(GetWorld());
}

} // namespace Tovi::SlotDecorator
