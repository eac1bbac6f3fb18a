/*
 * Routes each line through Log, which picks its outputs from the file-level state that the other
 * functions set. A capture is tested first and ends the call, so neither the file nor the console
 * sees that line. Captures form a stack linked through previous_.
 */
#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fb::engine {

namespace {
LogCapture* g_capture = nullptr;
std::FILE* g_file = nullptr;
bool g_verbose = false;

// The environment is read on the first call only; changing the variable later has no effect.
bool Quiet() {
    static const bool quiet = std::getenv("FB_LOG_QUIET") != nullptr;
    return quiet;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

void Write(std::FILE* to, LogLevel level, std::string_view line) {
    // The explicit length is needed because a string_view need not end in a null byte.
    std::fprintf(to, "[fortbreak] %s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log(LogLevel level, std::string_view line) {
    if (g_capture) {
        // The prefix is stored too, so a captured warning "x" reads "warning: x".
        g_capture->lines_.emplace_back(std::string(Prefix(level)) + std::string(line));
        return;
    }
    if (g_file) {
        Write(g_file, level, line);
        // Each line reaches the file at once, so that a crash loses none of them.
        std::fflush(g_file);
    }
    if (level != LogLevel::Info && !Quiet()) Write(stderr, level, line);
    if (g_verbose) {
        Write(stdout, level, line);
        std::fflush(stdout);
    }
}

bool OpenLogFile(const std::string& path) {
    CloseLogFile();
    const std::string previous = path + ".previous";
    std::rename(path.c_str(), previous.c_str());  // no file yet is fine
    g_file = std::fopen(path.c_str(), "w");
    if (!g_file) {
        // Saved first, since building the message could overwrite errno.
        const int err = errno;
        LogWarning("Cannot write the developer log " + path + ": " + std::strerror(err));
        return false;
    }
    return true;
}

void CloseLogFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

void SetLogVerbose(bool verbose) { g_verbose = verbose; }

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
// Captures must end in reverse order of creation, or g_capture would point at a destroyed one.
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: "a" in "banana" adds 1.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace fb::engine
