#pragma once
// One running copy of the game per data folder: two copies on one folder would each write
// their older looks over the other's. The lock is the system's (flock on a file in the
// folder), so it goes with the process however that ends, kill -9 included.

#include <memory>
#include <string>

namespace Platform {

class FolderLock {
public:
    enum class Outcome { Taken, HeldByAnother, NotAvailable };

    // Takes the lock of `folder`. Held by another process: none, HeldByAnother. A folder
    // where no lock file can be made (read-only, say) gives none and NotAvailable, with the
    // reason in `why`: the game may still run there, it cannot save anyway.
    static std::unique_ptr<FolderLock> Take(const std::string& folder, Outcome& outcome, std::string& why);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // The file in the folder that holds the lock.
    static constexpr const char* FileName = ".lock";

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace Platform
