/*
 * Gives the tests a game to drive and the surroundings they need: captured log lines, temporary
 * folders, a disk that can run full, and a child process without root's rights. A Game puts its
 * settings file into a new folder, then builds the store and the world on top of it. Tests load a
 * scene, advance frames and look objects up by path. The full disk is a real small tmpfs where
 * mounting is permitted, otherwise a limit set through SimulateDiskRoomForTests.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/AdsComponents.h"
#include "platform/runtime/DurableFile.h"
#include "unlock/UnlockComponents.h"

namespace TestSupport {

LogCapture::LogCapture()
{
    // The sink keeps a pointer to this object, so the destructor must remove it before lines_ is
    // gone.
    sink_ = Platform::Log::AddSink([this](Platform::LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() { Platform::Log::RemoveSink(sink_); }

std::vector<std::string> LogCapture::Lines(Platform::LogLevel level) const
{
    std::vector<std::string> found;
    for (const LogLine& line : lines_)
        if (line.level == level) found.push_back(line.text);
    return found;
}

std::string MakeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dressup-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so `pattern` itself holds the new folder's path
    // afterwards.
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return pattern;
}

FullableDisk::FullableDisk(size_t bytes) : path_(MakeTempDir())
{
    std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0)
        mounted_ = true;
    else
        why_ = std::string("cannot mount a small disk (") + std::strerror(errno) + "); the full disk is simulated";
}

FullableDisk::~FullableDisk()
{
    // Also lifts the simulated limit, which would otherwise outlast this object and reach later
    // tests.
    MakeRoom();
    // Unmounting has to come before remove_all, which cannot delete a folder that is still a mount
    // point. MNT_DETACH lets it succeed even while a file there is open.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void FullableDisk::Fill(size_t room)
{
    if (!mounted_) {
        Platform::SimulateDiskRoomForTests((long long)room);
        return;
    }
    std::string filler = path_ + "/.filler";
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(path_.c_str(), &disk), 0);
    const std::string block(4096, 'x');
    // Whole blocks first, then single bytes into the last block, down to the room asked for.
    for (;;) {
        ASSERT_EQ(::statvfs(path_.c_str(), &disk), 0);
        size_t free = size_t(disk.f_bavail) * size_t(disk.f_frsize);
        if (free <= room) break;
        // Free space is counted in whole blocks, so it can end below `room`. With blocks of 4096,
        // 12288 free and a room of 5000, the writes are 4096 and 3192 bytes, and 4096 stay free.
        size_t n = std::min(block.size(), free - room);
        if (::write(fd, block.data(), n) <= 0) break;
    }
    ::fsync(fd);
    ::close(fd);
}

void FullableDisk::MakeRoom()
{
    Platform::SimulateDiskRoomForTests(-1);
    if (mounted_) ::unlink((path_ + "/.filler").c_str());
}

// Runs `body` in a forked child, because a process that has given up root cannot take it back.
// Only the returned text crosses the pipe; whatever else the body changes in memory is lost with
// the child.
std::string InChildWithoutRights(const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
    pid_t child = ::fork();
    if (child < 0) return std::string("fork: ") + std::strerror(errno);
    if (child == 0) {
        ::close(fds[0]);
        std::string report;
        // The group has to go first: once the user is no longer root, setgid would be refused.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            report = std::string("cannot drop root: ") + std::strerror(errno);
        else
            report = body();
        // _exit skips the exit handlers and buffers that the child inherited from the test runner,
        // which would otherwise run or be written twice.
        if (::write(fds[1], report.data(), report.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[512];
    // read returns 0 only when no write end is open, hence the parent closes its own first.
    // Draining the pipe before waitpid keeps a long report from blocking the child while the
    // parent waits for it.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        report.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // This is the raw wait status, not the exit code: an exit with 2 shows as 512 on Linux.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (child ended with status " + std::to_string(status) + ")";
    return report;
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, without an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

Game::Game(const std::string& settingsFile, const Platform::SimAdsProfile* ads)
{
    dataDir = MakeTempDir();
    if (!settingsFile.empty()) WriteFile(dataDir + "/settings.json", settingsFile);
    DressUpApp::RegisterAllComponents(registry_);
    app().persistentDataPath = dataDir;
    if (ads) bundle_.UseAds(*ads);
    settings_ = std::make_unique<Platform::SettingsStore>(dataDir + "/settings.json");
    world_ = std::make_unique<Platform::World>();
    world_->settings = settings_.get();
    world_->resources = &resources_;
    bundle_.InstallInto(*world_);
}

Game::~Game()
{
    // The world goes first, since it holds plain pointers to the settings and resources and may
    // still use the folder.
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void Game::Load(const std::string& json)
{
    std::string error = TryLoad(json);
    ASSERT_EQ(error, "");
}

std::string Game::TryLoad(const std::string& json, bool create)
{
    Platform::SceneLoader loader(*world_, registry_);
    return loader.LoadBuffer(json, "test.json", create).error;
}

void Game::Frames(int count)
{
    for (int i = 0; i < count; ++i) {
        world_->input.BeginFrame();
        world_->RunFrame();
    }
}

// Searches the scene before the templates, so an object hides a template with the same path. It
// returns a reference and so throws when nothing matches.
Platform::SceneObject& Game::Object(const std::string& path) const
{
    Platform::SceneObject* found = nullptr;
    std::function<void(Platform::SceneObject&)> walk = [&](Platform::SceneObject& o) {
        if (o.Path() == path) found = &o;
        for (size_t i = 0; i < o.ChildCount() && !found; ++i) walk(*o.GetChild(i));
    };
    for (Platform::SceneObject* root : world_->Roots()) walk(*root);
    if (!found)
        for (const auto& t : world_->Templates()) walk(*t);
    if (!found) throw std::runtime_error("no object at " + path);
    return *found;
}

} // namespace TestSupport
