/*
 * Rewrites card text one distinct token at a time, asking the callback for each value and
 * rebuilding the text before the next search.
 */
#include "game/text_tokens.h"

namespace fb {

std::string ReplaceValueTokens(std::string text,
                               const std::function<std::optional<std::string>(std::string_view key)>& replacement) {
    // A value may itself contain a token, which a later pass picks up; the cap ends a value that
    // keeps producing itself.
    for (int pass = 0; pass < 10; ++pass) {
        const size_t open = text.find("{{");
        const size_t close = text.find("}}");
        if (open == std::string::npos || close == std::string::npos) break;
        if (close < open) break;  // no token can be formed
        const std::string token = text.substr(open, close + 2 - open);
        // The key views the token copy, so "{{X}}" is trimmed to "X" without touching the text.
        std::string_view key(token);
        while (!key.empty() && key.front() == '{') key.remove_prefix(1);
        while (!key.empty() && key.back() == '}') key.remove_suffix(1);
        const std::optional<std::string> value = replacement(key);
        if (!value) break;  // every later pass would meet the same token
        std::string out;
        out.reserve(text.size());
        size_t from = 0;
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, from)) {
            out.append(text, from, at - from);
            out += *value;
            // Continuing after the match keeps inserted values from being searched in this pass.
            from = at + token.size();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

}  // namespace fb
