#include "platform/sim/SimScreenshots.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>

#include "platform/runtime/DurableFile.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/app/AppServices.h"

namespace Platform {

namespace fs = std::filesystem;

// Scans line by line and keeps the latest usable value. With home "/home/u", the line
// XDG_PICTURES_DIR="$HOME/Pics/" gives "/home/u/Pics"; a malformed line is skipped and leaves an
// earlier result standing.
std::string SimScreenshots::PicturesDirFromUserDirs(std::string_view text, const std::string& home)
{
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    std::string found;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.substr(0, key.size()) != key) continue;
        std::string_view value = line.substr(key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.remove_suffix(1);
        // The size test comes first because a lone quote is both front and back, and size() - 2
        // below would wrap around.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // Only the two forms the file is written in; anything else (other variables, quotes,
        // escapes) is not followed.
        if (value.find_first_of("\"\\`") != std::string_view::npos) continue;
        std::string path;
        if (value.substr(0, 6) == "$HOME/")
            path = home + "/" + std::string(value.substr(6));
        else if (!value.empty() && value.front() == '/')
            path = std::string(value);
        else
            continue;
        // A further variable, as in "$HOME/$X", would need a shell to expand it, so the line is
        // skipped.
        if (path.find('$') != std::string::npos) continue;
        // "$HOME/" alone means the folder is switched off.
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        found = path == home ? "" : path; // the last line wins, as with the shell
    }
    return found;
}

std::string SimScreenshots::DefaultGalleryDir(const std::string& game)
{
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures) return std::string(pictures) + "/" + game;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    std::string config = std::string(home) + "/.config";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) config = xdg;
    std::ifstream in(config + "/user-dirs.dirs");
    // A file that cannot be opened and a text that yields an empty path both end in the ~/Pictures
    // fallback.
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        std::string named = PicturesDirFromUserDirs(text.str(), home);
        if (!named.empty()) return named + "/" + game;
    }
    return std::string(home) + "/Pictures/" + game;
}

namespace {

// Fixed-width, zero-padded fields with the largest unit first make the names sort by time:
// 14:07:09 ends the stamp with "_140709".
std::string Stamp(const LocalDateTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

constexpr const char* kPartPrefix = ".export-";

// Gives the finished picture its name: the first of "<stamp>.png", "<stamp>_2.png", ... that
// is free. A hard link fails rather than replace, so another picture is never lost, and the
// picture was flushed to the disk before it gets a name.
std::string Publish(const fs::path& part, const fs::path& folder, const LocalDateTime& at, std::string& error)
{
    for (int n = 1; n < 1000; ++n) {
        std::string file = SimScreenshots::PictureName(at, n);
        fs::path name = folder / file;
        DurableWriteResult linked = LinkDurably(part.string(), name.string());
        if (linked.Ok()) return name.string();
        if (linked.error == EEXIST && linked.step.rfind("naming", 0) == 0) continue;
        // Named but the name may not survive a power cut: still a picture the player has.
        if (linked.step.rfind("naming", 0) != 0) return name.string();
        error = "cannot name the picture " + name.string() + ": " + std::strerror(linked.error);
        return "";
    }
    error = "too many pictures named " + SimScreenshots::PictureName(at) + " in " + folder.string();
    return "";
}

} // namespace

std::string SimScreenshots::PictureName(const LocalDateTime& at, int n)
{
    std::string name = "Pindora_" + Stamp(at);
    if (n > 1) name += "_" + std::to_string(n);
    return name + ".png";
}

SimScreenshots::SimScreenshots(std::string galleryDir) : galleryDir_(std::move(galleryDir))
{
    if (!galleryDir_.empty()) RemoveStaleParts(galleryDir_);
}

void SimScreenshots::RemoveStaleParts(const std::string& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        long owner = ProcessInName(entry, kPartPrefix, '.');
        if (owner < 0 || OtherProcessIsRunning(owner)) continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) (void)::unlink(it->path().c_str());
    }
}

void SimScreenshots::CaptureAndExport(World& world, float scale, const CaptureView& view, std::function<void(const ExportResult&)> done)
{
    auto fail = [&world, done](std::string why) {
        Log::Warning("cannot export the screenshot: " + why);
        ExportResult result;
        result.error = std::move(why);
        // Like the phone's package, the answer never comes inside the call.
        world.executor.Post([done, result] { done(result); });
    };
    if (!world.app) return fail("the game runs in no app");
    if (galleryDir_.empty()) return fail("there is no gallery folder: set HOME or XDG_PICTURES_DIR, or pass --gallery-dir DIR");
    std::error_code ec;
    fs::create_directories(galleryDir_, ec);
    if (ec || !fs::is_directory(galleryDir_)) return fail("cannot use the gallery folder " + galleryDir_ + ": " + (ec ? ec.message() : "not a folder"));

    LocalDateTime at = world.app->LocalNow();
    fs::path folder(galleryDir_);
    // The part's name holds the process id: copies of the game exporting into one gallery
    // never write into each other's part, and a dead copy's are known at the next start.
    fs::path part = folder / (kPartPrefix + std::to_string(::getpid()) + "." + std::to_string(++exports_) + ".png.part");
    world.app->CaptureScreenshotAtEndOfFrame(part.string(), scale, [&world, done, part, folder, at](const CaptureResult& capture) {
        ExportResult result;
        result.resolution = {capture.width, capture.height};
        if (!capture.ok) {
            result.error = capture.error;
        } else {
            result.file = Publish(part, folder, at, result.error);
            result.ok = !result.file.empty();
        }
        // Named or not, the part goes: a named picture keeps its own link to the data.
        std::error_code ignored;
        fs::remove(part, ignored);
        if (!result.ok) Log::Warning("cannot export the screenshot: " + result.error);
        world.executor.Post([done, result] { done(result); });
    }, view);
}

} // namespace Platform
