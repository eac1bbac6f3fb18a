#pragma once
// The developer log: one line per noteworthy thing (missing data, refused input, recoveries).
//
// While a capture is active (tests, the screen driver) it takes every line. Otherwise every line
// goes to the log file once one is open, warnings and errors also to standard error (unless
// FB_LOG_QUIET is set), and with verbose on every line also to standard output.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fb::engine {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, std::string_view line);
inline void LogInfo(std::string_view line) { Log(LogLevel::Info, line); }
inline void LogWarning(std::string_view line) { Log(LogLevel::Warning, line); }
inline void LogError(std::string_view line) { Log(LogLevel::Error, line); }

// Starts the log file at `path`, written line by line from now on. The file of the previous run
// is kept beside it as `path` + ".previous". False (with a line on standard error) when it
// cannot be opened; the log then goes on without a file.
bool OpenLogFile(const std::string& path);
void CloseLogFile();
// Every line also on standard output.
void SetLogVerbose(bool verbose);

// Collects every line written while it lives (tests). Captures nest; the innermost gets the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log(LogLevel, std::string_view);
    std::vector<std::string> lines_;
    LogCapture* previous_ = nullptr;
};

}  // namespace fb::engine
