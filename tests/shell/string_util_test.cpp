/*
 * Checks the text encryption used for saves, layer by layer: raw DES-CBC against known answers,
 * strict Base64, then Crypt and Decrypt, which join UTF-16LE conversion, PKCS#7 padding, the
 * cipher and Base64. Bad inputs are built with the lower layers so that each one fails at a chosen
 * stage of Decrypt. The key and IV are static members of StringUtil, so the test that changes them
 * has to put them back.
 */
#include "shell/string_util.h"

#include <gtest/gtest.h>

namespace fb {
namespace {

// Reads two digits per byte. An odd last digit is dropped, and std::stoi throws on a pair that
// does not start with a number.
std::vector<uint8_t> Hex(const std::string& h) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

// The text must not give more bytes than CipherKey holds, as the copy is not bounded; a shorter
// text leaves zeros at the end.
CipherKey Key(const std::string& h) {
    auto v = Hex(h);
    CipherKey k{};
    std::copy(v.begin(), v.end(), k.begin());
    return k;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(StringUtil, DesCbcKnownAnswers) {
    // Single block from the classic DES walk-through, and the three-block CBC example.
    EXPECT_EQ(StringUtil::DesCbcEncrypt(Key("133457799BBCDFF1"), Key("0000000000000000"), Hex("0123456789ABCDEF")),
              Hex("85E813540F0AB405"));
    auto cipher = StringUtil::DesCbcEncrypt(Key("0123456789abcdef"), Key("1234567890abcdef"), Bytes("Now is the time for all "));
    // 24 bytes in and 24 out: the raw cipher adds no padding, so callers must pass whole blocks of
    // eight.
    EXPECT_EQ(cipher, Hex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6"));
    EXPECT_EQ(StringUtil::DesCbcDecrypt(Key("0123456789abcdef"), Key("1234567890abcdef"), cipher), Bytes("Now is the time for all "));
}

TEST(StringUtil, CryptRoundTripsAndIsRepeatable) {
    const std::string text = "{\"a\":\"Größe ловушка 日本語 \U0001F3B2\"}";
    std::string once = StringUtil::Crypt(text);
    EXPECT_EQ(once, StringUtil::Crypt(text)) << "each call must start from a fresh copy of the IV";
    EXPECT_EQ(once.size() % 4, 0u);
    EXPECT_EQ(once.find('\n'), std::string::npos);
    EXPECT_EQ(StringUtil::Decrypt(once), text);
    auto cipher = StringUtil::Base64Decode(once);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size() % 8, 0u);
    // UTF-16LE with no byte-order mark, then PKCS#7: the emoji is a surrogate pair.
    auto plain = StringUtil::DesCbcDecrypt(StringUtil::key, StringUtil::iv, *cipher);
    EXPECT_EQ(plain[0], '{');
    EXPECT_EQ(plain[1], 0);
    // The last byte of PKCS#7 padding is its length, so taking it off the size leaves the length
    // of the UTF-16 text.
    EXPECT_EQ(plain.size() - plain.back(), StringUtil::Utf8ToUtf16Le(text).size());
    // PKCS#7 pads even when no block is left incomplete, here with eight bytes of value 8, so that
    // the last byte can always be read as a length.
    EXPECT_EQ(StringUtil::Crypt(""), StringUtil::Base64Encode(StringUtil::DesCbcEncrypt(StringUtil::key, StringUtil::iv, std::vector<uint8_t>(8, 8))));
}

TEST(StringUtil, Base64IsStrict) {
    EXPECT_EQ(StringUtil::Base64Decode("TWFu"), Bytes("Man"));
    EXPECT_EQ(StringUtil::Base64Decode("TWE=\n"), Bytes("Ma"));
    // A line end after the text was accepted above, but a space inside it is not, nor are missing
    // or misplaced padding signs.
    for (const char* bad : {"TWF", "TW=u", "TWFu!A==", "TWFu TWFu", "T===", "TWFuTQ"}) EXPECT_FALSE(StringUtil::Base64Decode(bad)) << bad;
}

TEST(StringUtil, DecryptRejectsBadInput) {
    // Leaves out the padding step of Crypt, so each case supplies its own last bytes and must be a
    // multiple of eight long.
    auto encipher = [](std::vector<uint8_t> plain) {
        return StringUtil::Base64Encode(StringUtil::DesCbcEncrypt(StringUtil::key, StringUtil::iv, plain));
    };
    std::string otherKey = StringUtil::Base64Encode(StringUtil::DesCbcEncrypt(Key("0123456789abcdef"), Key("0123456789abcdef"),
                                                                              {'{', 0, '}', 0, 4, 4, 4, 4}));
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Two cases traced: in the odd one, the last byte 5 removes five valid padding bytes and
    // leaves three, which is no whole number of UTF-16 units. In the surrogate one, six bytes go
    // and 00 D8 is left, read as the unit D800 without its partner.
    const Case cases[] = {
        {"empty", "", "blocks"},
        {"not Base64", "not a save file", "Base64"},
        {"not whole blocks", StringUtil::Base64Encode(std::vector<uint8_t>(12, 1)), "blocks"},
        {"zero padding byte", encipher({'{', 0, '}', 0, 0, 0, 0, 0}), "padding"},
        {"padding too long", encipher({'{', 0, '}', 0, 9, 9, 9, 9}), "padding"},
        {"inconsistent padding", encipher({'{', 0, '}', 0, 1, 2, 3, 3}), "padding"},
        {"odd byte count", encipher({'{', 0, '}', 5, 5, 5, 5, 5}), "odd"},
        {"lone surrogate", encipher({0x00, 0xD8, 6, 6, 6, 6, 6, 6}), "surrogate"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(StringUtil::Decrypt(c.text, &why)) << c.name;
        // Matching the reason proves that the input failed at the intended stage and not at an
        // earlier one.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    // Another key: the padding check nearly always fails; when it passes, the text is not ours.
    auto other = StringUtil::Decrypt(otherKey);
    EXPECT_TRUE(!other || *other != "{}");
}

TEST(StringUtil, KeyIsASetting) {
    EXPECT_EQ(StringUtil::ParseKeyHex("0123456789abcDEF"), Key("0123456789abcdef"));
    EXPECT_FALSE(StringUtil::ParseKeyHex("0123"));
    EXPECT_FALSE(StringUtil::ParseKeyHex("0123456789abcdeg"));
    const CipherKey saved = StringUtil::key;
    std::string plain = StringUtil::Crypt("x");
    ASSERT_TRUE(StringUtil::SetKey(Key("0123456789abcdef")));
    // SetKey sets the IV as well, to the same bytes as the key.
    EXPECT_EQ(StringUtil::iv, StringUtil::key);
    EXPECT_NE(StringUtil::Crypt("x"), plain);
    EXPECT_FALSE(StringUtil::SetKey(Key("0101010101010101"))) << "a weak DES key";
    // A refused key leaves the one set before it in force.
    EXPECT_EQ(StringUtil::key, Key("0123456789abcdef"));
    StringUtil::SetKey(saved);
    EXPECT_EQ(StringUtil::Crypt("x"), plain);
}

}  // namespace
}  // namespace fb
