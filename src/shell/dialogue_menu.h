#pragma once
// DialogueMenu: the conversation before a campaign battle and after a won one.
//
// A conversation is not data of the program: each line is a set of terms of the term tables
// (assets/lang/<Language>.json), named after the battle's id, the moment and the line number.
// The base of line n is
//     <battle id> + ("Before" | "After") + n     (n with two digits below 10: 01, 02 .. 09, 10, 100)
// for example "Battle12After03". Each line reads:
//     <base>Speaker      English: whether the line exists, and whose portrait is highlighted
//                        (a speaker written as "{{Name}}" is compared as Name);
//                        current language: the name shown (a card id shows that card's name)
//     <base>Character1 .. <base>Character4
//                        English: the character in each portrait slot; empty or missing for
//                        a slot without a character
//     <base>Dialogue     current language: the line's text
// The conversation ends at the first line without an English speaker; a battle without a
// conversation opens and closes the screen at once and runs the caller's action.
// Portraits are the pictures "Dialogue/" + character; a missing one leaves its slot without a
// picture (logged once per character).
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

class RoomBattle;

class DialogueMenu : public BasicMenu {
public:
    static constexpr int Slots = 4;
    static constexpr engine::Color SpeakerColor{1, 1, 1, 1};
    static constexpr engine::Color ListenerColor{0.5f, 0.5f, 0.5f, 1};

    engine::Image* bgImage = nullptr;
    engine::RichText* nameText = nullptr;
    engine::RichText* dialogueText = nullptr;
    engine::Button* continueButton = nullptr;
    std::array<engine::Image*, Slots> characterImage{};
    std::array<engine::Node*, Slots> frameImage{};

    std::shared_ptr<RoomBattle> lastBattle;
    int currentIndex = 0;
    std::string suffixString;
    std::function<void()> actionToPerform;

    static BasicMenu* Build(engine::Node& screenNode);
    std::string ScreenName() const override { return "DialogueMenu"; }
    void Awake() override;

    void NextDialogue();
    std::string GetBaseString() const;
    static std::string LookupCardName(const std::string& textToLookup);
    // The term base of line `index` of a battle's conversation ("Battle12" "After" 3 -> "Battle12After03").
    static std::string BaseString(const std::string& battleID, const std::string& suffix, int index);

protected:
    void OnFirstActive() override;

private:
    void Open(const std::shared_ptr<RoomBattle>& battle, const char* suffix, std::function<void()> action);
    std::set<std::string> missingPortraits_;
};

}  // namespace fb
