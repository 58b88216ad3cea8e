#include "platform/runtime/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace Platform {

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

    std::string temp = TemporaryName(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {"opening " + temp, errno};
    auto failWith = [&](const std::string& step, bool close) -> DurableWriteResult {
        int error = errno;
        if (close) ::close(fd);
        ::unlink(temp.c_str());
        return {step, error};
    };
    if (!WriteAll(fd, text)) return failWith("writing " + temp, true);
    // The data must be on disk before the rename makes it the file, or a power cut
    // could leave an empty file under the real name.
    if (::fsync(fd) != 0) return failWith("syncing " + temp, true);
    if (::close(fd) != 0) return failWith("closing " + temp, false);
    if (std::rename(temp.c_str(), path.c_str()) != 0) return failWith("renaming " + temp, false);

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
