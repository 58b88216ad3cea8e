/*
 * Simulates asking for permissions: a request opens one dialog, AnswerDialog puts the answer into
 * answers_, and the whole map is written to the answers file. The constructor reads that file
 * before any query can run. Once Load meets a file it cannot read, or a damaged one it cannot keep
 * aside, it clears canSave_ and Save does nothing for the rest of the run, while answers still
 * work in memory. BeginFrame must be called each frame for the dialog to get the pointer or the
 * automatic answer.
 */
#include "platform/sim/SimPermissions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/runtime/DurableFile.h"
#include "platform/runtime/Log.h"
#include "platform/sdk/Localization.h"

namespace Platform {

SimPermissions::SimPermissions(RuntimePlatform platform, std::string file, Localization* texts)
    : platform_(platform), file_(std::move(file)), texts_(texts)
{
    Load();
}

std::map<std::string, bool> SimPermissions::ParseAnswers(std::string_view text, const std::string& name,
                                                        std::vector<int>* badLines)
{
    std::map<std::string, bool> answers;
    int number = 0;
    while (!text.empty()) {
        // Empty lines are counted too, so that the number matches the line's place in the file.
        ++number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        // The last space splits the line, so a name may hold spaces: "a b granted" grants "a b". A
        // line ending in "\r" is refused below, because its answer is then "granted\r".
        size_t space = line.rfind(' ');
        std::string_view answer = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (space == 0 || space == std::string_view::npos || (answer != "granted" && answer != "denied")) {
            // The phone would ask again; so do we.
            if (badLines)
                badLines->push_back(number);
            else
                Log::Warning(name + ":" + std::to_string(number) + ": expected \"<permission> granted\" or \"<permission> denied\"; asking again");
            continue;
        }
        // A later line for the same permission wins.
        answers[std::string(line.substr(0, space))] = answer == "granted";
    }
    return answers;
}

void SimPermissions::Load()
{
    // Whatever the file is, a dead run's part files are no answers.
    RemoveLeftovers();
    FileRead read = ReadFileIfThere(file_);
    if (read.state == FileRead::State::Missing) return; // nothing asked yet
    if (read.state == FileRead::State::Unusable) {
        // It may hold the player's answers: left as it is, and not written over this run.
        canSave_ = false;
        Log::Warning("permissions file " + file_ + " " + read.problem +
                     "; asking again, and the answers are not kept this run");
        return;
    }
    std::vector<int> badLines;
    answers_ = ParseAnswers(read.text, file_, &badLines);
    if (!badLines.empty()) {
        std::string lines;
        // With 12 bad lines the first ten are listed, followed by " and 2 more".
        for (size_t i = 0; i < badLines.size() && i < 10; ++i) lines += (i ? ", " : "") + std::to_string(badLines[i]);
        if (badLines.size() > 10) lines += " and " + std::to_string(badLines.size() - 10) + " more";
        std::string what = "permissions file " + file_ + " has lines that are not \"<permission> granted\" or \"<permission> denied\" (line " + lines + ")";
        // Must come before Save, which writes file_ anew from the good answers only and would lose
        // the damaged lines.
        KeptDamagedFile kept = KeepDamagedFile(file_);
        if (!kept.Ok()) {
            canSave_ = false;
            Log::Warning(what + "; could not keep it as " + kept.copy + " (" + std::strerror(kept.error) +
                         "), asking again for those, and the answers are not kept this run");
            return;
        }
        Log::Warning(what + "; kept as " + kept.copy + ", asking again for those");
        // The answers that read well go back at once.
        Save();
    }
}

void SimPermissions::RemoveLeftovers() const
{
    RemoveStaleTemporaryFiles(file_);
    // Earlier versions wrote through this one fixed name.
    struct stat info {};
    std::string part = file_ + ".part";
    // lstat does not follow links, so a link or a folder of this name is left alone; only a
    // regular file is removed.
    if (::lstat(part.c_str(), &info) == 0 && S_ISREG(info.st_mode)) (void)::unlink(part.c_str());
}

void SimPermissions::Save()
{
    if (!canSave_) return; // told once, when the file was read
    std::string text;
    for (const auto& [permission, granted] : answers_) text += permission + (granted ? " granted\n" : " denied\n");
    DurableWriteResult written = WriteFileDurably(file_, text);
    if (written.Ok()) {
        lastFailure_.clear();
        return;
    }
    std::string message = "cannot keep the permission answers in " + file_ + ": " + written.step + " failed (" +
                          std::strerror(written.error) + ")";
    // Saves that keep failing in the same way are logged once. A success clears lastFailure_, so a
    // later failure is told again.
    if (message != lastFailure_) Log::Warning(message);
    lastFailure_ = message;
}

bool SimPermissions::HasUserAuthorizedPermission(const std::string& permission) const
{
    if (platform_ != RuntimePlatform::Android) return true;
    auto it = answers_.find(permission);
    // Denied and not yet asked both read as false, so a denied permission can be requested again.
    return it != answers_.end() && it->second;
}

void SimPermissions::RequestUserPermission(const std::string& permission)
{
    // A request made while a dialog is open is dropped, not queued.
    if (HasUserAuthorizedPermission(permission) || dialog_) return;
    auto text = [&](const char* term, const char* english) {
        std::string t = texts_ ? texts_->GetTranslation(term) : term;
        // GetTranslation gives the term back when it has no text, and a null texts_ has the same
        // effect here, so both cases end in the English wording.
        return t == term ? std::string(english) : t;
    };
    Dialog dialog;
    dialog.permission = permission;
    dialog.message = text("PermissionStorage", "Allow Pindora to access photos and media on your device?");
    dialog.allow = text("PermissionAllow", "Allow");
    dialog.deny = text("PermissionDeny", "Deny");
    dialog_ = std::move(dialog);
    dialogSeenAFrame_ = false;
}

bool SimPermissions::AnswerDialog(bool allow)
{
    if (!dialog_) return false;
    answers_[dialog_->permission] = allow;
    Log::Info(dialog_->permission + (allow ? " granted" : " denied"));
    dialog_.reset();
    Save();
    return true;
}

void SimPermissions::BeginFrame(Input& input, const Screen& screen)
{
    if (!dialog_) return;
    // The test is whether autoAnswer is set, not its value: false denies. A request made after
    // frame 5's BeginFrame is first seen in frame 6 and answered in frame 7.
    if (autoAnswer && dialogSeenAFrame_) {
        AnswerDialog(*autoAnswer);
        return;
    }
    dialogSeenAFrame_ = true;
    RoutePointerToPermissionDialog(*this, input, screen);
}

} // namespace Platform
