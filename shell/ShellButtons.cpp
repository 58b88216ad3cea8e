/*
 * Connects each menu button to its action. At wake, OnClick adds a listener to the Button on the
 * same object; at the click, that listener quits the app or passes a page key to OpenShellPage,
 * which looks up the address.
 */
#include "shell/ShellButtons.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "shell/ShellPages.h"
#include "platform/app/AppServices.h"

namespace Tovi {

using namespace Platform;

namespace {

// Starts a description that already requires a Button. The builder is returned unfinished, so a
// class can still add fields or operations to it.
template <class C>
ClassBuilder<C, CheckedScriptlet> Describe(const char* name)
{
    ClassBuilder<C, CheckedScriptlet> builder(name);
    builder.Requires({&Button::Description()});
    return builder;
}

// The listener holds the world by reference and its own copy of the action, but not the component.
// The world must therefore outlive the button's listeners.
void OnClick(Component& self, std::function<void(World&)> action)
{
    World& world = self.GetWorld();
    if (Button* button = self.GetComponent<Button>()) button->AddListener([&world, action] { action(world); });
}

// A world without an app counts as desktop; OpenShellPage then returns without opening anything.
RuntimePlatform RunningPlatform(const World& world) { return world.app ? world.app->platform : RuntimePlatform::Desktop; }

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
    // This switches off the whole object, not just the click.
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
        // The default case takes the desktop and any platform not named here, so a newly added
        // platform gets the general page until it has its own case.
        switch (RunningPlatform(world)) {
        case RuntimePlatform::Android: OpenShellPage(world, ShellPage::MoreGamesAndroid); break;
        case RuntimePlatform::IPhonePlayer: OpenShellPage(world, ShellPage::MoreGamesIos); break;
        default: OpenShellPage(world, ShellPage::MoreGamesOther); break;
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
    OnClick(*this, [](World& world) { OpenShellPage(world, ShellPage::Patreon); });
}

const ClassDescription& ButtonPrivacyPolicy::Description()
{
    static const ClassDescription d{Describe<ButtonPrivacyPolicy>("ButtonPrivacyPolicy")};
    return d;
}

void ButtonPrivacyPolicy::OnAwake()
{
    OnClick(*this, [](World& world) { OpenShellPage(world, ShellPage::PrivacyPolicy); });
}

const ClassDescription& ButtonRateGame::Description()
{
    static const ClassDescription d{Describe<ButtonRateGame>("ButtonRateGame")};
    return d;
}

void ButtonRateGame::OnAwake()
{
    OnClick(*this, [](World& world) {
        // The choice is made separately from the one for more games, so a new platform needs a
        // case in both switches.
        switch (RunningPlatform(world)) {
        case RuntimePlatform::Android: OpenShellPage(world, ShellPage::RateGameAndroid); break;
        case RuntimePlatform::IPhonePlayer: OpenShellPage(world, ShellPage::RateGameIos); break;
        default: OpenShellPage(world, ShellPage::RateGameOther); break;
        }
    });
}

} // namespace Tovi
