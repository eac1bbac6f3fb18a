/*
 * Turns the values of four enumerations into fixed names, one overload per type. The switches have
 * no default case, so a compiler that warns about unhandled enumerators can point out a value that
 * was added to the header but not here. Each view refers to a string literal, so it stays valid
 * for the whole run and the caller owns nothing.
 */
#include "game/enums.h"

namespace fb {

std::string_view ToString(Faction v) {
    switch (v) {
        case Faction::Neutral: return "Neutral";
        case Faction::Red: return "Red";
        case Faction::Green: return "Green";
        case Faction::Black: return "Black";
        case Faction::Blue: return "Blue";
        case Faction::Yellow: return "Yellow";
    }
    // Reached only by a number without an enumerator, such as a cast of 6 to Faction; the other
    // overloads end the same way.
    return "?";
}

std::string_view ToString(CardLocation v) {
    switch (v) {
        case CardLocation::Limbo: return "Limbo";
        case CardLocation::DrawPile: return "DrawPile";
        case CardLocation::Hand: return "Hand";
        case CardLocation::Board: return "Board";
        case CardLocation::Shield: return "Shield";
        case CardLocation::Augments: return "Augments";
        case CardLocation::Forts: return "Forts";
        case CardLocation::DiscardPile: return "DiscardPile";
        case CardLocation::RemovedFromGame: return "RemovedFromGame";
        case CardLocation::BattleModifiers: return "BattleModifiers";
        case CardLocation::Attached: return "Attached";
        case CardLocation::Traps: return "Traps";
    }
    return "?";
}

std::string_view ToString(GamePhase v) {
    switch (v) {
        case GamePhase::Setup: return "Setup";
        case GamePhase::Start: return "Start";
        case GamePhase::Main: return "Main";
        case GamePhase::Combat: return "Combat";
        case GamePhase::End: return "End";
    }
    return "?";
}

// "Main" and "End" are also names of a GamePhase, so a line of text that shows both types has to
// say which is which.
std::string_view ToString(GameStep v) {
    switch (v) {
        case GameStep::Mulligan: return "Mulligan";
        case GameStep::Stand: return "Stand";
        case GameStep::Dice: return "Dice";
        case GameStep::Draw: return "Draw";
        case GameStep::Resource: return "Resource";
        case GameStep::Main: return "Main";
        case GameStep::WarcryTrigger: return "WarcryTrigger";
        case GameStep::Attacking: return "Attacking";
        case GameStep::Defending: return "Defending";
        case GameStep::ResolvingDamage: return "ResolvingDamage";
        case GameStep::End: return "End";
        case GameStep::EndOfTurnDiscard: return "EndOfTurnDiscard";
    }
    return "?";
}

}  // namespace fb
