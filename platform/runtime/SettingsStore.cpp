#include "platform/runtime/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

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

// JSON strings must be UTF-8; keys that are not are stored hex-encoded so that any
// byte string survives a round trip.
bool IsUtf8(const std::string& text)
{
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

std::string ToHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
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
std::optional<std::string> Parse(const std::string& text, std::map<std::string, int>& out)
{
    if (text.empty()) return "empty";
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // A cut-off file runs out of input; the parser then reports one past the end.
        if (e.byte > text.size()) return "truncated JSON";
        return "not valid JSON at byte " + std::to_string(e.byte);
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
        if (!section->is_object()) return "\"" + std::string(name) + "\" is not an object";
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

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { Read(); }

void SettingsStore::Read()
{
    values_.clear();
    dirty_ = false;

    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        // First run; a file standing where the folder should be is Flush's to report.
        if (errno == ENOENT || errno == ENOTDIR) return;
        Log::Warning("settings file " + path_ + " cannot be checked (" + ErrnoText(errno) +
                     "); starting with empty settings");
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        // Not ours to move aside; Flush will report why it cannot write.
        Log::Warning("settings file " + path_ + " is not a regular file; starting with empty settings");
        return;
    }

    std::string problem;
    std::string text;
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot be read: " + ErrnoText(errno);
    } else {
        char buffer[8192];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, size_t(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                problem = "cannot be read: " + ErrnoText(errno);
                break;
            }
        }
        ::close(fd);
    }

    std::string what;
    if (!problem.empty()) {
        what = problem;
    } else if (auto damage = Parse(text, values_)) {
        what = "is damaged (" + *damage + ")";
        values_.clear();
    } else {
        return;
    }

    // Moved aside rather than deleted, so a player's data can still be rescued by hand,
    // and so the next Flush does not overwrite it.
    std::string bad = path_ + ".bad";
    std::string kept;
    if (std::rename(path_.c_str(), bad.c_str()) == 0)
        kept = "kept as " + bad;
    else
        kept = "could not keep it as " + bad + " (" + ErrnoText(errno) + ")";
    Log::Warning("settings file " + path_ + " " + what + "; " + kept + ", starting with empty settings");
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

    auto fail = [this](const std::string& step, int error) {
        // Told once until a save succeeds again: a full disk would otherwise fill the log every frame.
        std::string message = "cannot save settings file " + path_ + ": " + step + " failed (" + ErrnoText(error) + ")";
        if (message != lastFailure_) Log::Error(message);
        lastFailure_ = message;
        return false;
    };

    Json root = {{"format", kFormat}, {"version", kVersion}, {"values", Json::object()}};
    for (const auto& [key, value] : values_) {
        if (IsUtf8(key))
            root["values"][key] = value;
        else
            root["hexKeys"][ToHex(key)] = value;
    }
    std::string text = root.dump(2) + "\n";

    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A file in the folder's place is "File exists" to libc++ and "Not a directory" to
    // libstdc++; the second says what is wrong, on every phone.
    std::error_code probe;
    if (ec == std::errc::file_exists && !std::filesystem::is_directory(folder, probe))
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) return fail("creating folder " + folder.string(), ec.value());

    std::string temp = path_ + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("opening " + temp, errno);
    if (!WriteAll(fd, text)) {
        int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("writing " + temp, error);
    }
    // The data must be on disk before the rename makes it the store, or a power cut
    // could leave an empty file under the real name.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("syncing " + temp, error);
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return fail("closing " + temp, error);
    }
    if (std::rename(temp.c_str(), path_.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return fail("renaming " + temp, error);
    }

    // The rename itself lives in the folder; sync that too so it survives a power cut.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail("opening folder " + folder.string(), errno);
    int syncResult = ::fsync(dir);
    int syncError = errno;
    ::close(dir);
    // Some file systems cannot sync a folder at all; the rename is as safe as it gets there.
    if (syncResult != 0 && syncError != EINVAL && syncError != ENOTSUP)
        return fail("syncing folder " + folder.string(), syncError);

    dirty_ = false;
    lastFailure_.clear();
    return true;
}

} // namespace Platform
