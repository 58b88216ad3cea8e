#pragma once
// Persistent integers under string keys, one file in the data folder.
// Changes are buffered in memory and written by Flush(), which the frame loop calls at the
// end of every frame in which something changed, so a finished frame's changes survive a crash.

#include <map>
#include <string>

#include "platform/runtime/DurableFile.h"

namespace Platform {

class SettingsStore {
public:
    // How many damaged files are kept beside the store: `path + ".bad"` the newest, then
    // ".bad.1" and on, oldest last.
    static constexpr int kKeptDamagedFiles = Platform::kKeptDamagedFiles;

    // Reads `path`. A missing file starts an empty store silently. An empty, truncated or
    // foreign file logs one warning, is kept beside as `path + ".bad"` and starts empty. A
    // value that is not a 32-bit integer is left out, named in one warning, and the file is
    // kept as `.bad` too; the other values stay and are saved again.
    // A file that exists but cannot be read, or a folder in its place, logs one warning and
    // starts empty without ever writing: what is there stays as it is. Temporary files that
    // earlier runs left behind are removed.
    explicit SettingsStore(std::string path);

    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    const std::map<std::string, int>& Values() const { return values_; }

    bool IsDirty() const { return dirty_; }
    // False when this run keeps its settings in memory only (see the constructor).
    bool CanSave() const { return canSave_; }
    // Writes a temporary file of its own in the same folder, flushes it to disk, renames it
    // over the store and flushes the folder. Returns false when that fails (logging an error
    // once until a save succeeds again) or when the store cannot save this run.
    bool Flush();

    const std::string& Path() const { return path_; }

private:
    void Read();
    // False (and the store cannot save) when the file could not be moved aside.
    bool KeepDamaged(const std::string& what, const std::string& after);

    std::string path_;
    std::map<std::string, int> values_;
    bool dirty_ = false;
    bool canSave_ = true;
    std::string lastFailure_;
};

} // namespace Platform
