#include "platform/runtime/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace Platform {
namespace {

// Writes all of `text`, retrying interrupted and short writes. False on an error (see errno).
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


DurableWriteResult WriteFileDurably(const std::string& path, const std::string& text)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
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
    auto abandon = [&](const char* step) -> DurableWriteResult {
        int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return {step, error};
    };
    if (!WriteAll(fd, text)) return abandon("writing the temporary file");
    // The data must be on disk before the rename makes it the file, or a power cut
    // could leave an empty file under the real name.
    if (::fsync(fd) != 0) return abandon("syncing the temporary file");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("closing the temporary file");
    if (std::rename(temp.c_str(), path.c_str()) != 0) return abandon("renaming the temporary file over it");

    // The rename itself lives in the folder; sync that too so it survives a power cut.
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

} // namespace Platform
