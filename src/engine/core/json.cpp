/*
 * Parses and writes JSON without throwing on malformed text, and quotes single strings by a faster
 * route. That route escapes ASCII through a table built at compile time and hands a string with
 * any other byte to Dump, so both routes give the same text.
 */
#include "engine/core/json.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace fb::json {

std::optional<Json> Parse(const std::string& text, std::string* error) {
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {

// 0: copied as it is; 1: a byte beyond ASCII; any other value: the letter of its short escape,
// or 'u' for \u00XX.
constexpr std::array<char, 256> MakeEscapes() {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<size_t>(c)] = 'u';
    // The short escapes overwrite entries the loop above set to 'u', so they must come after it.
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    for (int c = 0x80; c < 0x100; ++c) table[static_cast<size_t>(c)] = 1;
    return table;
}
constexpr std::array<char, 256> kEscapes = MakeEscapes();

}  // namespace

void AppendQuoted(std::string& out, std::string_view text) {
    // Remembers where this string begins, so that a non-ASCII byte met late can undo the partial
    // output without touching what out already held.
    const size_t start = out.size();
    out += '"';
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* run = p;
        p = SkipPlainWords(p, end);
        while (p < end && kEscapes[static_cast<unsigned char>(*p)] == 0) ++p;
        out.append(run, static_cast<size_t>(p - run));
        if (p == end) break;
        const char e = kEscapes[static_cast<unsigned char>(*p)];
        if (e == 1) {
            // Beyond ASCII: the library checks the UTF-8 and replaces what is malformed.
            out.resize(start);
            out += Dump(Json(std::string(text)));
            return;
        }
        out += '\\';
        // A control byte without a short escape is written in hex by halves: 0x1F gives u00, then
        // 1, then f.
        if (e == 'u') {
            static constexpr char kHex[] = "0123456789abcdef";
            const auto c = static_cast<unsigned char>(*p);
            out += "u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += e;
        }
        ++p;
    }
    out += '"';
}

}  // namespace fb::json
