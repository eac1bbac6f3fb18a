/*
 * Finds the data folder, opens web links, starts detached programs and keeps string preferences on
 * a POSIX system. The folder is resolved on first request and then cached until a new override or
 * Reset. A link must pass IsOpenableUrl before it reaches the installed opener or, without one,
 * SpawnDetached. Preferences live in memory as pairs; Set and Delete rewrite the whole file
 * through Save, while DeleteAll removes it.
 */
#include "engine/core/platform_services.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/broker.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/reactive.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"

#ifndef FB_VERSION
#define FB_VERSION "0.0.0"
#endif

namespace fb::engine {

namespace fs = std::filesystem;

PlatformServices& PlatformServices::Main() {
    static PlatformServices services;
    return services;
}

void PlatformServices::SetPersistentDataPath(std::string folder) {
    dataPathOverride_ = std::move(folder);
    // Dropping the cached path makes the next PersistentDataPath call resolve and create the new
    // folder.
    resolvedDataPath_.clear();
}

std::string PlatformServices::PersistentDataPath() {
    if (!resolvedDataPath_.empty()) return resolvedDataPath_;
    std::string path;
    // The override wins, then an absolute XDG_DATA_HOME, then HOME; the last resort is relative to
    // the working directory.
    if (dataPathOverride_) {
        path = *dataPathOverride_;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        path = (fs::path(xdg) / "Fortbreak").string();
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        path = (fs::path(home) / ".local" / "share" / "Fortbreak").string();
    } else {
        path = "Fortbreak-data";
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) LogWarning("Cannot create the data folder " + path + ": " + ec.message());
    resolvedDataPath_ = path;
    return path;
}

std::string PlatformServices::Version() { return FB_VERSION; }

bool PlatformServices::IsOpenableUrl(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    const size_t schemeLength = starts("https://") ? 8 : starts("http://") ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

bool PlatformServices::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        LogWarning("Refused to open a link that is not a plain http(s) address");
        return false;
    }
    if (opener_) return opener_(url);
    bool ok = SpawnDetached("xdg-open", {url});
    if (!ok) LogWarning("Could not start xdg-open for " + url);
    return ok;
}

void PlatformServices::Reset() { *this = PlatformServices(); }

void ResetFrameServices() {
    Tweens::Main().KillAll();
    Timers::Main().Clear();
    FrameStreams::Main().Clear();
    MessageBroker::Instance().Clear();
}

// Forks twice: the first child exits at once and is reaped here, so the program itself is left to
// the system to reap and the caller never waits for it to finish.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int report[2];  // the grandchild writes its errno here when exec fails
    // With O_CLOEXEC a successful exec closes the write end, which the parent reads as end of
    // file; a failed exec leaves it open for the errno.
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            int err = errno;
            ssize_t ignored = write(report[1], &err, sizeof err);
            (void)ignored;
            // Leaves without running the exit handlers or flushing the stream buffers copied from
            // the parent.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent's own write end must go first, or the read below would never see end of file.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // Success needs both a clean exit of the first child, meaning the second fork worked, and zero
    // bytes read, meaning exec reported no error.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

// ---- Preferences ----

std::optional<std::string> Preferences::Get(const std::string& key) const {
    for (const auto& [k, v] : entries_)
        if (k == key) return v;
    return std::nullopt;
}

void Preferences::Set(const std::string& key, const std::string& value) {
    // An existing key keeps its place in the list; a new one goes to the end.
    for (auto& [k, v] : entries_)
        if (k == key) {
            v = value;
            Save();
            return;
        }
    entries_.emplace_back(key, value);
    Save();
}

void Preferences::Delete(const std::string& key) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
    Save();
}

void Preferences::DeleteAll() {
    entries_.clear();
    std::error_code ec;
    fs::remove(path_, ec);
}

void Preferences::Load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // none yet
    std::stringstream text;
    text << in.rdbuf();
    auto json = fb::json::Parse(text.str());
    if (!json || !json->is_object()) {
        LogWarning("Preferences " + path_ + " unreadable; starting empty");
        return;
    }
    // Members that are not strings are skipped.
    for (const auto& [k, v] : json->items())
        if (v.is_string()) entries_.emplace_back(k, v.get<std::string>());
}

void Preferences::Save() const {
    fb::json::Json json = fb::json::Json::object();
    for (const auto& [k, v] : entries_) json[k] = v;
    // The text goes to a temporary file that then replaces the real one, so a failed write leaves
    // the previous preferences intact.
    const std::string temp = path_ + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json.dump(2);
        out.flush();
        if (!out) {
            LogWarning("Cannot write preferences " + path_);
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, path_, ec);
    if (ec) LogWarning("Cannot write preferences " + path_ + ": " + ec.message());
}

}  // namespace fb::engine
