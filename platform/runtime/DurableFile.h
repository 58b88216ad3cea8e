#pragma once
// The game's own files in its folders: written so that a crash, a power cut or a full disk
// leaves either the old or the new contents, never a mix; read so that whatever cannot be
// read is told apart from a first run; damaged copies kept aside for rescue by hand; and the
// temporary files of runs that died removed at the next start.

#include <functional>
#include <string>

namespace Platform {

struct [[nodiscard]] DurableWriteResult {
    std::string step; // what failed, e.g. "renaming the temporary file over it"; empty on success
    int error = 0;    // errno of that step
    bool Ok() const { return step.empty(); }
};

// A temporary file beside `path`, flushed, renamed over it, and the folder flushed. Missing
// folders on the way are made unless `makeFolders` is false.
DurableWriteResult WriteFileDurably(const std::string& path, const std::string& text, bool makeFolders = true);

// Gives the finished file `from` the further name `to` without ever replacing what is there
// (EEXIST then), and flushes the folder so that the name survives a power cut.
DurableWriteResult LinkDurably(const std::string& from, const std::string& to);

// "<path>.tmp.<pid>.<n>": each save of each process has a name of its own, so two copies of
// the game on one folder never write into each other's file.
std::string TemporaryName(const std::string& path);

struct FileRead {
    enum class State {
        Missing,  // nothing there: a first run
        Read,     // `text` holds the whole file
        Unusable, // there, but not readable as a file (`problem` says why); leave it alone
    };
    State state = State::Missing;
    std::string text;
    std::string problem; // e.g. "is a folder", "cannot be read (Permission denied)"
};
FileRead ReadFileIfThere(const std::string& path);

// How many damaged copies are kept beside a file: `path + ".bad"` the newest, then ".bad.1"
// and on, oldest last.
constexpr int kKeptDamagedFiles = 5;

struct [[nodiscard]] KeptDamagedFile {
    std::string copy; // where the damaged file went, or would have gone
    int error = 0;    // errno when it could not be moved there: it is still at its place
    bool Ok() const { return error == 0; }
};
// Moves the damaged `path` aside as its newest ".bad" copy; earlier copies move up a number
// instead of being overwritten.
KeptDamagedFile KeepDamagedFile(const std::string& path);

// Removes the temporary files that runs which are no longer running left beside `path`
// (TemporaryName's, and the older fixed "<path>.tmp").
void RemoveStaleTemporaryFiles(const std::string& path);

// The same for every file named "*<extension>" in `folder`, e.g. the pictures of one kind.
void RemoveStaleTemporaryFilesIn(const std::string& folder, const std::string& extension);

// The process id in a per-process name: `name` is `prefix` + "<pid>" + `separator` + the
// rest; -1 when it is not such a name.
long ProcessInName(const std::string& name, const std::string& prefix, char separator);
// Whether the process `pid` still runs (ours counts as not: an earlier process had the id).
bool OtherProcessIsRunning(long pid);

// Told the path of each file that WriteFileDurably, LinkDurably or KeepDamagedFile has put in
// place (a damaged file's copy too), once it is there. A platform whose folders are a copy of
// another store (the browser's IndexedDB) copies them out from here; the desktop sets none.
// Set it before the game starts writing; it runs on the writing thread, inside the call.
using DurableWriteObserver = std::function<void(const std::string& path)>;
void SetDurableWriteObserver(DurableWriteObserver observer);

// For tests where no small disk can be mounted: the files written here fail with ENOSPC once
// `bytes` more bytes went out, as on a full disk; -1 (the default) writes as the disk allows.
void SimulateDiskRoomForTests(long long bytes);

} // namespace Platform
