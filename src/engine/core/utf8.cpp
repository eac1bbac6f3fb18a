/*
 * Decodes, encodes, steps through and lower-cases UTF-8 text. Next is the core: NextBoundary,
 * CodePointCount, Sanitize and the string form of ToLower all advance through it, so they agree on
 * where characters begin and on counting a bad byte as one U+FFFD. Append is its inverse for valid
 * code points. Loops over Next end because each call moves the index by at least one byte.
 */
#include "engine/core/utf8.h"

namespace fb::engine::utf8 {

// The index must be below the size, since the first byte is read without a check.
char32_t Next(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The high bits of the lead byte give the length; 0 marks a stray continuation byte or a byte
    // that cannot start a character.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte; each continuation byte then adds six. C3 A9 gives
    // 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = byte(i + static_cast<size_t>(k));
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: E2
        // 41 42 gives U+FFFD, A, B.
        if ((cc >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and out-of-range values are not characters.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length: C0 80 decodes to 0, below the two-byte minimum of 0x80, and is
    // refused.
    if (cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(len);
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then 6, then 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t PrevBoundary(std::string_view s, size_t i) {
    if (i == 0) return 0;
    // Steps back over continuation bytes, at most four bytes in all. From index 3 in 61 C3 A9 it
    // passes A9 and stops at 1.
    size_t j = i - 1;
    while (j > 0 && (static_cast<unsigned char>(s[j]) >> 6) == 0x2 && i - j < 4) --j;
    return j;
}

size_t NextBoundary(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    size_t j = i;
    Next(s, j);
    return j;
}

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        Next(s, i);
        ++n;
    }
    return n;
}

std::string Sanitize(std::string_view s) {
    std::string out;
    // Enough for valid text, which comes out unchanged; a bad byte grows to the three bytes of
    // U+FFFD.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) Append(out, Next(s, i));
    return out;
}

namespace {

// Ranges where upper and lower case alternate: the even (or odd) one is the capital.
bool Alternating(char32_t cp, char32_t first, char32_t last) { return cp >= first && cp <= last && ((cp - first) % 2 == 0); }

}  // namespace

char32_t ToLower(char32_t cp) {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    // Latin-1 and Latin Extended-A.
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    // Outside the alternating ranges, as its lower case is the ASCII letter and not the next code
    // point.
    if (cp == 0x130) return 'i';
    if (cp == 0x178) return 0xFF;
    // The ranges are split where capitals switch between even and odd: 0x141 is odd and maps to
    // 0x142.
    if (Alternating(cp, 0x100, 0x12E) || Alternating(cp, 0x132, 0x136) || Alternating(cp, 0x139, 0x147) ||
        Alternating(cp, 0x14A, 0x176) || Alternating(cp, 0x179, 0x17D))
        return cp + 1;
    // Latin Extended-B: the Vietnamese horned letters, the pinyin tone letters, the comma-below letters.
    if (cp == 0x1A0 || cp == 0x1AF || Alternating(cp, 0x1CD, 0x1DB) || Alternating(cp, 0x218, 0x21A)) return cp + 1;
    // Greek.
    if (cp == 0x386) return 0x3AC;
    if (cp >= 0x388 && cp <= 0x38A) return cp + 37;
    if (cp == 0x38C) return 0x3CC;
    if (cp == 0x38E || cp == 0x38F) return cp + 63;
    if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 32;
    // Cyrillic.
    if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
    if (cp >= 0x410 && cp <= 0x42F) return cp + 32;
    if (cp == 0x4C0) return 0x4CF;
    if (Alternating(cp, 0x460, 0x480) || Alternating(cp, 0x48A, 0x4BE) || Alternating(cp, 0x4C1, 0x4CD) ||
        Alternating(cp, 0x4D0, 0x52E))
        return cp + 1;
    // Armenian.
    if (cp >= 0x531 && cp <= 0x556) return cp + 48;
    // Latin Extended Additional (Vietnamese), with the capital sharp s.
    if (cp == 0x1E9E) return 0xDF;
    if (Alternating(cp, 0x1E00, 0x1E94) || Alternating(cp, 0x1EA0, 0x1EFE)) return cp + 1;
    // Full-width Latin.
    if (cp >= 0xFF21 && cp <= 0xFF3A) return cp + 32;
    return cp;
}

std::string ToLower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {  // the common case stays a byte copy
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            ++i;
            continue;
        }
        // The length can change (U+1E9E takes three bytes, its lower case two), so byte offsets
        // into the input do not carry over to the result.
        Append(out, ToLower(Next(s, i)));
    }
    return out;
}

}  // namespace fb::engine::utf8
