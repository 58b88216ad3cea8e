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

// Returns what is wrong with `text`, or nothing when it parsed into `out`.
std::optional<std::string> ParseValues(const std::string& text, std::map<std::string, int>& out)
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
                if (!decoded) return "bad hex key " + Quoted(stored);
                key = *decoded;
            }
            auto number = ToInt(value);
            if (!number) return "value for key " + Quoted(key) + " is not a 32-bit integer";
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
std::optional<std::string> Parse(const std::string& text, std::map<std::string, int>& out)
{
    try {
        return ParseValues(text, out);
    } catch (const std::exception& e) {
        return std::string("cannot be parsed (") + e.what() + ")";
    }
}

// The process id in a temporary name of `fileName`, 0 for the old fixed name, -1 for others.
long TemporaryOwner(std::string_view entry, std::string_view fileName)
{
    std::string prefix = std::string(fileName) + ".tmp";
    if (entry.substr(0, prefix.size()) != prefix) return -1;
    std::string_view rest = entry.substr(prefix.size());
    if (rest.empty()) return 0;
    if (rest[0] != '.') return -1;
    rest.remove_prefix(1);
    size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return -1;
    long pid = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (i == dot) continue;
        if (c < '0' || c > '9') return -1;
        if (i < dot && pid < 100000000) pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool ProcessIsRunning(long pid)
{
    if (pid <= 0 || pid > INT_MAX) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path))
{
    Read();
    if (canSave_) RemoveStaleTemporaryFiles();
}

void SettingsStore::Read()
{
    values_.clear();
    dirty_ = false;
    canSave_ = true;

    // Nothing that is there may be lost: whatever cannot be read stays as it is, and this
    // run keeps its settings in memory only.
    auto leaveAlone = [this](const std::string& what) {
        canSave_ = false;
        Log::Warning("settings file " + path_ + " " + what +
                     "; starting with default settings, which will not be saved this run");
    };

    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        // First run; a file standing where the folder should be is Flush's to report.
        if (errno == ENOENT || errno == ENOTDIR) return;
        return leaveAlone("cannot be checked (" + ErrnoText(errno) + ")");
    }
    if (S_ISDIR(info.st_mode)) return leaveAlone("is a folder");
    if (!S_ISREG(info.st_mode)) return leaveAlone("is not a regular file");

    std::string text;
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return leaveAlone("cannot be read (" + ErrnoText(errno) + ")");
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, size_t(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            int error = errno;
            ::close(fd);
            return leaveAlone("cannot be read (" + ErrnoText(error) + ")");
        }
    }
    ::close(fd);

    if (auto damage = Parse(text, values_)) {
        values_.clear();
        KeepDamagedFile("is damaged (" + *damage + ")");
    }
}

void SettingsStore::KeepDamagedFile(const std::string& what)
{
    // Moved aside rather than deleted, so a player's data can still be rescued by hand, and
    // earlier rescue copies move up a number instead of being overwritten.
    const std::string bad = path_ + ".bad";
    auto numbered = [&bad](int n) { return n == 0 ? bad : bad + "." + std::to_string(n); };
    (void)::unlink(numbered(kKeptDamagedFiles - 1).c_str());
    for (int n = kKeptDamagedFiles - 2; n >= 0; --n) (void)std::rename(numbered(n).c_str(), numbered(n + 1).c_str());

    struct stat info {};
    int error = 0;
    if (::lstat(bad.c_str(), &info) == 0)
        error = EEXIST; // an earlier copy could not move up; it is not to be overwritten
    else if (std::rename(path_.c_str(), bad.c_str()) != 0)
        error = errno;
    if (error == 0) {
        Log::Warning("settings file " + path_ + " " + what + "; kept as " + bad + ", starting with empty settings");
        return;
    }
    // Left where it is, so the next save must not replace it either.
    canSave_ = false;
    Log::Warning("settings file " + path_ + " " + what + "; could not keep it as " + bad + " (" + ErrnoText(error) +
                 "), starting with default settings, which will not be saved this run");
}

void SettingsStore::RemoveStaleTemporaryFiles() const
{
    namespace fs = std::filesystem;
    fs::path file(path_);
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    const std::string fileName = file.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        long owner = TemporaryOwner(entry, fileName);
        if (owner < 0) continue;
        // A save of another running copy may be under way; ours cannot be, so a file with
        // our id is a dead process's that had it before.
        if (owner != 0 && owner != long(::getpid()) && ProcessIsRunning(owner)) continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) (void)::unlink(it->path().c_str());
    }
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
