/*
 * Sends each log line to standard error if enabled, to a file if open, and to a list of callbacks.
 * One process-wide state under one mutex holds all three targets. Write copies the callbacks under
 * the lock and calls them after releasing it, so one removed meanwhile may still get that line.
 */
#include "platform/runtime/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace Platform {
namespace {

// SDK stand-ins may log from their own threads, so the log is locked.
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool toStandardError = true;
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State()
{
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text)
{
    auto& s = State();
    // The copy supplies the terminating null that %s needs and a string_view may lack.
    std::string line = std::string(text);
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        const char* name = LogLevelName(level);
        if (s.toStandardError) std::fprintf(stderr, "[%s] %s\n", name, line.c_str());
        if (s.file) {
            std::fprintf(s.file, "[%s] %s\n", name, line.c_str());
            // Flushed per line, so the text has left the process buffer if a crash follows.
            std::fflush(s.file);
        }
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Sinks run unlocked so that they may log or detach themselves.
    for (auto& sink : sinks) sink(level, line);
}

bool Log::OpenFile(const std::string& path)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Mode "w" empties an existing file; on failure the earlier log is already closed and file
    // output stays off.
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

void Log::CloseFile()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetStandardErrorEnabled(bool enabled)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStandardError = enabled;
}

int Log::AddSink(Sink sink)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused: after adding 1 and 2 and removing 1, the next is 3.
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

} // namespace Platform
