#include "platform/runtime/SettingsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/runtime/DurableFile.h"
#include "platform/runtime/HexKeys.h"
#include "platform/runtime/Log.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "dressup-settings";
constexpr int kVersion = 1;

std::string ErrnoText(int error) { return std::strerror(error); }

// Keys go into log lines; quote them and never let stray bytes through.
std::string Quoted(const std::string& key)
{
    return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> FromHex(const std::string& hex)
{
    if (hex.size() % 2 != 0) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += char(high << 4 | low);
    }
    return bytes;
}

std::optional<int> ToInt(const Json& value)
{
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v > uint64_t(INT_MAX)) return std::nullopt;
        return int(v);
    }
    if (value.is_number_integer()) {
        auto v = value.get<int64_t>();
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        return int(v);
    }
    return std::nullopt;
}

// Returns what is wrong with `text` as a whole, or nothing when it parsed into `out`; a value
// that cannot be read is left out and named in `dropped`.
std::optional<std::string> ParseValues(const std::string& text, std::map<std::string, int>& out,
                                       std::vector<std::string>& dropped)
{
    if (text.empty()) return "empty";
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // A cut-off file runs out of input; the parser then reports one past the end.
        if (e.byte > text.size()) return "truncated JSON";
        return "not valid JSON at byte " + std::to_string(e.byte);
    } catch (const Json::exception& e) {
        // Numbers too large for a double end up here; the library's "[json.exception...] "
        // prefix means nothing to a player.
        std::string why = e.what();
        if (size_t end = why.find("] "); why.rfind("[json.", 0) == 0 && end != std::string::npos) why.erase(0, end + 2);
        return "not valid JSON (" + why + ")";
    }
    if (!root.is_object()) return "not a settings file (top level is not an object)";
    auto format = root.find("format");
    if (format == root.end() || !format->is_string() || *format != kFormat)
        return "not a settings file (no \"format\":\"" + std::string(kFormat) + "\" marker)";
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer()) return "no version number";
    if (*version != kVersion) return "unsupported version " + version->dump();

    std::map<std::string, int> values;
    auto readSection = [&](const char* name, bool hexKeys) -> std::optional<std::string> {
        auto section = root.find(name);
        if (section == root.end()) {
            if (hexKeys) return std::nullopt; // only present when needed
            return "no \"values\" object";
        }
        if (!section->is_object()) {
            // Appended rather than added up: GCC 12 takes `"\"" + std::string(...)` at -O3 for
            // an overlapping copy (-Wrestrict, a false alarm) and would print it in every build.
            std::string problem = "\"";
            problem += name;
            problem += "\" is not an object";
            return problem;
        }
        for (auto& [stored, value] : section->items()) {
            std::string key = stored;
            if (hexKeys) {
                auto decoded = FromHex(stored);
                if (!decoded) {
                    dropped.push_back("bad hex key " + Quoted(stored));
                    continue;
                }
                key = *decoded;
            }
            auto number = ToInt(value);
            if (!number) {
                // A long value is cut short: the warning is one line.
                std::string shown = value.dump(-1, ' ', true, Json::error_handler_t::replace); // ASCII: safe to cut
                if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
                dropped.push_back(Quoted(key) + " (" + shown + " is not a 32-bit integer)");
                continue;
            }
            values[key] = *number;
        }
        return std::nullopt;
    };
    if (auto problem = readSection("values", false)) return problem;
    if (auto problem = readSection("hexKeys", true)) return problem;
    out = std::move(values);
    return std::nullopt;
}

// Every fault of the file must read as damage, whatever part of the parser finds it.
std::optional<std::string> Parse(const std::string& text, std::map<std::string, int>& out, std::vector<std::string>& dropped)
{
    try {
        return ParseValues(text, out, dropped);
    } catch (const std::exception& e) {
        return std::string("cannot be parsed (") + e.what() + ")";
    }
}

} // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path))
{
    Read();
    if (canSave_) RemoveStaleTemporaryFiles(path_);
}

void SettingsStore::Read()
{
    values_.clear();
    dirty_ = false;
    canSave_ = true;

    FileRead read = ReadFileIfThere(path_);
    if (read.state == FileRead::State::Missing) return; // first run
    if (read.state == FileRead::State::Unusable) {
        // Nothing that is there may be lost: whatever cannot be read stays as it is, and this
        // run keeps its settings in memory only.
        canSave_ = false;
        Log::Warning("settings file " + path_ + " " + read.problem +
                     "; starting with default settings, which will not be saved this run");
        return;
    }

    std::vector<std::string> dropped;
    if (auto damage = Parse(read.text, values_, dropped)) {
        values_.clear();
        KeepDamaged("is damaged (" + *damage + ")", "starting with empty settings");
        return;
    }
    if (dropped.empty()) return;
    std::string names;
    for (size_t i = 0; i < dropped.size() && i < 10; ++i) names += (i ? ", " : "") + dropped[i];
    if (dropped.size() > 10) names += " and " + std::to_string(dropped.size() - 10) + " more";
    // The values that read well are written again at once, without the ones left out.
    if (KeepDamaged("has values that cannot be read, left out: " + names,
                    "keeping the other " + std::to_string(values_.size()) + " values"))
        dirty_ = true;
}

bool SettingsStore::KeepDamaged(const std::string& what, const std::string& after)
{
    KeptDamagedFile kept = KeepDamagedFile(path_);
    if (kept.Ok()) {
        Log::Warning("settings file " + path_ + " " + what + "; kept as " + kept.copy + ", " + after);
        return true;
    }
    // Left where it is, so the next save must not replace it either.
    canSave_ = false;
    Log::Warning("settings file " + path_ + " " + what + "; could not keep it as " + kept.copy + " (" +
                 ErrnoText(kept.error) + "), " + after + ", which will not be saved this run");
    return false;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const
{
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(const std::string& key, int value)
{
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = value;
    }
    dirty_ = true;
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::DeleteKey(const std::string& key)
{
    if (values_.erase(key)) dirty_ = true;
}

bool SettingsStore::Flush()
{
    if (!dirty_) return true;
    if (!canSave_) return false; // told once, when the store was read

    Json root = {{"format", kFormat}, {"version", kVersion}, {"values", Json::object()}};
    for (const auto& [key, value] : values_) {
        if (IsUtf8(key))
            root["values"][key] = value;
        else
            root["hexKeys"][ToHex(key)] = value;
    }
    std::string text = root.dump(2) + "\n";

    if (DurableWriteResult written = WriteFileDurably(path_, text); !written.Ok()) {
        // Told once until a save succeeds again: a full disk would otherwise fill the log every frame.
        std::string message = "cannot save settings file ";
        message += path_;
        message += ": ";
        message += written.step;
        message += " failed (";
        message += ErrnoText(written.error);
        message += ")";
        if (message != lastFailure_) Log::Error(message);
        lastFailure_ = std::move(message);
        return false;
    }

    dirty_ = false;
    lastFailure_.clear();
    return true;
}

} // namespace Platform
