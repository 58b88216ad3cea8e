/*
 * Stands in for the phone's permission system: it remembers answers by permission, opens a dialog
 * when asked for one not granted, and keeps the answers in a file. The constructor reads that
 * file. RequestUserPermission opens dialog_, BeginFrame passes it the pointer or the automatic
 * answer, and AnswerDialog records the result, closes the dialog and saves. A caller learns the
 * outcome by asking HasUserAuthorizedPermission again.
 */
#include "platform/sim/SimPermissions.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/Log.h"
#include "platform/sdk/Localization.h"

namespace Platform {

SimPermissions::SimPermissions(RuntimePlatform platform, std::string file, Localization* texts)
    : platform_(platform), file_(std::move(file)), texts_(texts)
{
    Load();
}

std::map<std::string, bool> SimPermissions::ParseAnswers(std::string_view text, const std::string& name)
{
    std::map<std::string, bool> answers;
    int number = 0;
    while (!text.empty()) {
        ++number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline; the rest of the text is then dropped, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        // Split at the last space, so the name before it may contain spaces itself. A space at
        // position 0 would leave an empty name and is refused.
        size_t space = line.rfind(' ');
        std::string_view answer = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (space == 0 || space == std::string_view::npos || (answer != "granted" && answer != "denied")) {
            // The phone would ask again; so do we.
            Log::Warning(name + ":" + std::to_string(number) + ": expected \"<permission> granted\" or \"<permission> denied\"; asking again");
            continue;
        }
        // When a permission appears twice, the later line wins.
        answers[std::string(line.substr(0, space))] = answer == "granted";
    }
    return answers;
}

void SimPermissions::Load()
{
    std::ifstream in(file_, std::ios::binary);
    if (!in) return; // nothing asked yet
    std::stringstream text;
    text << in.rdbuf();
    answers_ = ParseAnswers(text.str(), file_);
}

void SimPermissions::Save() const
{
    // Written beside the real file and renamed over it at the end, so a write that fails leaves
    // the earlier answers in place.
    std::string part = file_ + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        for (const auto& [permission, granted] : answers_) out << permission << (granted ? " granted\n" : " denied\n");
        out.flush();
        // One check after the flush covers a file that could not be opened as well as a failed
        // write. The enclosing block closes the stream before the rename.
        if (!out) {
            Log::Warning("cannot keep the permission answers in " + file_);
            std::remove(part.c_str());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file_, ec);
    if (ec) Log::Warning("cannot keep the permission answers in " + file_ + ": " + ec.message());
}

bool SimPermissions::HasUserAuthorizedPermission(const std::string& permission) const
{
    if (platform_ != RuntimePlatform::Android) return true;
    // A denied permission and one not yet asked for both read as false, so a denied one can be
    // requested again.
    auto it = answers_.find(permission);
    return it != answers_.end() && it->second;
}

void SimPermissions::RequestUserPermission(const std::string& permission)
{
    // One dialog at a time: a request made while another is open is dropped, not queued.
    if (HasUserAuthorizedPermission(permission) || dialog_) return;
    auto text = [&](const char* term, const char* english) {
        // GetTranslation returns the term itself when it has no text; that case and a missing
        // Localization both end in the English wording.
        std::string t = texts_ ? texts_->GetTranslation(term) : term;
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
    // The answer, the log line and the reset go in this order because the first two still read
    // dialog_.
    answers_[dialog_->permission] = allow;
    Log::Info(dialog_->permission + (allow ? " granted" : " denied"));
    dialog_.reset();
    Save();
    return true;
}

void SimPermissions::BeginFrame(Input& input, const Screen& screen)
{
    if (!dialog_) return;
    // The dialog stays open for one BeginFrame before it is answered: the first call after a
    // request sets dialogSeenAFrame_, the second answers. Whatever looks at OpenDialog in between
    // can see it.
    if (autoAnswer && dialogSeenAFrame_) {
        AnswerDialog(*autoAnswer);
        return;
    }
    dialogSeenAFrame_ = true;
    RoutePointerToPermissionDialog(*this, input, screen);
}

} // namespace Platform
