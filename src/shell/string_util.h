#pragma once
// The save file's text form: UTF-16LE bytes, DES-CBC with PKCS#7 padding, standard Base64.
//
// One 8-byte value serves as both the key and the initialisation vector. It is a setting:
// `kDefaultSaveKey` unless the environment variable FB_SAVE_KEY gives 16 hexadecimal digits
// (or a test calls SetKey). Changing it makes earlier save files unreadable.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

using CipherKey = std::array<uint8_t, 8>;

// The key every save file so far was written with ("FbSave#1").
inline constexpr CipherKey kDefaultSaveKey = {0x46, 0x62, 0x53, 0x61, 0x76, 0x65, 0x23, 0x31};

class StringUtil {
public:
    // Key and initialisation vector, filled once with the same value before first use.
    static CipherKey key;
    static CipherKey iv;

    // Sets both to `value`. A weak DES key is refused (false) and the old value kept.
    static bool SetKey(const CipherKey& value);
    // The key in force: FB_SAVE_KEY when it is valid, else kDefaultSaveKey. Applied on first use.
    static void ApplyKeySetting();

    // UTF-16LE bytes of `text`, enciphered, as Base64.
    static std::string Crypt(std::string_view text);
    // The reverse. Malformed Base64, a length that is not a multiple of 8, bad padding, an odd
    // byte count or broken UTF-16 give nullopt and, when asked, the reason.
    static std::optional<std::string> Decrypt(std::string_view text, std::string* error = nullptr);

    // The building blocks, public for tests and tools.
    static std::vector<uint8_t> Utf8ToUtf16Le(std::string_view text);
    static std::optional<std::string> Utf16LeToUtf8(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    static std::string Base64Encode(const std::vector<uint8_t>& bytes);
    static std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);
    // DES-CBC without padding; `data` must be a multiple of 8 bytes. Each call starts from its own
    // copy of `iv`.
    static std::vector<uint8_t> DesCbcEncrypt(const CipherKey& key, const CipherKey& iv, const std::vector<uint8_t>& data);
    static std::vector<uint8_t> DesCbcDecrypt(const CipherKey& key, const CipherKey& iv, const std::vector<uint8_t>& data);
    static std::optional<CipherKey> ParseKeyHex(std::string_view hex);

private:
    static void EnsureKey();
    static bool keyApplied_;
};

}  // namespace fb
