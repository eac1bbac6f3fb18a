#pragma once
// The enumerations of the rules. Every value is saved as its number, so never reorder them.
#include <cstdint>
#include <string_view>

namespace fb {

enum class Faction : int32_t { Neutral = 0, Red = 1, Green = 2, Black = 3, Blue = 4, Yellow = 5 };

enum class Rarity : int32_t { Basic = 0, Legend = 1 };

// The zone of a card.
enum class CardLocation : int32_t {
    Limbo = 0,
    DrawPile = 1,
    Hand = 2,
    Board = 3,
    Shield = 4,
    Augments = 5,
    Forts = 6,
    DiscardPile = 7,
    RemovedFromGame = 8,
    BattleModifiers = 9,
    Attached = 10,
    Traps = 11,
};

enum class GamePhase : int32_t { Setup = 0, Start = 1, Main = 2, Combat = 3, End = 4 };

enum class GameStep : int32_t {
    Mulligan = 0,
    Stand = 1,
    Dice = 2,
    Draw = 3,
    Resource = 4,
    Main = 5,
    WarcryTrigger = 6,
    Attacking = 7,
    Defending = 8,
    ResolvingDamage = 9,
    End = 10,
    EndOfTurnDiscard = 11,
};

enum class DeckType : int32_t { Normal = 0, PvE = 1, Draft = 2, Other = 3 };

enum class DamageTag : int32_t { Normal = 0 };

// How many values each enumeration has (numbered from 0): a saved number beyond them is refused
// when read.
constexpr int32_t SavedEnumCount(Faction) { return 6; }
constexpr int32_t SavedEnumCount(Rarity) { return 2; }
constexpr int32_t SavedEnumCount(CardLocation) { return 12; }
constexpr int32_t SavedEnumCount(GamePhase) { return 5; }
constexpr int32_t SavedEnumCount(GameStep) { return 12; }
constexpr int32_t SavedEnumCount(DeckType) { return 4; }
constexpr int32_t SavedEnumCount(DamageTag) { return 1; }

// Names for log lines and test output.
std::string_view ToString(Faction v);
std::string_view ToString(CardLocation v);
std::string_view ToString(GamePhase v);
std::string_view ToString(GameStep v);

}  // namespace fb
