#pragma once
// The term store: localized texts by term, one table per language, read from
// `<folder>/<Language>.json` files (each one flat UTF-8 JSON object, term -> text).
//
// Get looks a term up in the current language, then in English; a term missing everywhere
// shows as the term itself, and the first such request of each term writes one log line.
// A table that cannot be read is skipped with a log line; a non-text entry in a table is
// skipped with a log line and the rest of the table kept.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace fb::engine {

class TermStore {
public:
    static constexpr const char* kFallbackLanguage = "English";

    // The store of the running game.
    static TermStore& Main();

    // Reads every `*.json` in `folder`, replacing tables of the same language. Returns the
    // number of tables read; a missing folder reads none and logs.
    int LoadFolder(const std::string& folder);
    // Reads one table from JSON text; false when it is not a JSON object.
    bool LoadTable(const std::string& language, const std::string& jsonText);
    void SetTerm(const std::string& language, const std::string& term, const std::string& text);
    void Clear();

    // Languages that have a table, in name order.
    std::vector<std::string> Languages() const;
    bool HasLanguage(const std::string& language) const { return tables_.count(language) != 0; }
    // The term is in at least one table.
    bool HasTerm(const std::string& term) const;
    // Every term of every table, in name order.
    std::vector<std::string> Terms() const;

    // The text in that language's own table only.
    std::optional<std::string> Lookup(const std::string& language, const std::string& term) const;
    // Current language, then English, then the term itself (logged once per term).
    std::string Get(const std::string& term) const;

    const std::string& CurrentLanguage() const { return current_; }
    // Plain state: a language without a table is kept, and its terms come from English.
    void SetCurrentLanguage(const std::string& language) { current_ = language; }

private:
    std::map<std::string, std::unordered_map<std::string, std::string>> tables_;
    std::string current_ = kFallbackLanguage;
    mutable std::set<std::string> reportedMissing_;
};

}  // namespace fb::engine
