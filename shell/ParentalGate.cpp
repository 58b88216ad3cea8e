/*
 * Holds back an action until a multiplication is answered correctly. Ask either runs the action at
 * once, drops it, or hands it to the scene's gate, where Open draws the question, keeps the action
 * and shows the popup. BtnAnswer and BtnClose both end in Close, which forgets the action, so an
 * action belongs to one showing of the gate. While open, the gate is also a frame service of the
 * World: BeforeDrain takes the back key there and leaves the closing to Update.
 */
#include "shell/ParentalGate.h"

#include <algorithm>

#include "platform/app/AppServices.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/sdk/Localization.h"
#include "platform/ui/Text.h"

namespace Tovi {

using namespace Platform;

namespace {

// Numbers are written as words: a child who knows her digits still cannot read "seven".
constexpr const char* NumberWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// Replaces the first {0} and the first {1}, each found by search, so a translation may put them in
// either order or leave one out.
std::string Fill(std::string text, const std::string& first, const std::string& second)
{
    std::string marks[2] = {std::string(1, '{') + "0}", std::string(1, '{') + "1}"};
    const std::string* values[2] = {&first, &second};
    for (int i = 0; i < 2; ++i)
        if (size_t at = text.find(marks[i]); at != std::string::npos) text.replace(at, marks[i].size(), *values[i]);
    return text;
}

} // namespace

const ClassDescription& ParentalGate::Description()
{
    static const ClassDescription d{ClassBuilder<ParentalGate, CheckedScriptlet>("ParentalGate")
                                        .Field("gatePopup", &ParentalGate::gatePopup)
                                        .Field("questionText", &ParentalGate::questionText)
                                        .Field("answerLabels", &ParentalGate::answerLabels)
                                        .Field("open", &ParentalGate::open, RunTime)
                                        .Field("question", &ParentalGate::question, RunTime)
                                        .Field("answers", &ParentalGate::answers, RunTime)
                                        .Field("rightPlace", &ParentalGate::rightPlace, RunTime)
                                        .Operation("BtnAnswer", &ParentalGate::BtnAnswer)
                                        .Operation("BtnClose", &ParentalGate::BtnClose)};
    return d;
}

bool ParentalGate::IsEnabled(const World& world)
{
    // On unless the deployment says otherwise: a build for grown-ups may turn it off.
    return !world.app || world.app->deployment.Flag(DeploymentSection, "enabled", true);
}

void ParentalGate::Ask(World& world, std::function<void()> onPassed)
{
    if (!onPassed) return;
    // Tested before the gate is looked up, so a game with the gate turned off needs none in its
    // scene.
    if (!IsEnabled(world)) {
        onPassed();
        return;
    }
    ParentalGate* gate = world.FindObjectOfType<ParentalGate>(true);
    if (!gate || !gate->gatePopup) {
        Log::Warning("there is no parent's gate in the scene: nothing that leaves the game is opened");
        return;
    }
    gate->Open(std::move(onPassed));
}

void ParentalGate::OnAwake()
{
    if (gatePopup) gatePopup->SetActive(false);
}

void ParentalGate::OnDestroy()
{
    // The World was given a reference to this object, so it must be withdrawn before the gate is
    // gone.
    if (listening_) GetWorld().RemoveFrameService(*this);
    listening_ = false;
    onPassed_ = nullptr;
}

std::string ParentalGate::Term(const std::string& term, const std::string& english) const
{
    if (AppServices* app = GetWorld().app; app && app->localization) {
        std::string translated = app->localization->GetTranslation(term);
        if (translated != term) return translated; // a term no language has reads as itself
    }
    return english;
}

void ParentalGate::Open(std::function<void()> onPassed)
{
    Random& random = GetWorld().random;
    // The upper bound of Range is exclusive, hence the + 1: factors run from 3 to 9 and stay
    // inside NumberWords.
    const int a = random.Range(SmallestFactor, LargestFactor + 1);
    const int b = random.Range(SmallestFactor, LargestFactor + 1);
    const int product = a * b;
    // Near misses an adult tells apart at a glance: a row more or less of either factor, or
    // ten off. Three of them, all different.
    std::vector<int32_t> wrong;
    // At least three candidates survive for every pair of factors. The tightest case is 3 times 3:
    // 12 and 6 each come up twice, 19 is kept and -1 is refused, which leaves exactly 12, 6 and
    // 19.
    for (int candidate : {product + b, product - b, product + a, product - a, product + 10, product - 10})
        if (candidate > 0 && candidate != product && std::find(wrong.begin(), wrong.end(), candidate) == wrong.end())
            wrong.push_back(candidate);
    // Shuffled before the cut to three, so that chance picks which near misses are shown and not
    // their order in the list above.
    for (size_t i = wrong.size(); i > 1; --i) std::swap(wrong[i - 1], wrong[size_t(random.Range(0, int(i)))]);
    wrong.resize(AnswerCount - 1);

    rightPlace = random.Range(0, AnswerCount);
    answers.assign(wrong.begin(), wrong.end());
    // With three wrong answers in the list, place 3 is its end, which insert accepts.
    answers.insert(answers.begin() + rightPlace, product);

    question = Fill(Term("GateQuestion", "How much is {0} times {1}?"), Term("GateNumber" + std::to_string(a), NumberWords[a]),
                    Term("GateNumber" + std::to_string(b), NumberWords[b]));
    if (questionText) questionText->text = question;
    // Labels beyond the four answers are blanked, so no text from the scene remains on them.
    for (size_t i = 0; i < answerLabels.size(); ++i)
        if (answerLabels[i]) answerLabels[i]->text = i < answers.size() ? std::to_string(answers[i]) : "";

    onPassed_ = std::move(onPassed);
    open = true;
    if (gatePopup) gatePopup->SetActive(true);
    // Open may be called on a gate that is already open; the flag keeps it from registering twice.
    if (!listening_) GetWorld().AddFrameService(*this);
    listening_ = true;
}

void ParentalGate::Close()
{
    open = false;
    rightPlace = -1;
    onPassed_ = nullptr;
    if (gatePopup) gatePopup->SetActive(false);
    if (listening_) GetWorld().RemoveFrameService(*this);
    listening_ = false;
}

void ParentalGate::BtnAnswer(int32_t place)
{
    if (!open) return;
    // Compared before Close, which sets rightPlace to -1.
    const bool right = place == rightPlace;
    // Moved out first because Close clears onPassed_, and run last so that an action which opens
    // the gate again is not undone by this Close.
    std::function<void()> passed = std::move(onPassed_);
    Close();
    if (right && passed) passed();
}

void ParentalGate::BtnClose()
{
    if (open) Close();
}

void ParentalGate::BeforeDrain(World& world)
{
    if (!open || !world.input.GetKeyDown(KeyCode::Escape)) return;
    // Removing the key hides the press from whatever reads the input later in this frame.
    std::erase(world.input.keysDown, KeyCode::Escape);
    backPressed_ = true; // closed in Update: the frame is walking its services now
}

void ParentalGate::Update()
{
    if (!backPressed_) return;
    backPressed_ = false;
    BtnClose();
}

} // namespace Tovi
