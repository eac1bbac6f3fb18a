#pragma once
// What the game asks of the platform besides drawing and input: the folder for persistent
// data, the version string, opening a web link, quitting, reloading, and a small key-value
// preference store.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fb::engine {

class PlatformServices {
public:
    static PlatformServices& Main();

    // The folder for the save file and preferences: the override when set (`--data-dir`),
    // else $XDG_DATA_HOME/Fortbreak, else $HOME/.local/share/Fortbreak, else ./Fortbreak-data.
    // Created on first use; a folder that cannot be made is logged and still returned.
    std::string PersistentDataPath();
    void SetPersistentDataPath(std::string folder);

    static std::string Version();

    // Opens an http or https link with the desktop's opener, started directly (never through a
    // shell) and not waited for. Anything else (another scheme, spaces, control characters) is
    // refused with a log line. False when refused or the opener could not be started.
    bool OpenUrl(const std::string& url);
    static bool IsOpenableUrl(const std::string& url);
    // Replaces how a link is opened: tests and headless runs record instead of launching.
    using UrlOpener = std::function<bool(const std::string& url)>;
    void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    // Quit: the frame loop ends after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Reload: the frame loop tears the screens down and builds them again after the current
    // frame. TakeReloadRequest answers once per request.
    void RequestReload() { reloadRequested_ = true; }
    bool TakeReloadRequest() { return std::exchange(reloadRequested_, false); }

    // Back to a fresh start (tests; reload).
    void Reset();

private:
    std::optional<std::string> dataPathOverride_;
    std::string resolvedDataPath_;
    UrlOpener opener_;
    bool quitRequested_ = false;
    bool reloadRequested_ = false;
};

// Drops every pending tween, delayed call, per-frame stream and broker subscription of the
// running game, so nothing scheduled by torn-down screens can run after a reload.
void ResetFrameServices();

// Starts `program` with `args` directly (fork and exec, no shell), detached: the caller neither
// waits for it nor leaves a zombie. False when it could not be started.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args);

// A small key-value store of strings kept as JSON in a file (the persistent data folder's
// "Preferences.json" for the game).
class Preferences {
public:
    explicit Preferences(std::string filePath) : path_(std::move(filePath)) { Load(); }

    std::optional<std::string> Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
    void Delete(const std::string& key);
    // Forgets every key and removes the file.
    void DeleteAll();

private:
    void Load();
    void Save() const;
    std::string path_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace fb::engine
