/*
 * Connects each menu button's click to its action when the component awakes. OnClick adds the
 * listener to the Button on the same object, and the link buttons go on through OpenPastTheGate,
 * which hands the opening of the page to ParentalGate. Where a page differs by platform, the click
 * picks the key; the address itself is looked up only after the gate has let the action through.
 */
#include "shell/ShellButtons.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "shell/ParentalGate.h"
#include "shell/ShellPages.h"
#include "platform/app/AppServices.h"

namespace Tovi {

using namespace Platform;

namespace {

// Gives every button class here the same requirement, a Button on its object, which OnClick relies
// on to have something to listen to.
template <class C>
ClassBuilder<C, CheckedScriptlet> Describe(const char* name)
{
    ClassBuilder<C, CheckedScriptlet> builder(name);
    builder.Requires({&Button::Description()});
    return builder;
}

// The listener keeps the World and a copy of the action but not the component, so an action must
// get all it needs from the World it is passed.
void OnClick(Component& self, std::function<void(World&)> action)
{
    World& world = self.GetWorld();
    if (Button* button = self.GetComponent<Button>()) button->AddListener([&world, action] { action(world); });
}

// Without app services the platform counts as Desktop, which leads to the "Other" pages below.
RuntimePlatform RunningPlatform(const World& world) { return world.app ? world.app->platform : RuntimePlatform::Desktop; }

// A page outside the game opens only past the parent's gate; the page is the one of the click.
void OpenPastTheGate(World& world, std::string_view key)
{
    // The action may run long after the click, and it keeps only a view of the key. The text
    // behind the key must outlive the wait, as the ShellPage constants do; a view of a temporary
    // string would dangle.
    ParentalGate::Ask(world, [&world, key] { OpenShellPage(world, key); });
}

} // namespace

const ClassDescription& ButtonExit::Description()
{
    static const ClassDescription d{Describe<ButtonExit>("ButtonExit")};
    return d;
}

void ButtonExit::OnAwake()
{
    OnClick(*this, [](World& world) {
        if (world.app) world.app->Quit();
    });
    // Deactivates the whole object, so the Button on it goes too.
    if (RunningPlatform(GetWorld()) == RuntimePlatform::IPhonePlayer) GetSceneObject().SetActive(false);
}

const ClassDescription& ButtonMoreGames::Description()
{
    static const ClassDescription d{Describe<ButtonMoreGames>("ButtonMoreGames")};
    return d;
}

void ButtonMoreGames::OnAwake()
{
    OnClick(*this, [](World& world) {
        switch (RunningPlatform(world)) {
        case RuntimePlatform::Android: OpenPastTheGate(world, ShellPage::MoreGamesAndroid); break;
        case RuntimePlatform::IPhonePlayer: OpenPastTheGate(world, ShellPage::MoreGamesIos); break;
        default: OpenPastTheGate(world, ShellPage::MoreGamesOther); break;
        }
    });
}

const ClassDescription& ButtonPatreon::Description()
{
    static const ClassDescription d{Describe<ButtonPatreon>("ButtonPatreon")};
    return d;
}

void ButtonPatreon::OnAwake()
{
    OnClick(*this, [](World& world) { OpenPastTheGate(world, ShellPage::Patreon); });
}

const ClassDescription& ButtonPrivacyPolicy::Description()
{
    static const ClassDescription d{Describe<ButtonPrivacyPolicy>("ButtonPrivacyPolicy")};
    return d;
}

void ButtonPrivacyPolicy::OnAwake()
{
    OnClick(*this, [](World& world) { OpenPastTheGate(world, ShellPage::PrivacyPolicy); });
}

const ClassDescription& ButtonRateGame::Description()
{
    static const ClassDescription d{Describe<ButtonRateGame>("ButtonRateGame")};
    return d;
}

void ButtonRateGame::OnAwake()
{
    OnClick(*this, [](World& world) {
        switch (RunningPlatform(world)) {
        case RuntimePlatform::Android: OpenPastTheGate(world, ShellPage::RateGameAndroid); break;
        case RuntimePlatform::IPhonePlayer: OpenPastTheGate(world, ShellPage::RateGameIos); break;
        default: OpenPastTheGate(world, ShellPage::RateGameOther); break;
        }
    });
}

} // namespace Tovi
