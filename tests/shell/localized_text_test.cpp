/*
 * Checks how terms turn into the words shown on screen: lookup with a cache and an English
 * fallback, choice of language and fonts, card names in place of tokens, and colouring of
 * keywords. The fixture fills a small term store and hands it to LocalizedText through a
 * TermStoreSource, together with a font list that only records calls and a card lookup that knows
 * two ids. Tests change the store or the language and then read texts back, so the order of those
 * steps matters wherever the cache is involved. Tests of the static language tables need no
 * fixture.
 */
#include "shell/localized_text.h"

#include "engine/core/log.h"
#include "engine/core/term_store.h"
#include "shell/platform_adapters.h"

#include <gtest/gtest.h>

namespace fb {
namespace {

// Records font requests in call order instead of loading anything. Fonts asked for at once are
// stored by path, deferred ones with the prefix "when needed: ", so one list shows both the order
// and the kind of each request.
class FakeFonts : public IFontFallbacks {
public:
    void ClearFallbackFonts() override { fonts.clear(); }
    bool AppendFallbackFont(const std::string& path) override {
        // Returning false plays the part of a font missing from the machine, which is how the
        // Korean case gets its log line.
        if (path.find("kr") != std::string::npos) return false;  // not installed
        fonts.push_back(path);
        return true;
    }
    // Accepts the Korean font too: a deferred font is not tried yet, so nothing can be reported
    // about it.
    void AppendFallbackFontWhenNeeded(const std::string& path) override { fonts.push_back("when needed: " + path); }
    void RefreshAllTexts() override { ++refreshes; }
    std::vector<std::string> fonts;
    int refreshes = 0;
};

// Member order matters: text is given pointers to terms and fonts, and terms is built on store.
// Declared last, text is destroyed first and does not outlive what it points to.
struct TextFixture : ::testing::Test {
    TextFixture() {
        store.SetTerm("English", "Hello", "Hello there");
        // The stored text holds a backslash and an n as two characters; the lookup is expected to
        // turn them into a real line break.
        store.SetTerm("English", "TwoLines", "first\\nsecond");
        store.SetTerm("English", "EnglishOnly", "Only in English");
        store.SetTerm("English", "Same", "Same");
        store.SetTerm("English", "GreenCreature01ItemName", "Thornback Boar");
        store.SetTerm("English", "RedCreature01ItemName", "Ember Imp");
        store.SetTerm("English", "KeywordTrapItemDescription", "Set face down; springs when {{RedCreature01}} attacks.");
        store.SetTerm("English", "KeywordDeadlyItemDescription", "Destroys any creature it damages.");
        store.SetTerm("Russian", "Hello", "Привет");
        store.SetTerm("Russian", "KeywordTrapItemName", "Ловушка");
        text.SetTermSource(&terms);
        text.SetFontFallbacks(&fonts);
        text.SetCardLookup([](const std::string& id) { return id == "GreenCreature01" || id == "RedCreature01"; });
    }
    engine::TermStore store;
    TermStoreSource terms{store};
    FakeFonts fonts;
    LocalizedText text;
};

// GetLocalizedString answers from the cache once a term has been asked for, while
// GetTranslatedString reads the store each time. That is why, after the store changes, the first
// still says "Hello there" and the second says "changed". Even a fallback is cached: "A" stays the
// answer for "Unknown" when "B" is offered later.
TEST_F(TextFixture, LookupCacheAndFallbacks) {
    EXPECT_EQ(text.GetLocalizedString("Unknown", std::string("A")), "A");
    EXPECT_EQ(text.GetLocalizedString("Unknown", std::string("B")), "A") << "the cache keeps the first answer";
    EXPECT_EQ(text.GetLocalizedString("Unknown2"), "Unknown2");
    EXPECT_EQ(text.GetLocalizedString("TwoLines"), "first\nsecond");
    EXPECT_EQ(text.GetTranslatedString("Same", std::string("fallback")), "fallback") << "a text equal to its term counts as none";
    EXPECT_EQ(text.GetLocalizedString("Hello"), "Hello there");
    store.SetTerm("English", "Hello", "changed");
    EXPECT_EQ(text.GetLocalizedString("Hello"), "Hello there");
    EXPECT_EQ(text.GetTranslatedString("Hello"), "changed");
    EXPECT_EQ(text.GetItemName("GreenCreature01"), "Thornback Boar");
    // The key is the id plus "ItemDescription"; with no such term, the key itself comes back.
    EXPECT_EQ(text.GetItemDescription("Nope"), "NopeItemDescription");
}

// Falls back term by term: Russian has "Hello" but not "EnglishOnly", so the two lookups get their
// answers from different tables.
TEST_F(TextFixture, OtherLanguageFallsBackToEnglish) {
    text.SetLanguage(static_cast<int>(Languages::Russian));
    EXPECT_EQ(terms.CurrentLanguage(), "Russian");
    EXPECT_EQ(text.GetTranslatedString("Hello"), "Привет");
    EXPECT_EQ(text.GetTranslatedString("EnglishOnly"), "Only in English");
    EXPECT_EQ(text.GetLocalizedEnglishString("Hello"), "Hello there");
    // A language without any table still shows English rather than blank texts.
    text.SetLanguage(static_cast<int>(Languages::Korean));
    EXPECT_EQ(text.GetTranslatedString("EnglishOnly"), "Only in English");
}

// The cache is keyed by term and not by language, so without the drop "Hello" would stay English
// after the switch. Going back to English must likewise not return the Russian word.
TEST_F(TextFixture, ChangeOfLanguageDropsTheCachedWords) {
    EXPECT_EQ(text.GetLocalizedString("Hello"), "Hello there");
    text.SetLanguage(static_cast<int>(Languages::Russian));
    EXPECT_EQ(text.GetLocalizedString("Hello"), "Привет");
    EXPECT_EQ(text.GetLocalizedString("EnglishOnly"), "Only in English");
    text.SetLanguage(static_cast<int>(Languages::English));
    EXPECT_EQ(text.GetLocalizedString("Hello"), "Hello there");
}

// Out-of-range values move to the nearest end: -3 becomes 0, English, while 13 and 99 both become
// the last language, French. Each of the four calls refreshes the texts once, clamped or not.
TEST_F(TextFixture, SetLanguageClampsAndInstallsFonts) {
    struct Case {
        int value;
        const char* language;
    };
    for (auto c : {Case{-3, "English"}, Case{13, "French"}, Case{99, "French"}, Case{2, "Chinese Traditional"}}) {
        text.SetLanguage(c.value);
        EXPECT_EQ(terms.CurrentLanguage(), c.language) << c.value;
    }
    EXPECT_EQ(fonts.refreshes, 4);
}

// A language's own fonts are loaded when it is shown; the others wait until a text needs them.
// Only a missing font of the language shown is reported, in one line, once.
TEST_F(TextFixture, FontsOfTheLanguageShownAndOneLineForAMissingOne) {
    const std::string dir = "Fonts & Materials/";
    engine::LogCapture log;
    text.SetLanguage(static_cast<int>(Languages::English));
    // English needs only the base font at once, so all four CJK fonts are deferred.
    EXPECT_EQ(fonts.fonts, (std::vector<std::string>{dir + "NotoSans SDF", "when needed: " + dir + "NotoSansCJKsc SDF",
                                                     "when needed: " + dir + "NotoSansCJKtc SDF", "when needed: " + dir + "NotoSansCJKjp SDF",
                                                     "when needed: " + dir + "NotoSansCJKkr SDF"}));
    text.SetLanguage(static_cast<int>(Languages::Japanese));
    // Japanese moves its own CJK font up to second place and loads it at once; the other three
    // keep their ascending order and stay deferred.
    EXPECT_EQ(fonts.fonts, (std::vector<std::string>{dir + "NotoSans SDF", dir + "NotoSansCJKjp SDF", "when needed: " + dir + "NotoSansCJKsc SDF",
                                                     "when needed: " + dir + "NotoSansCJKtc SDF", "when needed: " + dir + "NotoSansCJKkr SDF"}));
    EXPECT_TRUE(log.Lines().empty()) << "the Korean font is missing, but no Korean is shown";

    text.SetLanguage(static_cast<int>(Languages::Korean));
    EXPECT_EQ(fonts.fonts.front(), dir + "NotoSans SDF");
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0];
    for (const char* part : {"Korean", "NotoSansCJKkr SDF", "fonts-noto-cjk"}) EXPECT_NE(line.find(part), std::string::npos) << line;
    // Choosing Korean again asks for the refused font a second time, yet the log must stay at one
    // line.
    text.SetLanguage(static_cast<int>(Languages::Korean));
    EXPECT_EQ(log.Lines().size(), 1u) << "said once";
}

TEST(LanguageTables, FontOrderOfEveryLanguage) {
    // Index 0 first, then the language's own CJK font, then the rest of 1..4 ascending.
    const std::vector<int> own = {1, 1, 2, 1, 1, 1, 1, 1, 1, 3, 4, 1, 1};
    // The expected list is built from the own table. For language 10 own is 4, so the order is 0,
    // 4, 1, 2, 3, which is the list spelled out by name below the loop.
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        std::vector<std::string> expected{LocalizedText::LanguageFontAssets[0], LocalizedText::LanguageFontAssets[own[lang]]};
        for (int i = 1; i <= 4; ++i)
            if (i != own[lang]) expected.push_back(LocalizedText::LanguageFontAssets[i]);
        EXPECT_EQ(LocalizedText::LanguageFontOrder(lang), expected) << lang;
    }
    EXPECT_EQ(LocalizedText::LanguageFontOrder(10),
              (std::vector<std::string>{"NotoSans SDF", "NotoSansCJKkr SDF", "NotoSansCJKsc SDF", "NotoSansCJKtc SDF", "NotoSansCJKjp SDF"}));
    EXPECT_EQ(LocalizedText::LanguageSourceNames[2], "Chinese Traditional");
    EXPECT_EQ(LocalizedText::LanguageMenuNames[11], "<font=\"NotoSans SDF\">Tiếng Việt</font>");
}

// A system language is taken only if the store has a table for it. German gives its index 4;
// Japanese is a known language without a table here and falls to 0, as does a name that is not
// known at all.
TEST(LanguageTables, StartLanguageNeedsATable) {
    engine::TermStore store;
    store.SetTerm("English", "a", "b");
    store.SetTerm("German", "a", "b");
    TermStoreSource terms{store};
    EXPECT_EQ(LocalizedText::ChooseStartLanguage("German", terms), 4);
    EXPECT_EQ(LocalizedText::ChooseStartLanguage("Japanese", terms), 0) << "no Japanese table";
    EXPECT_EQ(LocalizedText::ChooseStartLanguage("Klingon", terms), 0);
}

// Replacement works in passes: each takes the first token left, looks up its id and replaces every
// copy of it. It ends at an unknown id or after ten passes, so text behind such a token keeps its
// braces.
TEST_F(TextFixture, CardIdTokens) {
    EXPECT_EQ(text.ReplaceCardIDsWithNames("{{GreenCreature01}} and {{GreenCreature01}}"),
              "<color=white>Thornback Boar</color> and <color=white>Thornback Boar</color>");
    EXPECT_EQ(text.ReplaceCardIDsWithNames("{{Nobody}} then {{RedCreature01}}"), "{{Nobody}} then {{RedCreature01}}")
        << "an unknown first token stops every token behind it";
    EXPECT_EQ(text.ReplaceCardIDsWithNames("no tokens {{ here"), "no tokens {{ here");
    std::string eleven;
    // Eleven tokens but only two ids, so two passes clear them all and the limit of ten is not
    // reached.
    for (int i = 0; i < 11; ++i) eleven += (i % 2 ? "{{RedCreature01}}" : "{{GreenCreature01}}") + std::to_string(i) + " ";
    store.SetTerm("English", "GreenCreature01ItemName", "G");
    // Each pass replaces every copy of its token: two ids take two passes, whatever the count.
    EXPECT_EQ(text.ReplaceCardIDsWithNames(eleven).find("{{"), std::string::npos);
    std::string distinct;
    // Eleven different ids need eleven passes: Card0 to Card9 are replaced and Card10 keeps its
    // braces. These cards have no name term, so the key, such as Card9ItemName, stands in for the
    // name.
    for (int i = 0; i < 11; ++i) distinct += "{{Card" + std::to_string(i) + "}} ";
    text.SetCardLookup([](const std::string& id) { return id.rfind("Card", 0) == 0; });
    std::string done = text.ReplaceCardIDsWithNames(distinct);
    EXPECT_NE(done.find("<color=white>Card9ItemName</color> {{Card10}}"), std::string::npos) << "the tenth pass is the last";
    EXPECT_EQ(text.ReplaceCardIDsWithNames("{{{Card1}}}"), "<color=white>Card1ItemName</color>}") << "braces are trimmed from the id";
}

// In English the forms of a keyword are tried in turn and the first one found is used alone: with
// "Traps" in the text, a lone "Trap" stays plain. Every copy of the chosen form is coloured.
TEST_F(TextFixture, KeywordColouringInEnglish) {
    text.keywordTextColor = {0xFF, 0xD3, 0x4D};
    EXPECT_EQ(text.KeywordColorHex(), "#FFD34D");
    EXPECT_EQ(text.ColourKeywords("Traps and a Trap"), "<color=#FFD34D>Traps</color> and a Trap") << "the plural form wins";
    EXPECT_EQ(text.ColourKeywords("Trap, Trap"), "<color=#FFD34D>Trap</color>, <color=#FFD34D>Trap</color>");
    EXPECT_EQ(text.ColourKeywords("Etched twice"), "<color=#FFD34D>Etched</color> twice");
    EXPECT_EQ(text.ColourKeywords("nothing here"), "nothing here");
}

// Outside English, keywords are found by patterns that cover inflected forms and ignore case, so
// "ДАЙСА" matches as well. A match must stand as a whole word: "недайс" has letters before the
// form, "дайсик" after it.
TEST_F(TextFixture, KeywordPatternsWithLookBehind) {
    text.SetLanguage(static_cast<int>(Languages::Russian));
    const std::string open = "<color=" + text.KeywordColorHex() + ">";
    EXPECT_EQ(text.ColourKeywords("Ловушка: два ДАЙСА"), open + "Ловушка</color>: два " + open + "ДАЙСА</color>");
    EXPECT_EQ(text.ColourKeywords("ловушками, дайсик, недайс"), "ловушками, дайсик, недайс") << "letters around a form block it";
    // Text already inside a colour tag is not coloured twice.
    EXPECT_EQ(text.ColourKeywords("<b>ловушка</b>"), "<b>ловушка</b>");
    EXPECT_EQ(text.ColourKeywords("внезапную атаку бойцу"), open + "внезапную атаку</color> " + open + "бойцу</color>");
    text.SetLanguage(static_cast<int>(Languages::Polish));
    EXPECT_EQ(text.ColourKeywords("Kości i pułapce"), open + "Kości</color> i " + open + "pułapce</color>");
    EXPECT_FALSE(LocalizedText::GetKeywordForms("Siphon", "Russian"));
    // The optional ending lets one pattern match würfel, würfels and würfeln.
    EXPECT_EQ(LocalizedText::GetKeywordForms("Die", "German"), "würfel(s|n)?");
}

// Builds one glossary entry per keyword found, parted by a blank line, or an empty text if there
// are none. Entries follow the keyword list and not the sentence: "Deadly. Trap." lists Trap
// first. Card tokens inside a description are replaced by names as well.
TEST_F(TextFixture, FormatKeywordsGlossary) {
    EXPECT_EQ(text.FormatKeywords("A plain creature."), "");
    const std::string hex = text.KeywordColorHex();
    EXPECT_EQ(text.FormatKeywords("Deadly. Trap."),
              "<color=" + hex + ">Trap</color>: Set face down; springs when <color=white>Ember Imp</color> attacks.\n\n<color=" + hex +
                  ">Deadly</color>: Destroys any creature it damages.");
    text.SetLanguage(static_cast<int>(Languages::Russian));
    text.ClearCache();
    // Only the start is compared, since Russian has no description term here and the rest of the
    // entry comes from English.
    EXPECT_EQ(text.FormatKeywords("две ловушки").rfind("<color=" + hex + ">Ловушка</color>: ", 0), 0u) << "found by the pattern";
}

}  // namespace
}  // namespace fb

namespace fb {
namespace {

// The encoding suffix plays no part, and a bare language code such as "ko" is enough. For Chinese
// the region decides: TW gives the traditional script, CN plain "Chinese".
TEST(LanguageTables, LocaleNames) {
    struct Case {
        const char* locale;
        const char* name;
    };
    for (auto c : {Case{"de_DE.UTF-8", "German"}, Case{"zh_TW.UTF-8", "Chinese Traditional"}, Case{"zh_CN", "Chinese"},
                   Case{"pt_BR", "Portuguese"}, Case{"C", ""}, Case{"POSIX", ""}, Case{"", ""}, Case{"ko", "Korean"}})
        EXPECT_EQ(LocalizedText::LanguageNameOfLocale(c.locale), c.name) << c.locale;
}

}  // namespace
}  // namespace fb
