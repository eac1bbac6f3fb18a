/*
 * Adds the level's prefix to a line and gives it to the innermost living capture, or else to
 * stderr.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>

namespace fb::engine {

namespace {
LogCapture* g_capture = nullptr;

// The environment is read once, on the first line that no capture takes; an empty FB_LOG_QUIET
// also counts as set.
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
}  // namespace

void Log(LogLevel level, std::string_view line) {
    if (g_capture) {
        g_capture->lines_.emplace_back(std::string(Prefix(level)) + std::string(line));
        return;
    }
    if (!Quiet()) std::fprintf(stderr, "[fortbreak] %s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

// Captures are linked through previous_, so they must be destroyed in the reverse order of their
// creation.
LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace fb::engine
