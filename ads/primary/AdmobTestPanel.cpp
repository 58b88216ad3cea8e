/*
 * Builds the diagnostics line from the primary network's state and puts it into a text component
 * each time Update runs. The hidden button's handler counts presses in the settings store and,
 * past the threshold, switches the panel's scene object on and off.
 */
#include "ads/primary/AdmobTestPanel.h"

#include <charconv>

#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/CarefulRewardAdmobAds.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"

using namespace Platform;


const ClassDescription& AdmobTestPanel::Description()
{
    static const ClassDescription d{ClassBuilder<AdmobTestPanel, Behaviour>("AdmobTestPanel")
                                        .Field("textLine", &AdmobTestPanel::textLine)
                                        .Field("sFalse", &AdmobTestPanel::sFalse, Private)
                                        .Field("sTrue", &AdmobTestPanel::sTrue, Private)
                                        .StaticField("text", &Shared::text)
                                        .Operation("OnClick_HiddenClicker", &AdmobTestPanel::OnClick_HiddenClicker)};
    return d;
}

// Returns a reference into the World's shared state, so a caller can append to the trace as well
// as read it.
std::string& AdmobTestPanel::Trace(const World& world) { return const_cast<World&>(world).Single<Shared>().text; }

// Without a settings store the count reads 0 and the setter does nothing, so the button then never
// opens the panel.
int AdmobTestPanel::clicks() const { return GetWorld().settings ? GetWorld().settings->GetInt(ClicksKey, 0) : 0; }

void AdmobTestPanel::clicks(int value)
{
    if (GetWorld().settings) GetWorld().settings->SetInt(ClicksKey, value);
}

void AdmobTestPanel::OnClick_HiddenClicker()
{
    // The first five presses only count; the sixth finds 5 < 5 false and toggles. The count is
    // stored and not reset, so later presses toggle at once.
    if (clicks() < clicksForShow) {
        clicks(clicks() + 1);
        return;
    }
    GetSceneObject().SetActive(!GetSceneObject().IsActiveSelf());
}

// Rebuilds line_ and returns a reference to it, so the next call overwrites what an earlier caller
// still holds.
const std::string& AdmobTestPanel::StatusLine()
{
    line_.clear();
    line_ += "init:";
    const CarefulAdmobIniter::Shared& primary = CarefulAdmobIniter::Of(GetWorld());
    line_ += EnumDescription<CarefulAdmobIniter::InitState>::Names()[size_t(primary.state)];
    if (primary.state == CarefulAdmobIniter::InitState::Finish) {
        char number[32];
        // to_chars writes no terminating null, so the append below needs the end pointer.
        auto [end, error] = std::to_chars(number, number + sizeof number, primary.initTime);
        line_ += '(';
        line_.append(number, end);
        line_ += ')';
    }
    CarefulRewardAdmobAds* rewarded = CarefulRewardAdmobAds::Instance(GetWorld());
    line_ += ", ad:";
    // A missing controller reads as false here and for ld, like one without an ad.
    line_ += rewarded && rewarded->rewardedAd ? sTrue : sFalse;
    line_ += ", ld:";
    line_ += rewarded && rewarded->IsReadyToShow() ? sTrue : sFalse;
    line_ += ", ";
    line_ += Trace(GetWorld());
    return line_;
}

void AdmobTestPanel::Update()
{
    const std::string& line = StatusLine();
    if (Text* t = textLine.Get())
        if (t->text != line) t->text = line;
}
