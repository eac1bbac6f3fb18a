/*
 * Looks up game texts in the current language, sets up the fonts to draw them, and marks keywords
 * and card names in card texts. A cached lookup goes from keywordDict to the term source, then to
 * English, then to the caller's default. Keywords are found with compiled patterns where a
 * language has them and by plain search elsewhere. SetLanguage ties this together: it empties the
 * cache, switches the term source and then rebuilds the fonts, in that order. A language is passed
 * as an index into LanguageSourceNames, whose names also key the term source and the pattern
 * table.
 */
#include "shell/localized_text.h"

// Has to stand before the include: it maps the generic pcre2 names to the 8-bit library, which
// fits UTF-8 in std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>

#include "engine/core/log.h"
#include "game/card.h"

namespace fb {

// ---- language tables ------------------------------------------------------------------------

const std::array<std::string, kLanguageCount> LocalizedText::LanguageSourceNames = {
    "English", "Chinese", "Chinese Traditional", "Russian", "German", "Portuguese", "Italian",
    "Spanish", "Polish", "Japanese", "Korean", "Vietnamese", "French"};

// Same order as LanguageSourceNames, so one index serves both. The Vietnamese entry names its font
// in a tag, so the menu can draw it while another language's fonts are set.
const std::array<std::string, kLanguageCount> LocalizedText::LanguageMenuNames = {
    "English", "简体中文", "繁體中文", "Русский", "Deutsch", "Português (Brasil)", "Italiano",
    "Español", "Polski", "日本語", "한국어", "<font=\"NotoSans SDF\">Tiếng Việt</font>", "Français"};

// LanguageFontOrder and its callers pick from this list by position: 0 is the general font, 1 to 4
// are the CJK fonts for simplified Chinese, traditional Chinese, Japanese and Korean. Reordering
// it means changing the indices there.
const std::array<std::string, 5> LocalizedText::LanguageFontAssets = {
    "NotoSans SDF", "NotoSansCJKsc SDF", "NotoSansCJKtc SDF", "NotoSansCJKjp SDF", "NotoSansCJKkr SDF"};

// The general font comes first, then the language's own CJK font, then the other three. The CJK
// fonts draw shared characters in regional shapes, so the own one has to precede the rest.
// Japanese has own = 3 and gets positions 0, 3, 1, 2, 4; languages without a CJK font of their own
// use 1.
std::vector<std::string> LocalizedText::LanguageFontOrder(int languageInt) {
    auto lang = static_cast<Languages>(std::clamp(languageInt, 0, kLanguageCount - 1));
    int own = lang == Languages::ChineseTraditional ? 2 : lang == Languages::Japanese ? 3 : lang == Languages::Korean ? 4 : 1;
    std::vector<std::string> order{LanguageFontAssets[0], LanguageFontAssets[own]};
    for (int i = 1; i <= 4; ++i)
        if (i != own) order.push_back(LanguageFontAssets[i]);
    return order;
}

// How many leading entries of LanguageFontOrder the language itself needs: the general font plus
// one CJK font, or the general font alone. ApplyLanguageFonts loads that many at once and leaves
// the rest until needed, so German loads one and defers four.
size_t LocalizedText::OwnFontCount(int languageInt) {
    switch (static_cast<Languages>(std::clamp(languageInt, 0, kLanguageCount - 1))) {
        case Languages::Chinese:
        case Languages::ChineseTraditional:
        case Languages::Japanese:
        case Languages::Korean:
            return 2;
        default:
            return 1;
    }
}

namespace {

using FormsTable = std::map<std::string, std::map<std::string, std::string>>;

// Patterns for the inflected forms of a keyword, by language name and then English keyword. The
// language must be spelled as in LanguageSourceNames. Top-level alternatives such as those of the
// Polish "Etch" work because Forms wraps the pattern in a group, and inner groups are harmless
// because Matches reads just the bounds of the whole match.
const FormsTable& KeywordForms() {
    static const FormsTable table = {
        {"Russian",
         {{"Die", "дайс(а|у|ам|ов|ы|е|ом|ами|ах)?"},
          {"Etch", "гравировк(а|и|е|у|ой)"},
          {"Invade", "внезапн(ая|ую|ой) атак(а|у|и|е|ой)"},
          {"Assassin", "бо(ец|йца|йцу|йцом|йце)"},
          {"Trap", "ловушк(а|и|е|у|ой)"}}},
        {"Polish",
         {{"Die", "ko(ść|ści|ścią|ściom|ściami|ściach)"},
          {"Etch", "wyryj|wyryt(a|ą|ej|ego|y|ym)"},
          {"Trap", "pułapk(a|i|ę|ą)|pułapce"}}},
        {"Spanish", {{"Die", "dados?"}, {"Etch", "grabar|grabad[oa]s?"}}},
        {"French", {{"Die", "dés?"}, {"Etch", "gravure|gravée?s?"}}},
        {"German", {{"Die", "würfel(s|n)?"}}},
        {"Portuguese", {{"Die", "dados?"}}},
        {"Italian", {{"Die", "dad[oi]"}}},
    };
    return table;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty `from` is found at every position, so the loop would not end.
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues behind the inserted text, because the replacement may contain `from` itself,
        // as when a keyword is wrapped in colour tags.
        pos += to.size();
    }
}

}  // namespace

// Gives nullopt for a language or keyword without an entry, English among them; ColourKeywords
// then searches for plain word forms.
std::optional<std::string> LocalizedText::GetKeywordForms(const std::string& keyword, const std::string& languageName) {
    const auto& table = KeywordForms();
    auto lang = table.find(languageName);
    if (lang == table.end()) return std::nullopt;
    auto it = lang->second.find(keyword);
    if (it == lang->second.end()) return std::nullopt;
    return it->second;
}

// The system language is taken only if the term source has it; otherwise, and for an unknown name,
// the result is 0, English.
int LocalizedText::ChooseStartLanguage(const std::string& systemLanguageName, const ITermSource& terms) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (LanguageSourceNames[i] == systemLanguageName) return terms.HasLanguage(systemLanguageName) ? i : 0;
    return 0;
}

// Reads the letters before the first separator as language and the letters or digits after it as
// region; the rest is ignored. "pt_BR.UTF-8" gives "pt" and "BR", hence Portuguese. Region matters
// for Chinese alone: "zh-Hant" and "zh_TW" give the traditional script, plain "zh" the simplified
// one. An unknown code such as "C" gives an empty string.
std::string LocalizedText::LanguageNameOfLocale(const std::string& locale) {
    std::string lang, region;
    size_t i = 0;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) lang += static_cast<char>(std::tolower(locale[i++]));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        while (i < locale.size() && std::isalnum(static_cast<unsigned char>(locale[i]))) region += static_cast<char>(std::toupper(locale[i++]));
    }
    static const std::map<std::string, std::string> byCode = {
        {"en", "English"}, {"ru", "Russian"}, {"de", "German"}, {"pt", "Portuguese"}, {"it", "Italian"},
        {"es", "Spanish"}, {"pl", "Polish"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"vi", "Vietnamese"}, {"fr", "French"}};
    if (lang == "zh") return region == "TW" || region == "HK" || region == "MO" || region == "HANT" ? "Chinese Traditional" : "Chinese";
    auto it = byCode.find(lang);
    return it == byCode.end() ? std::string{} : it->second;
}

std::string LocalizedText::SystemLanguageName() {
    // The usual POSIX precedence. The first variable that is not empty decides, even if its
    // language is unknown: LC_ALL=C with LANG=de_DE gives English.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            std::string name = LanguageNameOfLocale(v);
            return name.empty() ? "English" : name;
        }
    }
    return "English";
}

std::string ExpandLineBreaks(std::string text) {
    // Texts can carry a line break as the two characters backslash and n; they become one newline.
    ReplaceAll(text, "\\n", "\n");
    return text;
}

// ---- compiled keyword patterns --------------------------------------------------------------

struct LocalizedText::CompiledForms {
    // Owned by this struct and freed in its destructor. A copy would free it twice, so Forms
    // shares the struct through a shared_ptr. It has to be set before Matches is called.
    pcre2_code* code = nullptr;
    ~CompiledForms() {
        if (code) pcre2_code_free(code);
    }
    // Every match of the pattern in `text`, as (offset, length), left to right.
    std::vector<std::pair<size_t, size_t>> Matches(const std::string& text) const {
        std::vector<std::pair<size_t, size_t>> out;
        pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
        size_t start = 0;
        while (start <= text.size()) {
            // The whole text is passed with a start offset, not a cut-off rest, so the lookbehind
            // can still see the character before `start`. A negative result, no match or an error,
            // ends the search.
            int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, md, nullptr);
            if (rc < 0) break;
            PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
            size_t b = ov[0], e = ov[1];
            if (e == b) {  // never for these patterns; step over one character to be safe
                // Skips UTF-8 continuation bytes, since a search must start on a character
                // boundary: from a two-byte "é" at offset 0 it goes to 2, not 1.
                size_t next = b + 1;
                while (next < text.size() && (static_cast<uint8_t>(text[next]) & 0xC0) == 0x80) ++next;
                start = next;
                continue;
            }
            out.emplace_back(b, e - b);
            start = e;
        }
        pcre2_match_data_free(md);
        return out;
    }
};

// Compiles a pattern on first use and caches it by language and keyword, so a language switch
// needs no recompiling. The returned pointer belongs to compiled_; null means there is no usable
// pattern.
const LocalizedText::CompiledForms* LocalizedText::Forms(const std::string& keyword) const {
    std::string language = terms_ ? terms_->CurrentLanguage() : "English";
    auto key = std::make_pair(language, keyword);
    auto found = compiled_.find(key);
    if (found != compiled_.end()) return found->second.get();
    std::shared_ptr<CompiledForms> forms;
    if (auto pattern = GetKeywordForms(keyword, language)) {
        // The guards make the pattern match whole words: "dados?" does not match inside
        // "soldados", where a letter comes before it. Excluding ">" as well leaves out a word that
        // directly follows a tag, such as one already coloured.
        std::string full = "(?<![\\p{L}>])(" + *pattern + ")(?!\\p{L})";
        int err = 0;
        PCRE2_SIZE errOffset = 0;
        // PCRE2_UTF makes caseless matching work on characters beyond ASCII, so a capitalised
        // Russian form is found too. PCRE2_MATCH_INVALID_UTF lets broken bytes in a text go
        // unmatched instead of failing the search.
        pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(full.c_str()), full.size(),
                                         PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS | PCRE2_MATCH_INVALID_UTF, &err, &errOffset, nullptr);
        if (code) {
            forms = std::make_shared<CompiledForms>();
            forms->code = code;
        } else {
            PCRE2_UCHAR msg[256];
            pcre2_get_error_message(err, msg, sizeof msg);
            engine::LogError("Keyword pattern of " + keyword + " in " + language + " does not compile: " + reinterpret_cast<char*>(msg));
        }
    }
    // Null is stored as well, so a missing or faulty pattern is not looked up, or logged, on each
    // call.
    compiled_[key] = forms;
    return forms.get();
}

// ---- lookups --------------------------------------------------------------------------------

LocalizedText::LocalizedText()
    : keywordStrings{"Trap", "Etch", "Invade", "On Play", "On Attack", "On Death", "End of Turn",
                     "Fort Break", "Assassin", "Deadly", "Immune", "Die", "Siphon"},
      cardExists_([](const std::string& id) { return Card::GetCardByUniqueID(id) != nullptr; }) {}

LocalizedText::~LocalizedText() = default;

// Caches by term name alone: the first answer, even a default, is returned until the cache is
// cleared.
std::string LocalizedText::GetLocalizedString(const std::string& keywordname, const std::optional<std::string>& keyword) {
    auto it = keywordDict.find(keywordname);
    if (it != keywordDict.end()) return it->second;
    std::string text = GetTranslatedString(keywordname, keyword);
    keywordDict.emplace(keywordname, text);
    return text;
}

std::string LocalizedText::GetTranslatedString(const std::string& stringToLocalize, const std::optional<std::string>& defaultString) const {
    if (terms_ && terms_->HasTerm(stringToLocalize)) {
        std::string language = terms_->CurrentLanguage();
        auto text = terms_->GetTranslation(stringToLocalize, language);
        // A term the chosen language lacks shows its English text rather than nothing.
        if (!text && language != LanguageSourceNames[0]) text = terms_->GetTranslation(stringToLocalize, LanguageSourceNames[0]);
        // A translation equal to its own term counts as missing, so the caller's default gets its
        // turn.
        if (text && *text != stringToLocalize) return ExpandLineBreaks(*text);
    }
    return defaultString ? *defaultString : stringToLocalize;
}

// Reads English whatever the current language is, and bypasses keywordDict, whose entries belong
// to the current language.
std::string LocalizedText::GetLocalizedEnglishString(const std::string& stringToLocalize, const std::optional<std::string>& defaultString) const {
    if (terms_ && terms_->HasTerm(stringToLocalize)) {
        auto text = terms_->GetTranslation(stringToLocalize, LanguageSourceNames[0]);
        if (text && *text != stringToLocalize) return ExpandLineBreaks(*text);
    }
    return defaultString ? *defaultString : stringToLocalize;
}

// The term doubles as its own default, so a missing name shows up as its term. The id
// "KeywordTrap" gives "KeywordTrapItemName", the form the keyword methods below build themselves.
std::string LocalizedText::GetItemName(const std::string& itemID) {
    std::string term = itemID + "ItemName";
    return GetLocalizedString(term, term);
}

std::string LocalizedText::GetItemDescription(const std::string& itemID) {
    std::string term = itemID + "ItemDescription";
    return GetLocalizedString(term, term);
}

void LocalizedText::SetLanguage(int languageInt) {
    languageInt = std::clamp(languageInt, 0, kLanguageCount - 1);
    // The cached words are those of the language before: the next lookups read the new tables
    // (before the fonts' refresh redraws the texts).
    ClearCache();
    if (terms_) terms_->SetCurrentLanguage(LanguageSourceNames[languageInt]);
    ApplyLanguageFonts(languageInt);
}

// Inverse of the name lookup in SetLanguage; without a term source, or with a name not in the
// table, it is 0.
int LocalizedText::CurrentLanguageInt() const {
    if (!terms_) return 0;
    std::string name = terms_->CurrentLanguage();
    for (int i = 0; i < kLanguageCount; ++i)
        if (LanguageSourceNames[i] == name) return i;
    return 0;
}

// Rebuilds the fallback list from empty. The language's own fonts are loaded now and failures
// collected; the others are registered for later without a check. The texts are refreshed last,
// when the list is complete.
void LocalizedText::ApplyLanguageFonts(int languageInt) {
    if (!fonts_) return;
    languageInt = std::clamp(languageInt, 0, kLanguageCount - 1);
    fonts_->ClearFallbackFonts();
    const std::vector<std::string> order = LanguageFontOrder(languageInt);
    const size_t own = OwnFontCount(languageInt);
    std::vector<std::string> missing;
    for (size_t i = 0; i < order.size(); ++i) {
        std::string path = "Fonts & Materials/" + order[i];
        if (i >= own)
            fonts_->AppendFallbackFontWhenNeeded(path);
        else if (!fonts_->AppendFallbackFont(path))
            missing.push_back(order[i]);
    }
    // insert reports true just the first time, so the warning comes once per language.
    if (!missing.empty() && fontWarnings_.insert(languageInt).second) {
        std::string names, packages;
        for (const auto& m : missing) {
            names += (names.empty() ? "" : ", ") + m;
            // Names the package that holds the font, once even if several fonts need it. Japanese
            // without both of its fonts lists "fonts-noto-core, fonts-noto-cjk".
            std::string package = m.find("CJK") != std::string::npos ? "fonts-noto-cjk" : "fonts-noto-core";
            if (packages.find(package) == std::string::npos) packages += (packages.empty() ? "" : ", ") + package;
        }
        engine::LogWarning("Text: " + LanguageSourceNames[static_cast<size_t>(languageInt)] + " is shown without its font " + names +
                           ", so some of its letters may show as boxes (on Debian: install " + packages + ")");
    }
    fonts_->RefreshAllTexts();
}

// ---- card texts -----------------------------------------------------------------------------

std::string LocalizedText::ReplaceCardIDsWithNames(std::string textToShow) {
    // A pass takes the first {{id}} token and replaces its copies throughout the text, so up to
    // ten different cards are handled. An unknown id ends the loop, because the next pass would
    // find the same token again.
    for (int pass = 0; pass < 10; ++pass) {
        size_t open = textToShow.find("{{");
        size_t close = textToShow.find("}}");
        // A pass that changes nothing leaves every later pass nothing to do either.
        if (open == std::string::npos || close == std::string::npos || close < open) break;
        std::string token = textToShow.substr(open, close + 2 - open);
        // Trims the braces: for "{{Ab1}}" b is 2 and e is 4, giving the three characters "Ab1". A
        // token of braces alone gives an empty id.
        size_t b = token.find_first_not_of('{');
        size_t e = token.find_last_not_of('}');
        std::string id = b == std::string::npos ? std::string{} : token.substr(b, e - b + 1);
        if (!cardExists_ || !cardExists_(id)) break;
        ReplaceAll(textToShow, token, "<color=white>" + GetItemName(id) + "</color>");
    }
    return textToShow;
}

std::string LocalizedText::KeywordColorHex() const {
    // Room for "#", six hex digits and the closing zero: 255, 128, 0 becomes "#FF8000".
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", keywordTextColor.r, keywordTextColor.g, keywordTextColor.b);
    return buf;
}

std::string LocalizedText::ColourKeywords(std::string text) {
    const std::string open = "<color=" + KeywordColorHex() + ">";
    const std::string close = "</color>";
    for (const auto& keyword : keywordStrings) {
        std::string name = GetLocalizedString("Keyword" + keyword + "ItemName", keyword);
        // An empty name would turn the forms below into bare endings, and each "s" in the text
        // would be coloured.
        if (name.empty()) name = keyword;
        if (const CompiledForms* forms = Forms(keyword)) {
            auto matches = forms->Matches(text);
            if (matches.empty()) continue;
            // The offsets refer to the old text, so the result is built separately. In "a dado b"
            // the match (2, 4) copies "a ", then the tagged "dado", and sets `at` to 6, from where
            // " b" is appended.
            std::string out;
            size_t at = 0;
            for (auto [b, len] : matches) {
                out.append(text, at, b - at);
                out += open;
                out.append(text, b, len);
                out += close;
                at = b + len;
            }
            out.append(text, at, std::string::npos);
            text = std::move(out);
            continue;
        }
        // Longer forms come first and the first one found ends the search. "Traps" contains
        // "Trap", so going on would put a second pair of tags inside the word just coloured.
        for (const std::string& form : {name + "s", name + "ned", name + "ed", name}) {
            if (text.find(form) == std::string::npos) continue;
            ReplaceAll(text, form, open + form + close);
            break;
        }
    }
    return text;
}

// Builds the explanations for the keywords that occur in a text, one entry per keyword in the
// order of keywordStrings, however often a keyword appears.
std::string LocalizedText::FormatKeywords(const std::string& textToShow) {
    std::string result;
    const std::string hex = KeywordColorHex();
    for (const auto& keyword : keywordStrings) {
        std::string name = GetLocalizedString("Keyword" + keyword + "ItemName", keyword);
        std::string explanation = ReplaceCardIDsWithNames(GetLocalizedString("Keyword" + keyword + "ItemDescription"));
        bool occurs = false;
        if (const CompiledForms* forms = Forms(keyword)) occurs = !forms->Matches(textToShow).empty();
        // The plain name is tried when there is no pattern or it finds nothing; the check for
        // empty matters because find reports an empty string as present.
        if (!occurs) occurs = !name.empty() && textToShow.find(name) != std::string::npos;
        if (occurs) result += "\n\n<color=" + hex + ">" + name + "</color>: " + explanation;
    }
    // Entries begin with two newlines to separate them, so those before the first are cut off.
    // Without a keyword the result is empty.
    size_t first = result.find_first_not_of('\n');
    return first == std::string::npos ? std::string{} : result.substr(first);
}

}  // namespace fb
