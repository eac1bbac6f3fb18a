#pragma once
// The save file: the whole progress in one file, written whenever progress is made and read once
// at start-up.
//
// Form: the JSON of `SaveProgress` (six members in order), as UTF-16LE, DES-CBC enciphered with
// PKCS#7 padding, as Base64 text (StringUtil). Writing is atomic (a temporary file in the same
// folder, flushed, renamed over the old one); a failed write logs and keeps the old file. A file
// that cannot be read back is moved aside to "SaveData.txt.bad" before anything can overwrite it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "shell/app_state.h"

namespace fb {

// The record around the progress. Every member may be absent (a file that holds only some).
struct SaveProgress {
    std::shared_ptr<RunData> runData;
    std::optional<Settings> settings;
    std::optional<std::vector<std::shared_ptr<Deck>>> decks;
    std::shared_ptr<RunData> otherRunData;
    std::optional<std::vector<std::string>> completedAchievementIDs;
    std::optional<Stats> stats;
    // Not saved: what reading brought into range, one line each with the member's path.
    std::vector<std::string> notes;

    // The JSON of the record, members in declared order; absent members are written as null.
    json::Json ToJson() const;
    // The text of ToJson, with the runs written straight from their fields (no tree for them).
    std::string ToJsonText() const;
    // The file text: the JSON enciphered (StringUtil::Crypt).
    std::string SaveToString() const;
    // A record from JSON; nullopt (and the reason) when it is not an object or a member does not
    // read as its type. Members that are absent or null stay absent. A number that its member
    // keeps within bounds (a language, a run's battles) is brought into them, with a note.
    static std::optional<SaveProgress> FromJson(const json::Json& j, std::string* error = nullptr);
    // The same from the JSON text; the runs are read straight from the text.
    static std::optional<SaveProgress> FromJsonText(std::string_view text, std::string* error = nullptr);
    // A record from a file text: deciphered, then read.
    static std::optional<SaveProgress> CreateFromJSONString(const std::string& jsonString, std::string* error = nullptr);
};

class DataControl {
public:
    explicit DataControl(AppState* state = nullptr) : state_(state) {}

    void SetState(AppState* state) { state_ = state; }
    // The persistent-data folder the file lives in (created when missing).
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& Folder() const { return folder_; }
    // Wipes the platform's key-value preference store (ResetData).
    void SetPreferenceReset(std::function<void()> reset) { resetPreferences_ = std::move(reset); }

    // Writes the file from the state. False (with a log line) when it could not be written.
    bool SaveData();
    // The current run's save preparation (RunData::SaveRun), then the file written: how every
    // change of the run by the player is kept. False as SaveData.
    bool SaveRunAndData();
    // Reads the file into the state; an unreadable file is moved aside and the state kept.
    // Returns true when a record was read.
    bool LoadData();
    void ResetData();
    void DeleteSaveFiles();
    static std::string GetPathString() { return "/SaveData.txt"; }
    std::string SavePath() const { return folder_ + GetPathString(); }

private:
    AppState* state_;
    std::string folder_ = ".";
    std::function<void()> resetPreferences_;
    // An unreadable file that could not be moved aside: saving would destroy it, so it waits.
    bool unreadableFileInPlace_ = false;
};

}  // namespace fb
