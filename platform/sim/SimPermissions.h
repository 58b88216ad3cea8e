#pragma once
// The desktop's runtime permissions. Pretending to be Android, a permission starts not
// granted; a request opens the system-style dialog, and the answer is kept the way the phone
// keeps it: in this stand-in's own file, apart from the game's settings. On desktop and iOS
// every permission reads as granted.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/AppServices.h"
#include "platform/sdk/Permissions.h"

namespace Platform {

class Localization;

class SimPermissions : public Permissions {
public:
    // `file` keeps the answers; `texts` words the dialog (English without it).
    SimPermissions(RuntimePlatform platform, std::string file, Localization* texts = nullptr);

    // Headless runs have no one to press the dialog's buttons: this answers it the frame after
    // it opens. None leaves it open for a replay to answer.
    std::optional<bool> autoAnswer;

    // Once a frame, before the game's components run: the automatic answer, and the pointer to
    // the dialog while one is open.
    void BeginFrame(Input& input, const Screen& screen);

    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission) override;
    const Dialog* OpenDialog() const override { return dialog_ ? &*dialog_ : nullptr; }
    bool AnswerDialog(bool allow) override;

    // The answers file's text: lines of "<permission> granted" or "<permission> denied". A
    // line of another form is skipped (asked again) and its number goes to `badLines`, or
    // without them it is logged, naming `name` and the line.
    static std::map<std::string, bool> ParseAnswers(std::string_view text, const std::string& name,
                                                    std::vector<int>* badLines = nullptr);
    // False when this run keeps the answers in memory only: the file could not be read, or
    // was damaged and could not be moved aside.
    bool CanSave() const { return canSave_; }

private:
    // A file that cannot be read, or a folder in its place, is left as it is and never
    // written over that run; one with damaged lines is kept as ".bad" and the good answers
    // written again, as with the settings.
    void Load();
    void Save();
    void RemoveLeftovers() const;

    RuntimePlatform platform_;
    std::string file_;
    Localization* texts_;
    std::map<std::string, bool> answers_; // permission -> granted
    std::optional<Dialog> dialog_;
    bool dialogSeenAFrame_ = false;
    bool canSave_ = true;
    std::string lastFailure_;
};

} // namespace Platform
