#pragma once
// Persistent integers under string keys, one file in the data folder.
// Changes are buffered in memory and written by Flush(), which the frame loop calls at the
// end of every frame in which something changed, so a finished frame's changes survive a crash.

#include <map>
#include <string>

namespace Platform {

class SettingsStore {
public:
    // Reads `path`. A missing file starts an empty store silently; an empty, truncated or
    // foreign file logs one warning, is kept beside as `path + ".bad"`, and starts empty.
    explicit SettingsStore(std::string path);

    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    const std::map<std::string, int>& Values() const { return values_; }

    bool IsDirty() const { return dirty_; }
    // Writes a temporary file in the same folder, flushes it to disk, renames it over the
    // store and flushes the folder. Returns false (and logs an error) when that fails.
    bool Flush();

    const std::string& Path() const { return path_; }

private:
    void Read();

    std::string path_;
    std::map<std::string, int> values_;
    bool dirty_ = false;
    std::string lastFailure_;
};

} // namespace Platform
