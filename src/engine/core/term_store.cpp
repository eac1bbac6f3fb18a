/*
 * Fills the per-language tables from JSON and answers text requests from them. LoadFolder reads
 * each file into a string and hands it to LoadTable, which parses it and refills the table named
 * after the file. Get goes through Lookup for both of its attempts. Tables of languages absent
 * from a newly loaded folder stay until Clear.
 */
#include "engine/core/term_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/json.h"
#include "engine/core/log.h"

namespace fb::engine {

TermStore& TermStore::Main() {
    static TermStore store;
    return store;
}

int TermStore::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        LogWarning("Term tables: no folder " + folder);
        return 0;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration order is unspecified; sorting makes load and log order repeatable.
    std::sort(files.begin(), files.end());
    int read = 0;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file that failed to open has its fail bit set without eof, so it is skipped here.
        if (!in.good() && !in.eof()) {
            LogWarning("Term tables: cannot read " + path.string());
            continue;
        }
        // The file name without its extension becomes the language: German.json fills the table
        // "German".
        if (LoadTable(path.stem().string(), text.str())) ++read;
    }
    if (read == 0) LogWarning("Term tables: none read from " + folder + "; every text shows as its key");
    return read;
}

bool TermStore::LoadTable(const std::string& language, const std::string& jsonText) {
    std::string error;
    auto json = fb::json::Parse(jsonText, &error);
    if (!json || !json->is_object()) {
        LogWarning("Term table " + language + " skipped: not a JSON object" + (error.empty() ? "" : " (" + error + ")"));
        return false;
    }
    // Reached only after a successful parse, so bad JSON leaves an earlier table untouched. The
    // lookup creates the table, so even an empty object registers its language.
    auto& table = tables_[language];
    table.clear();
    for (const auto& [term, value] : json->items()) {
        if (!value.is_string()) {
            LogWarning("Term table " + language + ": entry " + term + " is not a text, skipped");
            continue;
        }
        table[term] = value.get<std::string>();
    }
    return true;
}

void TermStore::SetTerm(const std::string& language, const std::string& term, const std::string& text) {
    tables_[language][term] = text;
}

void TermStore::Clear() {
    tables_.clear();
    // Missing terms are logged afresh after this; the current language is kept.
    reportedMissing_.clear();
}

std::vector<std::string> TermStore::Languages() const {
    std::vector<std::string> out;
    for (const auto& [name, table] : tables_) out.push_back(name);
    return out;
}

bool TermStore::HasTerm(const std::string& term) const {
    return std::any_of(tables_.begin(), tables_.end(), [&](const auto& t) { return t.second.count(term) != 0; });
}

std::vector<std::string> TermStore::Terms() const {
    // The set merges terms shared by several tables and sorts them, since the inner tables are
    // unordered.
    std::set<std::string> all;
    for (const auto& [name, table] : tables_)
        for (const auto& [term, text] : table) all.insert(term);
    return {all.begin(), all.end()};
}

std::optional<std::string> TermStore::Lookup(const std::string& language, const std::string& term) const {
    auto t = tables_.find(language);
    if (t == tables_.end()) return std::nullopt;
    auto it = t->second.find(term);
    if (it == t->second.end()) return std::nullopt;
    return it->second;
}

std::string TermStore::Get(const std::string& term) const {
    if (auto text = Lookup(current_, term)) return *text;
    if (auto text = Lookup(kFallbackLanguage, term)) return *text;
    // insert reports true only for a term not yet in the set, which limits the logging.
    if (reportedMissing_.insert(term).second) LogWarning("Missing term: " + term);
    return term;
}

}  // namespace fb::engine
