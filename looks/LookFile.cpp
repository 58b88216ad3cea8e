/*
 * Turns the worn look and the saved looks into JSON text and back, and keeps them in one file.
 * Parse only judges text; Read wraps it and decides what becomes of the file: used as it is, moved
 * aside, or left alone with writing switched off for the run. Write obeys the canSave_ flag that
 * Read sets, so Read has to come first: until then the flag is true and a Write would replace
 * whatever is there. A Read that had to drop single looks raises needsWrite_, and the next
 * successful Write lowers it.
 */
#include "looks/LookFile.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/runtime/DurableFile.h"
#include "platform/runtime/Log.h"

namespace Tovi::Looks {
namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "dressup-looks";
// Parse accepts this number alone, so after raising it, files written with the old number read as
// damaged and are moved aside.
constexpr int kVersion = 1;
// A looks panel never needs more; a file claiming thousands is damaged, not generous.
constexpr size_t kMaxSaved = 64;
constexpr size_t kMaxItems = 256;

Json ToJson(const Look& look)
{
    Json items = Json::array();
    for (const LookItem& item : look.items) items.push_back({{"id", item.id}, {"colour", item.colour}});
    return items;
}

// Returns an empty string on success, otherwise the first problem found. On a problem `out` may
// already hold the items before the bad one, so callers pass a fresh look and throw it away.
std::string ReadLook(const Json& json, const std::string& where, Look& out)
{
    if (!json.is_array()) return where + " is not a list of items";
    if (json.size() > kMaxItems) return where + " has more than " + std::to_string(kMaxItems) + " items";
    for (size_t i = 0; i < json.size(); ++i) {
        const Json& item = json[i];
        std::string at = where + " item " + std::to_string(i);
        if (!item.is_object()) return at + " is not an object";
        auto id = item.find("id");
        if (id == item.end() || !id->is_string() || id->get<std::string>().empty()) return at + " has no \"id\" text";
        int colour = 0;
        if (auto c = item.find("colour"); c != item.end()) {
            // The type is tested before the value is fetched, so a text or 2.5 is refused here
            // instead of throwing. The range test comes before the cast to int, which therefore
            // loses nothing. An item without a colour keeps 0.
            if (!c->is_number_integer() || c->get<int64_t>() < 0 || c->get<int64_t>() > 255)
                return at + " has a \"colour\" that is not a number from 0 to 255";
            colour = int(c->get<int64_t>());
        }
        out.Add({id->get<std::string>(), colour});
    }
    return "";
}

} // namespace

std::string LookFile::ToText(const LooksData& data)
{
    Json root = {{"format", kFormat}, {"version", kVersion}};
    if (data.current) root["current"] = ToJson(*data.current);
    Json saved = Json::array();
    // An empty slot is written as null to hold its place: looks in slots 1 and 3 give [look, null,
    // look].
    for (const auto& look : data.saved) saved.push_back(look ? ToJson(*look) : Json(nullptr));
    root["saved"] = std::move(saved);
    // Ids come from the scene file; replace anything that is not UTF-8 rather than throw.
    return root.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

LooksParseResult LookFile::Parse(const std::string& text)
{
    LooksParseResult result;
    if (text.empty()) {
        result.error = "empty";
        return result;
    }
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    // The object test has to come first, since value() throws on anything else. Comparing the
    // dumped texts lets a marker that is missing (null) or of another type simply differ, without
    // a conversion error.
    if (!root.is_object() || root.value("format", Json()).dump() != Json(kFormat).dump()) {
        result.error = std::string("not a looks file (no \"format\":\"") + kFormat + "\" marker)";
        return result;
    }
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || *version != kVersion) {
        result.error = "unsupported version " + (version == root.end() ? std::string("(none)") : version->dump());
        return result;
    }
    // A look that does not read well is left out alone: the others are the player's too.
    if (auto current = root.find("current"); current != root.end()) {
        Look look;
        if (std::string problem = ReadLook(*current, "\"current\"", look); !problem.empty())
            result.dropped.push_back(problem);
        else
            result.data.current = std::move(look);
    }
    if (auto saved = root.find("saved"); saved != root.end()) {
        if (!saved->is_array() || saved->size() > kMaxSaved) {
            result.error = "\"saved\" is not a list of at most " + std::to_string(kMaxSaved) + " looks";
            // "current" may have been read by now. It is thrown away too, so that a result with an
            // error never carries looks.
            result.dropped.clear();
            result.data = {};
            return result;
        }
        for (size_t i = 0; i < saved->size(); ++i) {
            // The slot is added before its look is read, so a null or unreadable entry stays
            // behind as an empty slot and the later looks keep their numbers.
            result.data.saved.emplace_back();
            if ((*saved)[i].is_null()) continue;
            Look look;
            if (std::string problem = ReadLook((*saved)[i], "saved look " + std::to_string(i + 1), look); !problem.empty())
                result.dropped.push_back(problem);
            else
                result.data.saved.back() = std::move(look);
        }
    }
    return result;
}

LooksData LookFile::Read()
{
    canSave_ = true;
    needsWrite_ = false;
    Platform::FileRead read = Platform::ReadFileIfThere(path_);
    if (read.state == Platform::FileRead::State::Missing) return {};
    if (read.state == Platform::FileRead::State::Unusable) {
        // What is there may be the player's looks: it stays as it is, and nothing is written
        // over it this run.
        canSave_ = false;
        Platform::Log::Warning("looks file " + path_ + " " + read.problem +
                               "; starting without saved looks, and nothing is written over it this run");
        return {};
    }
    LooksParseResult parsed = Parse(read.text);
    if (parsed.error.empty() && parsed.dropped.empty()) {
        Platform::RemoveStaleTemporaryFiles(path_);
        return parsed.data;
    }
    std::string problem, after;
    if (!parsed.error.empty()) {
        problem = "is damaged (" + parsed.error + ")";
        after = "starting without saved looks";
        parsed.data = {};
    } else {
        problem = "has looks that cannot be read, left out: ";
        for (size_t i = 0; i < parsed.dropped.size(); ++i) problem += (i ? "; " : "") + parsed.dropped[i];
        after = "keeping the other looks";
    }
    // Kept aside for rescue by hand, and so that the next write does not bury it.
    Platform::KeptDamagedFile kept = Platform::KeepDamagedFile(path_);
    // Without the copy aside, the file in place is the only one, so writing is switched off. The
    // looks that did read well are still returned for use in this run.
    if (!kept.Ok()) {
        canSave_ = false;
        Platform::Log::Warning("looks file " + path_ + " " + problem + "; could not keep it as " + kept.copy + " (" +
                               std::strerror(kept.error) + "), " + after +
                               ", and nothing is written over it this run");
        return parsed.data;
    }
    Platform::Log::Warning("looks file " + path_ + " " + problem + "; kept as " + kept.copy + ", " + after);
    Platform::RemoveStaleTemporaryFiles(path_);
    // The looks that read well are not to wait for the next change to be on disk again.
    needsWrite_ = parsed.error.empty();
    return parsed.data;
}

bool LookFile::Write(const LooksData& data)
{
    if (!canSave_) return false; // told once, when the file was read
    Platform::DurableWriteResult written = Platform::WriteFileDurably(path_, ToText(data));
    if (written.Ok()) {
        if (!lastFailure_.empty()) Platform::Log::Info("looks file " + path_ + " is saved again");
        lastFailure_.clear();
        needsWrite_ = false;
        return true;
    }
    std::string message = "cannot save looks file " + path_ + ": " + written.step + " failed (" +
                          std::strerror(written.error) + ")";
    // The message names the step and the system's reason, so a repeat of the same failure stays
    // quiet while a different one is logged.
    if (message != lastFailure_) Platform::Log::Error(message);
    lastFailure_ = message;
    return false;
}

} // namespace Tovi::Looks
