#pragma once
// Localized text: the term lookup with its cache, item terms, the thirteen interface languages
// with their fallback fonts, and the formatting of card rules texts (card names, coloured
// keywords, the keyword glossary of the inspector).
//
// No SDL here: the term tables and the text renderer's font list are reached through the two
// small interfaces below, which the platform layer implements.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/settings.h"

namespace fb {

// The term tables of the languages.
class ITermSource {
public:
    virtual ~ITermSource() = default;
    // The term is in at least one table.
    virtual bool HasTerm(const std::string& term) const = 0;
    // The text of `term` in the named language's own table; nullopt when that table lacks it
    // (no fallback to another language here).
    virtual std::optional<std::string> GetTranslation(const std::string& term, const std::string& language) const = 0;
    virtual bool HasLanguage(const std::string& language) const = 0;
    virtual std::string CurrentLanguage() const = 0;
    virtual void SetCurrentLanguage(const std::string& language) = 0;
};

// The text renderer's global list of fallback fonts.
class IFontFallbacks {
public:
    virtual ~IFontFallbacks() = default;
    virtual void ClearFallbackFonts() = 0;
    // Loads the font asset at `assetPath` ("Fonts & Materials/NotoSans SDF") and appends it;
    // false when there is no such font.
    virtual bool AppendFallbackFont(const std::string& assetPath) = 0;
    // Appends the font asset at `assetPath` by name only: it is looked up the first time a text
    // needs one of its letters, and skipped silently when it is not there.
    virtual void AppendFallbackFontWhenNeeded(const std::string& assetPath) = 0;
    // Every text redraws with the new fonts.
    virtual void RefreshAllTexts() = 0;
};

struct Rgb {
    uint8_t r = 0xFF, g = 0xD3, b = 0x4D;
};

class LocalizedText {
public:
    static const std::array<std::string, kLanguageCount> LanguageSourceNames;
    static const std::array<std::string, kLanguageCount> LanguageMenuNames;
    static const std::array<std::string, 5> LanguageFontAssets;
    // The font asset names of a language, in fallback order.
    static std::vector<std::string> LanguageFontOrder(int languageInt);
    // How many of the first fonts of that order the language is written in (Noto Sans, and the
    // CJK font of Chinese, Japanese and Korean); the others only cover stray letters.
    static size_t OwnFontCount(int languageInt);
    // The inflected-forms pattern of a keyword in a language (by source name), or none.
    static std::optional<std::string> GetKeywordForms(const std::string& keyword, const std::string& languageName);
    // Which language to start with when the player never picked one: the system's language
    // when a table exists for it, else English.
    static int ChooseStartLanguage(const std::string& systemLanguageName, const ITermSource& terms);
    // The language name of a POSIX locale ("de_DE.UTF-8" -> "German", "zh_TW" -> "Chinese
    // Traditional"); empty when it is none of the thirteen.
    static std::string LanguageNameOfLocale(const std::string& locale);
    // The system's language from LC_ALL, LC_MESSAGES or LANG (English when none is set).
    static std::string SystemLanguageName();

    LocalizedText();
    ~LocalizedText();

    void SetTermSource(ITermSource* terms) { terms_ = terms; }
    ITermSource* TermSource() const { return terms_; }
    void SetFontFallbacks(IFontFallbacks* fonts) { fonts_ = fonts; }
    // Whether a card id names a card; by default the rules' card registry decides.
    void SetCardLookup(std::function<bool(const std::string&)> exists) { cardExists_ = std::move(exists); }

    // Cached lookup; the cache is keyed by the term alone, so the first answer stays.
    std::string GetLocalizedString(const std::string& keywordname, const std::optional<std::string>& keyword = std::nullopt);
    // Uncached lookup in the current language, falling back to English, then to the default.
    std::string GetTranslatedString(const std::string& stringToLocalize, const std::optional<std::string>& defaultString = std::nullopt) const;
    std::string GetLocalizedEnglishString(const std::string& stringToLocalize, const std::optional<std::string>& defaultString = std::nullopt) const;
    std::string GetItemName(const std::string& itemID);
    std::string GetItemDescription(const std::string& itemID);
    void ClearCache() { keywordDict.clear(); }

    // Clamps to 0..12, makes the language current (the cached lookups dropped) and installs its
    // fonts.
    void SetLanguage(int languageInt);
    // The language's own fonts are loaded now, and a missing one is named in one log line (once
    // per language); the rest of its fallback order is looked up only when a text needs it.
    void ApplyLanguageFonts(int languageInt);
    int CurrentLanguageInt() const;

    std::string ReplaceCardIDsWithNames(std::string textToShow);
    // Step two of a card text's formatting: keywords coloured. `ReplaceKeywords` of the controller
    // runs the card-id and stats replacements first.
    std::string ColourKeywords(std::string textToShow);
    std::string FormatKeywords(const std::string& textToShow);
    std::string KeywordColorHex() const;

    Rgb keywordTextColor;
    std::unordered_map<std::string, std::string> keywordDict;
    const std::vector<std::string> keywordStrings;

private:
    struct CompiledForms;
    // The compiled pattern of a keyword in the current language, or null.
    const CompiledForms* Forms(const std::string& keyword) const;

    ITermSource* terms_ = nullptr;
    IFontFallbacks* fonts_ = nullptr;
    std::set<int> fontWarnings_;  // languages whose missing fonts were reported
    std::function<bool(const std::string&)> cardExists_;
    mutable std::map<std::pair<std::string, std::string>, std::shared_ptr<CompiledForms>> compiled_;
};

// Replaces "\" + "n" pairs by line breaks.
std::string ExpandLineBreaks(std::string text);

}  // namespace fb
