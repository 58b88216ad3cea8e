#pragma once
// The parent's gate: a sum for grown-ups that stands before every page outside the game, and
// before anything later that spends money or changes privacy settings. The game is made for
// young children: a multiplication written in words, with four numbers to choose from, is
// instant for an adult and a lucky guess at best for a child who cannot read yet.
//
// The right answer runs what was asked for; a wrong one, the close button, a tap beside the
// window and the back key close the gate and run nothing. Questions and the place of the right
// answer come from the World's random source, so a seeded headless run repeats itself.
// The deployment file can turn the gate off ("parentalGate" section, "enabled").

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/CheckedScriptlet.h"
#include "platform/runtime/World.h"

namespace Platform {
class Text;
}

namespace Tovi {

class ParentalGate : public CheckedScriptlet, public Platform::FrameService {
    PLATFORM_COMPONENT(ParentalGate)
public:
    static constexpr const char* DeploymentSection = "parentalGate";
    static constexpr int AnswerCount = 4;
    static constexpr int SmallestFactor = 3, LargestFactor = 9;

    // Scene: the popup over the game, its question and the labels of its answer buttons (the
    // buttons call BtnAnswer with their place, the dim and the close button BtnClose).
    Platform::Ref<Platform::SceneObject> gatePopup;
    Platform::Ref<Platform::Text> questionText;
    std::vector<Platform::Ref<Platform::Text>> answerLabels;

    // What the gate shows, for the state dump.
    bool open = false;
    std::string question;
    std::vector<int32_t> answers;

    // Runs `onPassed` once a grown-up has answered the gate of `world`, or at once where the
    // deployment turns the gate off. Without a gate in the scene nothing runs.
    static void Ask(Platform::World& world, std::function<void()> onPassed);
    static bool IsEnabled(const Platform::World& world);

    // A new question; what an earlier one would have run is dropped.
    void Open(std::function<void()> onPassed);
    void BtnAnswer(int32_t place);
    void BtnClose();
    // The place of the right answer while open, else -1.
    int32_t RightPlace() const { return open ? rightPlace : -1; }

    // The back key closes an open gate and goes no further: taken before the frame's updates,
    // where it would quit the game.
    void BeforeDrain(Platform::World& world) override;
    // It listens for the back key only; a key press wakes the frame loop by itself.
    Platform::FrameDue NextDue(const Platform::World&) const override { return backPressed_ ? Platform::FrameDue::Now() : Platform::FrameDue::Never(); }

protected:
    void OnAwake() override;
    void Update() override;
    // A back press is seen in the next frame; otherwise it waits for input.
    Platform::FrameDue NextFrameDue() const override { return backPressed_ ? Platform::FrameDue::Now() : Platform::FrameDue::Never(); }
    void OnDestroy() override;

private:
    void Close();
    std::string Term(const std::string& term, const std::string& english) const;

    int32_t rightPlace = -1;
    std::function<void()> onPassed_;
    bool listening_ = false;
    bool backPressed_ = false;
};

} // namespace Tovi
