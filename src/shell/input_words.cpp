/*
 * Fills the gesture marks of a text with a localized word for the pointer in use, or with a plain
 * English word when the lookup gives nothing better than the term itself.
 */
#include "shell/input_words.h"

#include "engine/core/input.h"
#include "shell/menu_control.h"

namespace fb {

bool MouseInUse() {
    const engine::InputState& s = engine::Input::Main().State();
    if (s.hasLastPointer) return s.lastPointer == engine::PointerType::Mouse;
    return !(s.hasTouchscreen && !s.mouse.seen);
}

std::string WithInputWords(std::string text) {
    if (text.find("{tap}") == std::string::npos && text.find("{Tap}") == std::string::npos) return text;
    const char* term = MouseInUse() ? "GestureClick" : "GestureTap";
    std::string word = MenuControl::Instance ? MenuControl::Instance->GetLocalizedString(term) : std::string();
    if (word.empty() || word == term) word = MouseInUse() ? "click" : "tap";
    std::string capital = word;
    if (capital[0] >= 'a' && capital[0] <= 'z') capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
    // Searching resumes behind the inserted word, so a translation that contained the mark itself
    // could not loop forever. Both marks are 5 characters long.
    for (const auto& [mark, with] : {std::pair<const char*, const std::string&>{"{tap}", word}, {"{Tap}", capital}})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
            text.replace(at, 5, with);
    return text;
}

}  // namespace fb
