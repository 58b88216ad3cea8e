#pragma once
// Writing a small file so that a crash or power cut leaves either the old or the new
// contents, never a mix: a temporary file beside it, flushed, renamed over it, and the
// folder flushed.

#include <string>

namespace Platform {

struct [[nodiscard]] DurableWriteResult {
    std::string step; // what failed, e.g. "renaming the temporary file over it"; empty on success
    int error = 0;    // errno of that step
    bool Ok() const { return step.empty(); }
};

DurableWriteResult WriteFileDurably(const std::string& path, const std::string& text);

// "<path>.tmp.<pid>.<n>": each save of each process has a name of its own, so two copies of
// the game on one folder never write into each other's file.
std::string TemporaryName(const std::string& path);

} // namespace Platform
