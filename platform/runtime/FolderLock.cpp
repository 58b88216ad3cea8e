/*
 * Keeps an exclusive flock on one file in the folder while the returned object lives; its
 * destructor closes the descriptor, which gives the lock up.
 */
#include "platform/runtime/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

std::unique_ptr<FolderLock> FolderLock::Take(const std::string& folder, Outcome& outcome, std::string& why)
{
    std::string path = folder + "/" + FileName;
    // Close-on-exec: a program the game starts must not keep the folder locked after it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // An existing file that may not be written can still be locked: flock does not need write
    // access.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        outcome = Outcome::NotAvailable;
        why = "cannot open " + path + " (" + std::strerror(errno) + ")";
        return nullptr;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Kept before close, which may change errno.
        int error = errno;
        ::close(fd);
        outcome = error == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::NotAvailable;
        why = std::strerror(error);
        return nullptr;
    }
    // From here the new object owns the descriptor.
    outcome = Outcome::Taken;
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() { ::close(fd_); }

} // namespace Platform
