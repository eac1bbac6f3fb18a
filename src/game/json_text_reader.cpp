/*
 * Reads JSON straight from a character range, without building a tree. The scanner moves one
 * position through the text, and its copies share one status in which the first failure stays. The
 * object reader sits on top: a caller takes a key with NextKey, reads or skips its value, then
 * calls AfterValue, and repeats until NextKey returns false. That false means either the object's
 * end or a failure, so the status tells which. Skipped values are still checked as strictly as
 * values that are read.
 */
#include "game/json_text_reader.h"

#include "engine/core/utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace fb {

// Builds the path from the outermost step inwards by recursion: an unnamed root, then "cards",
// index 2 and "cost" give "cards[2].cost". The dot is left out while the text is still empty.
std::string JsonTextPath::ToString() const {
    if (!parent) return name ? std::string(name) : std::string();
    std::string out = parent->ToString();
    if (name) {
        if (!out.empty()) out += '.';
        out += name;
    } else {
        out += '[';
        out += std::to_string(index);
        out += ']';
    }
    return out;
}

// ---- the scanner ----

namespace {

// Bytes a string copies as they stand: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> MakePlain() {
    // Control characters and all bytes from 0x80 up stay false, so the string scanner stops at
    // them and checks them one by one.
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c) table[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return table;
}
constexpr std::array<bool, 256> kPlain = MakePlain();

constexpr int kMaxDepth = 512;

// The length of the well-formed UTF-8 sequence at p (its lead byte beyond ASCII), or 0.
size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = p[0];
    size_t n = 0;
    // These bounds apply to the second byte alone. Raising lo after E0 and F0 shuts out overlong
    // forms; lowering hi after ED shuts out surrogates, and after F4 code points beyond U+10FFFF.
    // So E2 82 AC gives 3, while ED A0 80 gives 0.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads of p[1] and later bytes, since a sequence may be cut off by the
    // end of the text.
    if (static_cast<size_t>(end - p) < n) return 0;
    if (p[1] < lo || p[1] > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return n;
}

}  // namespace

void JsonScanner::SyntaxError(const char* what) {
    // The first failure wins, so errors met while callers unwind do not replace the message that
    // names the real cause.
    if (!status_->ok) return;
    *notJson_ = true;
    status_->Fail("byte " + std::to_string(p_ - begin_), std::string("not valid JSON: ") + what);
}

void JsonScanner::WrongType(const JsonTextPath& path, const char* what) {
    if (!status_->ok) return;
    // A value that is not JSON at all is reported as such, as the library's parser would.
    JsonScanner probe = *this;
    // The probe has its own position but shares the status pointers: a syntax error it finds is
    // recorded for this scanner too, while this scanner stays where it was.
    if (!probe.SkipValue()) return;
    status_->Fail(path.ToString(), what);
}

// Moves p_ but not begin_, so byte offsets in error messages still count the mark's three bytes.
void JsonScanner::SkipByteOrderMark() {
    if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF && static_cast<unsigned char>(p_[1]) == 0xBB &&
        static_cast<unsigned char>(p_[2]) == 0xBF)
        p_ += 3;
}

void JsonScanner::ExpectEnd() {
    SkipSpace();
    if (p_ != end_) SyntaxError("text after the value");
}

// False has two meanings: the value does not start with 'n' and the status is untouched, or it is
// a misspelt literal and the status has failed.
bool JsonScanner::TakeNull() {
    if (Peek() != 'n') return false;
    if (end_ - p_ >= 4 && std::string_view(p_, 4) == "null") {
        p_ += 4;
        return true;
    }
    SyntaxError("unknown literal");
    return false;
}

// On failure `out` keeps its old value. Anything but the two literals, such as 1 or "true" in
// quotes, is a syntax error here.
bool JsonScanner::ReadBool(bool& out) {
    const char c = Peek();
    if (c == 't' && end_ - p_ >= 4 && std::string_view(p_, 4) == "true") {
        p_ += 4;
        out = true;
        return true;
    }
    if (c == 'f' && end_ - p_ >= 5 && std::string_view(p_, 5) == "false") {
        p_ += 5;
        out = false;
        return true;
    }
    SyntaxError("unknown literal");
    return false;
}

bool JsonScanner::ReadHex4(uint32_t& out) {
    if (end_ - p_ < 4) {
        SyntaxError("a \\u escape needs four hex digits");
        return false;
    }
    // The length check above lets the loop read four characters without testing the end. For
    // "00e9" the value runs 0, 0, 14, then 14 * 16 + 9 = 233.
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = *p_++;
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else {
            SyntaxError("a \\u escape needs four hex digits");
            return false;
        }
        out = out * 16 + digit;
    }
    return true;
}

// Each turn takes a run of plain bytes, then one special item: the closing quote, a UTF-8 sequence
// or an escape. With kStore false the same checks run but nothing is stored, so `out` may be null.
template <bool kStore>
bool JsonScanner::ScanString(std::string* out) {
    if (!Ok()) return false;
    if (Peek() != '"') {
        SyntaxError("expected a string");
        return false;
    }
    ++p_;
    for (;;) {
        const char* run = p_;
        // The byte loop after this call finds the exact end of the run, so this step may stop
        // short of it.
        p_ = json::SkipPlainWords(p_, end_);
        while (p_ < end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
        if constexpr (kStore) out->append(run, static_cast<size_t>(p_ - run));
        if (p_ == end_) {
            SyntaxError("unterminated string");
            return false;
        }
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"') {
            ++p_;
            return true;
        }
        if (c < 0x20) {
            SyntaxError("control character in a string");
            return false;
        }
        if (c >= 0x80) {
            const size_t n =
                Utf8Length(reinterpret_cast<const unsigned char*>(p_), reinterpret_cast<const unsigned char*>(end_));
            if (n == 0) {
                SyntaxError("ill-formed UTF-8 in a string");
                return false;
            }
            if constexpr (kStore) out->append(p_, n);
            p_ += n;
            continue;
        }
        // A backslash.
        ++p_;
        if (p_ == end_) {
            SyntaxError("unterminated string");
            return false;
        }
        const char e = *p_++;
        char plain = 0;
        // Single-character escapes leave the switch and are appended below; the 'u' case appends
        // its own code point and continues the outer loop instead.
        switch (e) {
            case '"': plain = '"'; break;
            case '\\': plain = '\\'; break;
            case '/': plain = '/'; break;
            case 'b': plain = '\b'; break;
            case 'f': plain = '\f'; break;
            case 'n': plain = '\n'; break;
            case 'r': plain = '\r'; break;
            case 't': plain = '\t'; break;
            case 'u': {
                uint32_t cp = 0;
                if (!ReadHex4(cp)) return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    SyntaxError("a low surrogate without its high one");
                    return false;
                }
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t low = 0;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
                        SyntaxError("a high surrogate without its low one");
                        return false;
                    }
                    p_ += 2;
                    if (!ReadHex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) {
                        SyntaxError("a high surrogate without its low one");
                        return false;
                    }
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                if constexpr (kStore) engine::utf8::Append(*out, cp);
                continue;
            }
            default:
                SyntaxError("unknown escape in a string");
                return false;
        }
        if constexpr (kStore) *out += plain;
    }
}

bool JsonScanner::ReadString(std::string& out) {
    // Decoded into a reused buffer first, so that a long text is allocated once.
    thread_local std::string buffer;
    buffer.clear();
    if (!ScanString<true>(&buffer)) return false;
    // Reached only after the closing quote, so a broken string leaves `out` as it was.
    out.assign(buffer);
    return true;
}

// The returned view points into the source text or into `buffer`, so it holds only until that
// buffer is used for another key and while the text lives.
bool JsonScanner::ReadKey(std::string_view& key, std::string& buffer) {
    if (Peek() != '"') {
        SyntaxError("expected a member name");
        return false;
    }
    // The usual name: plain characters up to the closing quote.
    const char* start = p_ + 1;
    const char* q = start;
    while (q < end_ && kPlain[static_cast<unsigned char>(*q)]) ++q;
    if (q < end_ && *q == '"') {
        key = std::string_view(start, static_cast<size_t>(q - start));
        p_ = q + 1;
    } else {
        // p_ is still on the opening quote, because the quick scan moved only q. The full reader
        // therefore starts over and handles escapes, non-ASCII bytes and errors.
        if (!ReadString(buffer)) return false;
        key = buffer;
    }
    if (!Consume(':')) {
        SyntaxError("expected ':' after a member name");
        return false;
    }
    return true;
}

bool JsonScanner::ReadNumber(JsonTextNumber& out) {
    SkipSpace();
    const char* start = p_;
    out = JsonTextNumber{};
    if (p_ < end_ && *p_ == '-') {
        out.negative = true;
        ++p_;
    }
    auto digit = [&] { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; };
    if (!digit()) {
        SyntaxError("expected a digit");
        return false;
    }
    bool overflow = false;
    // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is left for the
    // caller to reject as a missing separator or trailing text.
    if (*p_ == '0') {
        ++p_;
    } else {
        while (digit()) {
            const auto d = static_cast<uint64_t>(*p_ - '0');
            // Tests before multiplying, so the magnitude cannot wrap. With 1844674407370955161
            // gathered, a next digit 5 just fits in 64 bits and a 6 overflows. Later digits are
            // still consumed to find the number's end.
            if (out.magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10) overflow = true;
            if (!overflow) out.magnitude = out.magnitude * 10 + d;
            ++p_;
        }
    }
    bool fraction = false;
    if (p_ < end_ && *p_ == '.') {
        fraction = true;
        ++p_;
        if (!digit()) {
            SyntaxError("expected a digit after the decimal point");
            return false;
        }
        while (digit()) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        fraction = true;
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (!digit()) {
            SyntaxError("expected a digit in the exponent");
            return false;
        }
        while (digit()) ++p_;
    }
    // Integers beyond 64 bits are read as doubles, as the library does.
    if (out.negative && out.magnitude > (uint64_t{1} << 63)) overflow = true;
    // The literal is parsed again from its start, sign included. -9223372036854775808 has a
    // magnitude of exactly 2^63 and stays an integer; one lower becomes a double. A fraction or
    // exponent clears isInteger even for a whole value such as 1e3.
    if (fraction || overflow) {
        out.isInteger = false;
        const auto [end, ec] = std::from_chars(start, p_, out.value);
        if (ec != std::errc() || end != p_) {
            // Far beyond the range of a double (refused, as by the library), or so close to
            // zero that it reads as nearly zero, as the library's strtod reads it.
            const std::string literal(start, p_);
            // strtod needs a terminated string, hence the copy. 1e400 comes back infinite and is
            // refused, while 1e-400 is accepted.
            out.value = std::strtod(literal.c_str(), nullptr);
            if (!std::isfinite(out.value)) {
                SyntaxError("number out of the range of a double");
                return false;
            }
        }
    }
    return true;
}

bool JsonScanner::SkipValue(int depth) {
    if (!Ok()) return false;
    // The limit itself is allowed: depth 512 passes and 513 is refused.
    if (depth > kMaxDepth) {
        // Sound JSON perhaps, but deeper than any text this game writes: refused before it
        // could exhaust the stack.
        *notJson_ = true;
        status_->Fail("byte " + std::to_string(p_ - begin_),
                      "values nested more than " + std::to_string(kMaxDepth) + " levels deep");
        return false;
    }
    switch (Peek()) {
        case '"':
            return ScanString<false>(nullptr);
        case '{': {
            ++p_;
            // An empty object is accepted only here. After a comma the loop demands another key,
            // so a trailing comma is an error; arrays below work the same way.
            if (Consume('}')) return true;
            std::string buffer;
            std::string_view key;
            for (;;) {
                if (!ReadKey(key, buffer) || !SkipValue(depth + 1)) return false;
                if (Consume(',')) continue;
                if (Consume('}')) return true;
                SyntaxError("expected ',' or '}'");
                return false;
            }
        }
        case '[': {
            ++p_;
            if (Consume(']')) return true;
            for (;;) {
                if (!SkipValue(depth + 1)) return false;
                if (Consume(',')) continue;
                if (Consume(']')) return true;
                SyntaxError("expected ',' or ']'");
                return false;
            }
        }
        case 't':
        case 'f': {
            bool b = false;
            return ReadBool(b);
        }
        case 'n':
            return TakeNull();
        default: {
            if (!detail::StartsNumber(Peek())) {
                SyntaxError(p_ == end_ ? "unexpected end of the text" : "unexpected character");
                return false;
            }
            JsonTextNumber n;
            return ReadNumber(n);
        }
    }
}

// ---- the object reader ----

bool JsonTextReader::NextKey(std::string_view& key) {
    if (done_ || !s_.Ok()) return false;
    // Assumes the opening brace is already consumed. A closing brace is taken here only before the
    // first key, which allows "{}" but not "{"a":1,}".
    if (!started_) {
        started_ = true;
        if (s_.Consume('}')) {
            done_ = true;
            return false;
        }
    }
    return s_.ReadKey(key, keyBuffer_);
}

// Must follow each value: it takes the comma that NextKey does not expect, or the closing brace,
// which sets done_ and ends the key loop.
void JsonTextReader::AfterValue() {
    if (!s_.Ok()) return;
    if (s_.Consume(',')) return;
    if (s_.Consume('}')) {
        done_ = true;
        return;
    }
    s_.SyntaxError("expected ',' or '}'");
}

// Skips the members the caller did not take and leaves the scanner just past the closing brace.
// SkipValue's result can be ignored because AfterValue and NextKey both stop on a failed status.
void JsonTextReader::Finish() {
    std::string_view key;
    while (NextKey(key)) {
        s_.SkipValue();
        AfterValue();
    }
}

}  // namespace fb
