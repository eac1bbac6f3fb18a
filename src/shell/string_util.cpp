/*
 * Turns text into the enciphered Base64 form of a save and back. Crypt converts UTF-8 to UTF-16LE,
 * pads, enciphers and encodes, in that order; Decrypt undoes the steps in reverse and stops at the
 * first that fails. Both call EnsureKey first, so the shared static key and vector are settled
 * before a cipher runs. The conversion, Base64 and cipher helpers work from their arguments alone
 * and leave that shared state untouched.
 */
#include "shell/string_util.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace fb {

CipherKey StringUtil::key = kDefaultSaveKey;
CipherKey StringUtil::iv = kDefaultSaveKey;
bool StringUtil::keyApplied_ = false;

namespace {

// nettle's des_set_key returns 0 for a weak key; the context is filled just for this test and then
// dropped.
bool IsWeakKey(const CipherKey& k) {
    des_ctx ctx;
    return des_set_key(&ctx, k.data()) == 0;
}

// Writes a lead byte, then six bits per following byte, so U+00E9 becomes C3 A9. Surrogates are
// not rejected here; Utf16LeToUtf8 joins or refuses them before calling.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Next code point of UTF-8 text; an invalid sequence yields U+FFFD and skips one byte.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = b(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's top bits give the sequence length. A stray continuation byte such as 0x80,
    // or a byte from 0xF8 up, gives 0.
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
    // gives 2, then 0x82, then 0x20AC.
    uint32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        uint8_t cc = b(i + k);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest value each length may carry, indexed by length. It refuses overlong forms: C0
    // 80 would otherwise decode to U+0000. Surrogates are refused too, so Utf8ToUtf16Le never
    // emits a lone one.
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

// These two adapters have the untyped context parameter that nettle's CBC functions call through,
// which avoids casting a function pointer.
void DesEncryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DesDecryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

}  // namespace

bool StringUtil::SetKey(const CipherKey& value) {
    if (IsWeakKey(value)) {
        engine::LogWarning("Save key refused: a weak DES key");
        return false;
    }
    key = value;
    iv = value;
    // Without this, the next EnsureKey would replace the value just set with the environment's
    // setting.
    keyApplied_ = true;
    return true;
}

std::optional<CipherKey> StringUtil::ParseKeyHex(std::string_view hex) {
    if (hex.size() != 16) return std::nullopt;
    CipherKey k{};
    for (size_t i = 0; i < 16; ++i) {
        char c = hex[i];
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0) return std::nullopt;
        // Two digits fill one byte, high half first: '4' then '6' makes 0x04, then 0x46.
        k[i / 2] = static_cast<uint8_t>((k[i / 2] << 4) | v);
    }
    return k;
}

void StringUtil::ApplyKeySetting() {
    // Set ahead of the early returns, so that an absent or malformed setting also counts as
    // applied and EnsureKey does not read it again. A direct call starts over from the default and
    // drops a key given to SetKey.
    keyApplied_ = true;
    key = kDefaultSaveKey;
    iv = kDefaultSaveKey;
    const char* env = std::getenv("FB_SAVE_KEY");
    if (!env || !*env) return;
    auto parsed = ParseKeyHex(env);
    if (!parsed) {
        engine::LogWarning("FB_SAVE_KEY is not 16 hexadecimal digits; the default save key is used");
        return;
    }
    // A weak key is refused inside SetKey, which leaves the default assigned above in force.
    SetKey(*parsed);
}

void StringUtil::EnsureKey() {
    if (!keyApplied_) ApplyKeySetting();
}

std::vector<uint8_t> StringUtil::Utf8ToUtf16Le(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 2);
    auto put = [&](uint32_t unit) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    };
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodePoint(text, i);
        // Code points beyond 16 bits become a surrogate pair. U+1F600 less 0x10000 is 0xF600,
        // giving D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(0xD800 | (cp >> 10));
            put(0xDC00 | (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

std::optional<std::string> StringUtil::Utf16LeToUtf8(const std::vector<uint8_t>& bytes, std::string* error) {
    if (bytes.size() % 2 != 0) {
        if (error) *error = "odd number of bytes for UTF-16";
        return std::nullopt;
    }
    std::string out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t u = bytes[i] | (bytes[i + 1] << 8);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A high surrogate needs two more bytes after its own; this check keeps the read of
            // the low half inside the buffer.
            if (i + 3 >= bytes.size()) {
                if (error) *error = "broken UTF-16 surrogate pair";
                return std::nullopt;
            }
            uint32_t lo = bytes[i + 2] | (bytes[i + 3] << 8);
            if (lo < 0xDC00 || lo > 0xDFFF) {
                if (error) *error = "broken UTF-16 surrogate pair";
                return std::nullopt;
            }
            u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
            // Together with the loop's own step this passes over both halves of the pair.
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            if (error) *error = "broken UTF-16 surrogate pair";
            return std::nullopt;
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::string StringUtil::Base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    if (!bytes.empty()) base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

std::optional<std::vector<uint8_t>> StringUtil::Base64Decode(std::string_view text) {
    // Surrounding white space (an editor's trailing line break) is tolerated; nothing inside.
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    text = b == std::string_view::npos ? std::string_view{} : text.substr(b, e - b + 1);
    if (text.size() % 4 != 0) return std::nullopt;
    for (char c : text) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!ok) return std::nullopt;
    }
    // '=' only as the last one or two characters.
    size_t firstPad = text.find('=');
    // Rejects a third '=' and any other character after the first one: "QQ==" passes, "Q===" and
    // "QQ=A" do not.
    if (firstPad != std::string_view::npos && (firstPad + 2 < text.size() || text.find_first_not_of('=', firstPad) != std::string_view::npos))
        return std::nullopt;
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::vector<uint8_t> out(BASE64_DECODE_LENGTH(text.size()) + 1);
    size_t written = out.size();
    if (!base64_decode_update(&ctx, &written, out.data(), text.size(), text.data())) return std::nullopt;
    if (!base64_decode_final(&ctx)) return std::nullopt;
    // The buffer was sized for the largest possible result; padding makes the real one shorter.
    // Empty text yields an empty vector, not nullopt.
    out.resize(written);
    return out;
}

std::vector<uint8_t> StringUtil::DesCbcEncrypt(const CipherKey& k, const CipherKey& initVector, const std::vector<uint8_t>& data) {
    des_ctx ctx;
    des_set_key(&ctx, k.data());
    CipherKey ivCopy = initVector;  // CBC advances the vector it is given
    std::vector<uint8_t> out(data.size());
    if (!data.empty())
        cbc_encrypt(&ctx, DesEncryptBlocks, DES_BLOCK_SIZE, ivCopy.data(), data.size(), out.data(), data.data());
    return out;
}

std::vector<uint8_t> StringUtil::DesCbcDecrypt(const CipherKey& k, const CipherKey& initVector, const std::vector<uint8_t>& data) {
    des_ctx ctx;
    des_set_key(&ctx, k.data());
    CipherKey ivCopy = initVector;
    std::vector<uint8_t> out(data.size());
    if (!data.empty())
        cbc_decrypt(&ctx, DesDecryptBlocks, DES_BLOCK_SIZE, ivCopy.data(), data.size(), out.data(), data.data());
    return out;
}

std::string StringUtil::Crypt(std::string_view text) {
    EnsureKey();
    std::vector<uint8_t> bytes = Utf8ToUtf16Le(text);
    // Between 1 and 8, never 0, so that Decrypt can always read a pad length from the last byte.
    // "Hi" is 4 bytes and gets four bytes of 04; "abcd" is 8 bytes and gets a whole extra block of
    // 08.
    size_t pad = DES_BLOCK_SIZE - bytes.size() % DES_BLOCK_SIZE;
    bytes.insert(bytes.end(), pad, static_cast<uint8_t>(pad));
    return Base64Encode(DesCbcEncrypt(key, iv, bytes));
}

std::optional<std::string> StringUtil::Decrypt(std::string_view text, std::string* error) {
    EnsureKey();
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto cipher = Base64Decode(text);
    if (!cipher) return fail("not Base64");
    // Refusing empty input here is what allows plain.back() below.
    if (cipher->empty() || cipher->size() % DES_BLOCK_SIZE != 0) return fail("cipher text is not a whole number of 8-byte blocks");
    std::vector<uint8_t> plain = DesCbcDecrypt(key, iv, *cipher);
    uint8_t pad = plain.back();
    // The upper limit also keeps the subtraction below from wrapping, since the plain text holds
    // at least 8 bytes.
    if (pad == 0 || pad > DES_BLOCK_SIZE) return fail("bad padding");
    for (size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (plain[i] != pad) return fail("bad padding");
    plain.resize(plain.size() - pad);
    return Utf16LeToUtf8(plain, error);
}

}  // namespace fb
