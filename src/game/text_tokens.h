#pragma once
// The value tokens of card texts: "{{X}}" and friends.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fb {

// Up to 10 passes; each takes the token from the first "{{" through the first "}}" and
// replaces every occurrence of it with replacement(key), the key being the token without its
// leading '{' and trailing '}' characters. A key the callback does not know (nullopt) stops
// all replacement. A text whose first "}}" comes before its first "{{" is returned unchanged.
std::string ReplaceValueTokens(std::string text,
                               const std::function<std::optional<std::string>(std::string_view key)>& replacement);

}  // namespace fb
