#include "platform/runtime/DurableFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {
namespace {

std::atomic<long long> diskRoomForTests{-1};
DurableWriteObserver& Observer()
{
    static DurableWriteObserver observer;
    return observer;
}

void TellWritten(const std::string& path)
{
    if (Observer()) Observer()(path);
}

// Writes all of `text`, retrying interrupted and short writes. False on an error (see errno).
bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        size_t wanted = text.size() - done;
        if (long long room = diskRoomForTests.load(); room >= 0) {
            if (room == 0) {
                errno = ENOSPC;
                return false;
            }
            wanted = size_t(std::min<long long>(room, (long long)wanted));
            diskRoomForTests -= (long long)wanted;
        }
        ssize_t n = ::write(fd, text.data() + done, wanted);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::filesystem::path FolderOf(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder;
}

DurableWriteResult SyncFolder(const std::filesystem::path& folder)
{
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return {"opening folder " + folder.string(), errno};
    int syncResult = ::fsync(dir);
    int syncError = errno;
    ::close(dir);
    // Some file systems cannot sync a folder at all; the rename is as safe as it gets there.
    if (syncResult != 0 && syncError != EINVAL && syncError != ENOTSUP)
        return {"syncing folder " + folder.string(), syncError};
    return {};
}

// Writes, flushes and closes `fd`; on failure closes it, removes `name` and says which step.
DurableWriteResult FillAndClose(int fd, const std::string& name, const std::string& bytes, const char* what)
{
    auto abandon = [&](const std::string& step) -> DurableWriteResult {
        int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(name.c_str());
        return {step, error};
    };
    if (!WriteAll(fd, bytes)) return abandon(std::string("writing ") + what);
    // The data must be on disk before a rename or link makes it the file, or a power cut
    // could leave an empty file under the real name; a full disk may only show here.
    if (::fsync(fd) != 0) return abandon(std::string("syncing ") + what);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon(std::string("closing ") + what);
    return {};
}

} // namespace

void SimulateDiskRoomForTests(long long bytes) { diskRoomForTests = bytes; }

void SetDurableWriteObserver(DurableWriteObserver observer) { Observer() = std::move(observer); }

std::string TemporaryName(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    std::string name = path;
    name += ".tmp.";
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter++);
    return name;
}


DurableWriteResult WriteFileDurably(const std::string& path, const std::string& text, bool makeFolders)
{
    std::filesystem::path folder = FolderOf(path);
    std::error_code ec;
    if (makeFolders) std::filesystem::create_directories(folder, ec);
    // A file in the folder's place is "File exists" to libc++ and "Not a directory" to
    // libstdc++; the second says what is wrong, on every phone.
    std::error_code probe;
    if (ec == std::errc::file_exists && !std::filesystem::is_directory(folder, probe))
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) return {"creating folder " + folder.string(), ec.value()};

    // Steps name "the temporary file", not its path: the name changes with every attempt,
    // and a caller that tells a failure once must see the same words each time.
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = TemporaryName(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return {"creating a temporary file beside it", errno};
    if (DurableWriteResult filled = FillAndClose(fd, temp, text, "the temporary file"); !filled.Ok()) return filled;
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return {"renaming the temporary file over it", error};
    }
    // The rename itself lives in the folder; sync that too so it survives a power cut.
    DurableWriteResult synced = SyncFolder(folder);
    // The new contents are the file's even when the folder would not sync.
    TellWritten(path);
    return synced;
}

DurableWriteResult LinkDurably(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) != 0) return {"naming it " + to, errno};
    DurableWriteResult synced = SyncFolder(FolderOf(to));
    TellWritten(to);
    return synced;
}

FileRead ReadFileIfThere(const std::string& path)
{
    FileRead read;
    auto unusable = [&read](std::string problem) {
        read.state = FileRead::State::Unusable;
        read.problem = std::move(problem);
        return read;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A file standing where the folder should be is the writer's to report.
        if (errno == ENOENT || errno == ENOTDIR) return read;
        return unusable(std::string("cannot be checked (") + std::strerror(errno) + ")");
    }
    if (S_ISDIR(info.st_mode)) return unusable("is a folder");
    if (!S_ISREG(info.st_mode)) return unusable("is not a regular file");
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return unusable(std::string("cannot be read (") + std::strerror(errno) + ")");
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            read.text.append(buffer, size_t(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            int error = errno;
            ::close(fd);
            read.text.clear();
            return unusable(std::string("cannot be read (") + std::strerror(error) + ")");
        }
    }
    ::close(fd);
    read.state = FileRead::State::Read;
    return read;
}

KeptDamagedFile KeepDamagedFile(const std::string& path)
{
    // Moved aside rather than deleted, so a player's data can still be rescued by hand.
    const std::string bad = path + ".bad";
    auto numbered = [&bad](int n) { return n == 0 ? bad : bad + "." + std::to_string(n); };
    (void)::unlink(numbered(kKeptDamagedFiles - 1).c_str());
    for (int n = kKeptDamagedFiles - 2; n >= 0; --n) (void)std::rename(numbered(n).c_str(), numbered(n + 1).c_str());
    struct stat info {};
    if (::lstat(bad.c_str(), &info) == 0) return {bad, EEXIST}; // an earlier copy could not move up; it stays
    if (std::rename(path.c_str(), bad.c_str()) != 0) return {bad, errno};
    (void)SyncFolder(FolderOf(path));
    TellWritten(bad);
    return {bad, 0};
}

long ProcessInName(const std::string& name, const std::string& prefix, char separator)
{
    std::string_view rest(name);
    if (rest.substr(0, prefix.size()) != prefix) return -1;
    rest.remove_prefix(prefix.size());
    size_t end = rest.find(separator);
    if (end == 0 || end == std::string_view::npos || end + 1 == rest.size()) return -1;
    long pid = 0;
    for (size_t i = 0; i < end; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return -1;
        if (pid < 100000000) pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

bool OtherProcessIsRunning(long pid)
{
    if (pid <= 0 || pid > INT_MAX || pid == long(::getpid())) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

namespace {

// The process in TemporaryName's "<file>.tmp.<pid>.<n>" for `file`; -1 for other names, 0 for
// the older fixed "<file>.tmp".
long TemporaryOwner(const std::string& entry, const std::string& fileName)
{
    if (entry == fileName + ".tmp") return 0;
    const std::string prefix = fileName + ".tmp.";
    long owner = ProcessInName(entry, prefix, '.');
    if (owner < 0) return -1;
    // Only "<pid>.<digits>": the counter of TemporaryName.
    std::string counter = entry.substr(entry.find('.', prefix.size()) + 1);
    return counter.find_first_not_of("0123456789") == std::string::npos ? owner : -1;
}

template <typename Owner>
void RemoveStale(const std::filesystem::path& folder, Owner owner)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        long pid = owner(it->path().filename().string());
        // A save of another running copy may be under way; ours cannot be, so a file with
        // our id is a dead process's that had it before.
        if (pid < 0 || OtherProcessIsRunning(pid)) continue;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) (void)::unlink(it->path().c_str());
    }
}

} // namespace

void RemoveStaleTemporaryFiles(const std::string& path)
{
    const std::string fileName = std::filesystem::path(path).filename().string();
    RemoveStale(FolderOf(path), [&](const std::string& entry) { return TemporaryOwner(entry, fileName); });
}

void RemoveStaleTemporaryFilesIn(const std::string& folder, const std::string& extension)
{
    RemoveStale(folder, [&](const std::string& entry) -> long {
        size_t tmp = entry.rfind(extension + ".tmp.");
        if (tmp == std::string::npos || tmp == 0) return -1;
        return TemporaryOwner(entry, entry.substr(0, tmp + extension.size()));
    });
}

} // namespace Platform