#pragma once
// The game log. Every line goes to standard error as "[level] text", to the log file when
// one is open, and to every attached sink (tests read lines through a sink).

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Info, Warning, Error, Exception };
const char* LogLevelName(LogLevel);

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns false when the file cannot be opened.
    [[nodiscard]] static bool OpenFile(const std::string& path);
    static void CloseFile();
    static void SetStandardErrorEnabled(bool enabled);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

} // namespace Platform
