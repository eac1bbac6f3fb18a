#pragma once
// UTF-8 helpers: decoding code points, stepping over whole characters.
#include <cstdint>
#include <string>
#include <string_view>

namespace fb::engine::utf8 {

// Decodes the code point at `i` and advances `i`. A bad byte gives U+FFFD and advances by one.
char32_t Next(std::string_view s, size_t& i);
void Append(std::string& out, char32_t cp);
// Index of the start of the character before `i` (0 at the start).
size_t PrevBoundary(std::string_view s, size_t i);
// Index just after the character that starts at `i`.
size_t NextBoundary(std::string_view s, size_t i);
size_t CodePointCount(std::string_view s);
// Replaces invalid sequences with U+FFFD.
std::string Sanitize(std::string_view s);
// The simple lower-case mapping of one character, for the scripts of the interface languages
// (Latin with its extensions, Greek, Cyrillic, Armenian, full-width Latin); other characters,
// and scripts without case, map to themselves.
char32_t ToLower(char32_t cp);
// The whole text lower-cased character by character (invalid bytes become U+FFFD).
std::string ToLower(std::string_view s);

}  // namespace fb::engine::utf8
