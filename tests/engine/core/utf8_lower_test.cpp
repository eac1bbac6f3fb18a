#include <gtest/gtest.h>

#include "engine/core/utf8.h"

namespace fb::engine {
namespace {

TEST(Utf8ToLower, LowerCasesTheScriptsOfTheInterfaceLanguages) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Yellow MONO 42", "yellow mono 42"},
        {"ÄÖÜ ÉÈÇ Ñ ß ×", "äöü éèç ñ ß ×"},           // German, French, Spanish; ß and × stay
        {"ŁÓDŹ ŻÓŁW ĆMA", "łódź żółw ćma"},           // Polish
        {"ЖЁЛТЫЕ Ёж", "жёлтые ёж"},                    // Russian
        {"ΣΟΦΊΑ", "σοφία"},                            // Greek with a tonos
        {"TIẾNG VIỆT ƠƯĐ", "tiếng việt ơưđ"},          // Vietnamese
        {"黄色 きいろ 노랑", "黄色 きいろ 노랑"},        // no case: unchanged
        {"ＡＢＣ", "ａｂｃ"},                           // full-width Latin
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::ToLower(c.in), c.out) << c.in;
    // A broken byte does not stop the rest of the text.
    EXPECT_EQ(utf8::ToLower("A\xFF" "B"), "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace fb::engine
