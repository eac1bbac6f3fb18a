/*
 * Turns the progress held in the app state into one enciphered text file and back. Saving gathers
 * the state's members in a SaveProgress, makes text of it and hands that to the atomic file
 * writer; loading goes the other way and touches the state after the complete record has been
 * read. Runs go by their own text form in both directions, while the smaller members pass through
 * a JSON tree. A load that fails also governs later saves: if the bad file cannot be moved away,
 * SaveData refuses to write until DeleteSaveFiles or a later LoadData clears the flag.
 */
#include "shell/data_control.h"

#include <filesystem>

#include "engine/core/log.h"
#include "game/json_text_reader.h"
#include "shell/file_io.h"
#include "shell/string_util.h"

namespace fb {

namespace {

// A run's JSON is the run's own saved form (class-name stamps for rooms, cards and events).
json::Json RunToJson(const RunData& run) { return run.WriteJson(); }

// The run reads into a status of its own, whose notes know nothing of the record around it. Each
// note therefore gets the member name in front: a note N from the second run arrives as
// "otherRunData.N".
void RunFromJson(const json::Json& j, RunData& run, json::ReadStatus& st, const std::string& path) {
    if (!j.is_object()) return st.Fail(path, "expected an object");
    json::ReadStatus own = run.ReadJson(j);
    if (!own.ok) st.Fail(path, own.error);
    for (const std::string& note : own.notes) st.notes.push_back(path + "." + note);
}

// Takes a shared pointer or an optional alike, since both can be tested and dereferenced. An empty
// one becomes null, which ReadMember takes as absent, so an absent member survives a save and a
// load unchanged.
template <class T>
json::Json EncodeOrNull(const T& value) {
    if constexpr (std::is_same_v<T, std::shared_ptr<RunData>>) return value ? RunToJson(*value) : json::Json(nullptr);
    else return value ? json::ToJson(*value) : json::Json(nullptr);
}

// Reads member `name` of `j` into `out` unless it is absent or null.
template <class T>
bool ReadMember(const json::Json& j, const char* name, T& out, std::string* error, std::vector<std::string>& notes) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;
    json::ReadStatus st;
    // The value is built aside and moved into `out` after a good read, so a member that fails
    // leaves `out` as it was. The branch is chosen at compile time: a run reads itself, other
    // types go through json::Decode.
    if constexpr (std::is_same_v<T, std::shared_ptr<RunData>>) {
        auto made = std::make_shared<RunData>();
        RunFromJson(*it, *made, st, name);
        if (st.ok) out = std::move(made);
    } else if constexpr (json::IsSharedPtr<T>::value) {
        auto made = std::make_shared<typename T::element_type>();
        json::Decode(*it, *made, st, name);
        if (st.ok) out = std::move(made);
    } else {
        typename T::value_type value{};
        json::Decode(*it, value, st, name);
        if (st.ok) out = std::move(value);
    }
    if (!st.ok && error) *error = st.error;
    if (st.ok) notes.insert(notes.end(), st.notes.begin(), st.notes.end());
    return st.ok;
}

}  // namespace

json::Json SaveProgress::ToJson() const {
    json::Json j = json::Json::object();
    // A member added to the record needs a line here, in ToJsonText and in FromJson, and a copy in
    // SaveData and LoadData; without one of them it is lost on the way.
    j["runData"] = EncodeOrNull(runData);
    j["settings"] = EncodeOrNull(settings);
    j["decks"] = EncodeOrNull(decks);
    j["otherRunData"] = EncodeOrNull(otherRunData);
    j["completedAchievementIDs"] = EncodeOrNull(completedAchievementIDs);
    j["stats"] = EncodeOrNull(stats);
    return j;
}

std::string SaveProgress::ToJsonText() const {
    // The members one by one, in ToJson's order: the same text as json::Dump(ToJson()).
    std::string out;
    // The name strings carry the punctuation: the first one opens the object and the later ones
    // begin with the comma. Reordering the calls means moving these too. An empty record starts
    // {"runData":null,"settings":null.
    auto run = [&](const char* name, const std::shared_ptr<RunData>& r) {
        out += name;
        if (r) r->WriteText(out);
        else out += "null";
    };
    auto other = [&](const char* name, const auto& value) { (out += name) += json::Dump(EncodeOrNull(value)); };
    run("{\"runData\":", runData);
    other(",\"settings\":", settings);
    other(",\"decks\":", decks);
    run(",\"otherRunData\":", otherRunData);
    other(",\"completedAchievementIDs\":", completedAchievementIDs);
    other(",\"stats\":", stats);
    out += '}';
    return out;
}

std::string SaveProgress::SaveToString() const { return StringUtil::Crypt(ToJsonText()); }

std::optional<SaveProgress> SaveProgress::FromJson(const json::Json& j, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "the save record is not a JSON object";
        return std::nullopt;
    }
    SaveProgress p;
    auto& n = p.notes;
    // The chain stops at the first member that fails, so `error` keeps that member's reason and
    // the later ones are not read.
    bool ok = ReadMember(j, "runData", p.runData, error, n) && ReadMember(j, "settings", p.settings, error, n) &&
              ReadMember(j, "decks", p.decks, error, n) && ReadMember(j, "otherRunData", p.otherRunData, error, n) &&
              ReadMember(j, "completedAchievementIDs", p.completedAchievementIDs, error, n) &&
              ReadMember(j, "stats", p.stats, error, n);
    if (!ok) return std::nullopt;
    return p;
}

// Scans the outer object once and notes where each member's value lies, then reads the values in a
// second pass. The noted views point into `text`, so they hold no longer than the caller's buffer.
std::optional<SaveProgress> SaveProgress::FromJsonText(std::string_view text, std::string* error) {
    json::ReadStatus st;
    bool notJson = false;
    JsonScanner s(text, st, notJson);
    auto fail = [&](const std::string& why) -> std::optional<SaveProgress> {
        if (error) *error = why;
        return std::nullopt;
    };
    s.SkipByteOrderMark();
    if (!s.Consume('{')) {
        // Say what is wrong: a text that is not JSON at all, or JSON of another kind.
        if (s.SkipValue()) s.ExpectEnd();
        // A valid text of another kind, such as [1], leaves the status good and gets the general
        // message; a broken one gives the scanner's own error.
        return fail(st.ok ? "the save record is not a JSON object" : st.error);
    }
    // The members' texts, checked as JSON; the last of a repeated name counts, as in the tree.
    std::vector<std::pair<std::string, std::string_view>> members;
    // An empty object skips the loop and yields a record with every member absent, which counts as
    // a successful read.
    if (!s.Consume('}')) {
        do {
            std::string_view key;
            std::string buffer;
            if (!s.ReadKey(key, buffer)) break;
            // The view has to begin at the value itself, because the first character decides below
            // whether a run is an object.
            s.SkipSpace();
            const char* start = s.Position();
            if (!s.SkipValue()) break;
            members.emplace_back(std::string(key), std::string_view(start, static_cast<size_t>(s.Position() - start)));
        } while (s.Consume(','));
        // Reached with a good status when a value is followed by neither a comma nor the brace.
        // After an earlier error nothing is added, so the first reason stands.
        if (s.Ok() && !s.Consume('}')) s.SyntaxError("expected ',' or '}'");
    }
    if (s.Ok()) s.ExpectEnd();
    if (!st.ok) return fail(st.error);

    // The runs that are objects from their text; everything else (small) through the tree.
    const char* names[2] = {"runData", "otherRunData"};
    json::Json rest = json::Json::object();
    std::string_view runs[2];
    for (auto& [name, value] : members) {
        const int run = name == names[0] ? 0 : name == names[1] ? 1 : -1;
        // Of a repeated name the last counts.
        if (run >= 0 && value.front() == '{') {
            runs[run] = value;
            rest.erase(name);
            continue;
        }
        // For {"runData":{...},"runData":null} this drops the object's text and the null goes to
        // the tree, so no run is read. In the opposite order the erase above removes the null and
        // the object wins.
        if (run >= 0) runs[run] = {};
        auto parsed = json::Parse(std::string(value), error);
        if (!parsed) return std::nullopt;
        rest[name] = std::move(*parsed);
    }
    // Runs noted as object text are missing from this tree, so FromJson leaves them empty for the
    // loop below to fill. A run of another kind, such as a number, is in the tree and makes
    // FromJson fail.
    auto p = FromJson(rest, error);
    if (!p) return std::nullopt;
    std::shared_ptr<RunData>* into[2] = {&p->runData, &p->otherRunData};
    for (int i = 0; i < 2; ++i) {
        if (runs[i].empty()) continue;
        auto run = std::make_shared<RunData>();
        json::ReadStatus own = run->ReadText(runs[i]);
        if (!own.ok) {
            if (error) *error = std::string(names[i]) + ": " + own.error;
            return std::nullopt;
        }
        for (const std::string& note : own.notes) p->notes.push_back(std::string(names[i]) + "." + note);
        *into[i] = std::move(run);
    }
    return p;
}

std::optional<SaveProgress> SaveProgress::CreateFromJSONString(const std::string& jsonString, std::string* error) {
    auto text = StringUtil::Decrypt(jsonString, error);
    if (!text) return std::nullopt;
    return FromJsonText(*text, error);
}

// The run prepares itself first because SaveData writes its fields as they stand at that moment.
// Without a run the file is still written.
bool DataControl::SaveRunAndData() {
    if (state_ && state_->runData) state_->runData->SaveRun();
    return SaveData();
}

bool DataControl::SaveData() {
    if (!state_) return false;
    if (unreadableFileInPlace_) {
        engine::LogError("Save skipped: the unreadable save file " + SavePath() + " could not be moved aside");
        return false;
    }
    // Settings, stats and the lists are copied, while runs and decks are shared through their
    // pointers. The record is made into text before this call ends, so later changes to a run do
    // not reach the file.
    SaveProgress p;
    p.runData = state_->runData;
    p.settings = state_->settings;
    p.decks = state_->decks;
    p.otherRunData = state_->otherRunData;
    p.completedAchievementIDs = state_->completedAchievementIDs;
    p.stats = state_->stats;
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, the write below fails and
    // logs the reason.
    std::filesystem::create_directories(folder_, ec);
    std::string why;
    if (!WriteFileAtomically(SavePath(), p.SaveToString(), &why)) {
        engine::LogError("Save failed, the previous save file is kept: " + why);
        return false;
    }
    return true;
}

bool DataControl::LoadData() {
    if (!state_) return false;
    const std::string path = SavePath();
    // No file is the normal case on a first start, so nothing is logged and the state keeps its
    // values.
    if (!FileExists(path)) return false;
    std::string why;
    auto text = ReadWholeFile(path, &why);
    std::optional<SaveProgress> p;
    if (text) {
        // An empty file is handled as an unreadable one: it is moved aside and not taken for an
        // empty record.
        if (text->empty()) why = "the file is empty";
        else p = SaveProgress::CreateFromJSONString(*text, &why);
    }
    if (!p) {
        auto aside = MoveFileAside(path);
        // `aside` holds the new path when the move worked. Without it the flag goes up, and
        // SaveData leaves the old file alone.
        unreadableFileInPlace_ = !aside;
        engine::LogWarning("Save file " + path + " is unreadable (" + why + "); starting fresh" +
                           (aside ? ", the file is kept as " + *aside : ", and it could not be moved aside"));
        return false;
    }
    for (const std::string& note : p->notes) engine::LogWarning("Save file " + path + ": " + note);
    // A member that is absent leaves the state's value in place. "decks":null therefore keeps the
    // present decks, while "decks":[] replaces them with an empty list.
    if (p->runData) state_->runData = p->runData;
    if (p->otherRunData) state_->otherRunData = p->otherRunData;
    if (p->decks) state_->decks = std::move(*p->decks);
    if (p->settings) {
        state_->settings = *p->settings;
        if (state_->settings.Clamp()) engine::LogWarning("Save file: settings out of range were brought into range");
    }
    if (p->completedAchievementIDs) state_->completedAchievementIDs = std::move(*p->completedAchievementIDs);
    if (p->stats) state_->stats = *p->stats;
    // A deck list may hold nulls ("decks":[null]): drop them rather than hand them on.
    std::erase(state_->decks, nullptr);
    return true;
}

void DataControl::ResetData() {
    if (resetPreferences_) resetPreferences_();
    DeleteSaveFiles();
}

// Removing a file that does not exist is no error here. The state in memory is left alone, so the
// next SaveData creates the file again from it.
void DataControl::DeleteSaveFiles() {
    std::error_code ec;
    std::filesystem::remove(SavePath(), ec);
    std::filesystem::remove(SavePath() + ".tmp", ec);
    unreadableFileInPlace_ = false;
}

}  // namespace fb
