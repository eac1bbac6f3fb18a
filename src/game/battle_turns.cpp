// The turn machine: passing turns, the start of a turn, the end of the main phase, the end of a
// turn and the end of the battle, and the computer's main phase.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/unit.h"

namespace fb {

namespace {

template <class E>
std::shared_ptr<E> Make() {
    return std::make_shared<E>();
}

}  // namespace

// Null when currentPlayerIndex names no seat, so NextTurn and EndTurnPhase test the result before
// using it.
Player* Battle::GetCurrentPlayer() const { return GetPlayer(currentPlayerIndex); }

// Returns null for an index out of range as well as for an empty seat. The index is tested while
// still signed, since -1 cast to size_t would become a huge position.
Player* Battle::GetPlayer(int playerIndex) const {
    if (playerIndex < 0 || playerIndex >= static_cast<int>(players.size())) return nullptr;
    return players[static_cast<size_t>(playerIndex)].get();
}

// Changes the state silently. Callers broadcast the phase and step events themselves afterwards,
// so listeners already see the new values.
void Battle::SetPhaseAndStep(GamePhase phase, GameStep step) {
    currentPhase = phase;
    currentStep = step;
}

// Moves to another step within the current phase. NextTurn uses it for Draw and Resource, which
// both stay in GamePhase::Start.
void Battle::RaiseStepBegun(GameStep step) {
    currentStep = step;
    BroadCastGameEvent(Make<GameEventTurnStepBegun>());
}

void Battle::NextTurn() {
    currentPlayerIndex = currentPlayerIndex == 0 ? 1 : 0;
    computerActionsThisTurn = 0;
    ForgetAttacksThisTurn();
    // A round is one turn of each player. If player 1 started, going from 0 to 1 opens a new
    // round, while going from 1 to 0 stays in the same one.
    if (currentPlayerIndex == startingPlayerIndex) {
        ++roundNumber;
        BroadCastGameEvent(Make<GameEventRoundChanged>());
    }
    // Listeners to this event and to the round change see the new player index, but still the
    // phase and step in which the previous turn ended.
    BroadCastGameEvent(Make<GameEventTurnStarted>());

    SetPhaseAndStep(GamePhase::Start, GameStep::Stand);
    BroadCastGameEvent(Make<GameEventTurnPhaseBegun>());
    BroadCastGameEvent(Make<GameEventTurnStepBegun>());

    Player* player = GetCurrentPlayer();
    if (!player) {
        engine::LogError("NextTurn: the battle has no current player");
        return;
    }
    for (const auto& unit : player->GetBoardUnits()) unit->UnTap(nullptr);

    // Each die is rolled and made the shield of the lane equal to its place in a fresh list.
    for (const auto& die : player->GetDice()) {
        die->ChangeNumber(engine::RulesSource().Range(1, 7));
        const auto dice = player->GetDice();
        auto it = std::find(dice.begin(), dice.end(), die);
        // The lane is the die's position: the third die in the list gets lane 2. A die that is no
        // longer listed after its number changed gets -1.
        die->ChangeToShield(it == dice.end() ? -1 : static_cast<int>(it - dice.begin()));
    }

    RaiseStepBegun(GameStep::Draw);
    player->DrawACard(nullptr, true);

    RaiseStepBegun(GameStep::Resource);
    // The maximum goes up before the refill, so that the refill works from the new maximum.
    player->ChangeMaxMana(1);
    player->ReplenishMana();

    SetPhaseAndStep(GamePhase::Main, GameStep::Main);
    BroadCastGameEvent(Make<GameEventTurnPhaseBegun>());
    BroadCastGameEvent(Make<GameEventTurnStepBegun>());

    // Must stay the last statement. For a computer player this call can run through the end of the
    // turn and into the next NextTurn, so currentPlayerIndex may have changed when it returns. For
    // a human, the turn waits here in the Main step.
    if (player->isAIControlled) PlayAIMainPhase(player);
}

void Battle::PlayAIMainPhase(Player* aIPlayer) {
    auto room = runData ? runData->GetCurrentRoomBattle() : nullptr;
    if (!room) {
        engine::LogWarning("PlayAIMainPhase: the run is in no room battle; the computer passes");
    } else {
        // The order of the tests matters: a play that moves the battle out of Main stops the loop
        // before another action is counted. An action is counted before it is tried, so the final
        // attempt that plays nothing also uses one up.
        while (currentStep == GameStep::Main && CountComputerAction("main phase") && room->PlayMainPhase(aIPlayer)) {
        }
    }
    // Acts on the step as it is now, which need not be Main after the loop. In WarcryTrigger, for
    // instance, it does nothing.
    NextStep();
}

// Takes one action from a budget that covers the whole turn and is reset in NextTurn. With a limit
// of 3, three calls return true and the fourth logs and returns false. `what` is used only in the
// log text.
bool Battle::CountComputerAction(const char* what) {
    if (computerActionsThisTurn >= kMaxComputerActionsPerTurn) {
        engine::LogWarning(std::string("Computer action limit reached in the ") + what + " (" +
                           std::to_string(kMaxComputerActionsPerTurn) + " actions this turn); ending it");
        return false;
    }
    ++computerActionsThisTurn;
    return true;
}

void Battle::NextStep() {
    switch (currentStep) {
        case GameStep::Main:
            SetPhaseAndStep(GamePhase::Combat, GameStep::Attacking);
            BroadCastGameEvent(Make<GameEventTurnPhaseBegun>());
            // In round 1 the combat phase is announced, then left at once for the end phase. This
            // holds for both players, because the round number rises only when the turn returns to
            // the starting player.
            if (roundNumber != 1) {
                CommenceAttackStep();
            } else {
                engine::LogInfo("Skipping combat round 1");
                EndTurnPhase();
            }
            return;
        case GameStep::Attacking:
            EndTurnPhase();
            return;
        case GameStep::Defending:
            ResolveNoBlockers();
            return;
        default:
            return;
    }
}

void Battle::EndTurnPhase() {
    SetPhaseAndStep(GamePhase::End, GameStep::End);
    BroadCastGameEvent(Make<GameEventTurnPhaseBegun>());

    // Units of both players are healed, not just those of the current one. A unit with 5 initial
    // HP and 2 left is healed by 3. The loop runs over a separate list, so units leaving the board
    // do not disturb it.
    for (const auto& unit : GetAllBoardUnits()) unit->HealUnit(unit.get(), unit->GetInitialHP() - unit->GetHP());

    BroadCastGameEvent(Make<GameEventTurnEnded>());
    // With a winner, no next turn starts and the step stays End, for which NextStep does nothing.
    if (CheckEndGame()) return;

    Player* player = GetCurrentPlayer();
    if (!player) return;
    const auto hand = player->GetCardsAtLocation(CardLocation::Hand);
    // The size is made signed before subtracting, so a hand below the limit gives a negative
    // number instead of wrapping. 9 cards with a limit of 7 give 2.
    const int surplus = static_cast<int>(hand.size()) - maxPlayerHandSize;
    if (surplus > 0) {
        currentStep = GameStep::EndOfTurnDiscard;
        BroadCastGameEvent(Make<GameEventTurnStepBegun>());
        auto started = Make<GameEventEndOfTurnDiscardStarted>();
        started->numberOfCardsToDiscard = surplus;
        BroadCastGameEvent(started);
        if (!player->isAIControlled) return;  // the battle screen asks the human, then calls NextTurn
        // The listeners may have changed the hand: the computer discards its first cards as they are now.
        auto current = player->GetCardsAtLocation(CardLocation::Hand);
        // The minimum lets the list only shrink. If 2 cards are due but 1 is left, a plain resize
        // to 2 would add a null card.
        current.resize(std::min(current.size(), static_cast<size_t>(surplus)));
        player->PerformEndOfTurnDiscard(current);
    }
    NextTurn();
}

// Judges the present state of both players, forts before draw piles and player 0 before player 1.
// If neither has a standing fort, player 1 wins. A missing player, or one with no forts at all,
// counts as beaten, and an empty draw pile loses even with cards still in hand.
bool Battle::CheckEndGame() {
    auto noStandingFort = [](const Player* p) {
        if (!p) return true;
        for (const auto& fort : p->GetForts())
            if (fort->GetHP() > 0) return false;
        return true;
    };
    auto emptyDrawPile = [](const Player* p) {
        return !p || p->GetCardsAtLocation(CardLocation::DrawPile).empty();
    };
    const Player* p0 = GetPlayer(0);
    const Player* p1 = GetPlayer(1);
    int winner = -1;
    if (noStandingFort(p0))
        winner = 1;
    else if (noStandingFort(p1))
        winner = 0;
    else if (emptyDrawPile(p0))
        winner = 1;
    else if (emptyDrawPile(p1))
        winner = 0;
    if (winner < 0) return false;
    // The end is announced once, but later calls still return true while a losing condition holds.
    if (!HasGameEnded()) {
        auto ended = Make<GameEventGameEnded>();
        ended->winningPlayerIndex = winner;
        BroadCastGameEvent(ended);
    }
    return true;
}

bool Battle::HasGameEnded() const { return FindGameEnded() != nullptr; }

// There is no separate flag for a finished battle: the event in gameEvents is the record, and the
// earliest one found is returned.
std::shared_ptr<GameEventGameEnded> Battle::FindGameEnded() const {
    for (const auto& e : gameEvents)
        if (EventCast<GameEventGameEnded>(e)) return std::static_pointer_cast<GameEventGameEnded>(e);
    return nullptr;
}

int32_t Battle::PendingWarcryCardSaveID() const {
    if (currentStep != GameStep::WarcryTrigger) return 0;
    // Searches from the newest event back, passing over step events without a card, so the latest
    // warcry is found. 0 means that none is pending.
    for (auto it = gameEvents.rbegin(); it != gameEvents.rend(); ++it)
        if (auto* step = EventCast<GameEventTurnStepBegun>(*it); step && step->warcryCardSaveID > 0)
            return step->warcryCardSaveID;
    return 0;
}

// ---- queries ----

std::vector<std::shared_ptr<Unit>> Battle::GetAllBoardUnits() const {
    // Player 0's units come first, then player 1's, each in the order the player lists them. The
    // other GetAll queries join their lists in the same way.
    std::vector<std::shared_ptr<Unit>> out;
    for (const auto& p : players)
        if (p)
            for (auto& u : p->GetBoardUnits()) out.push_back(u);
    return out;
}

CardList Battle::GetAllPlacedTraps() const {
    CardList out;
    for (const auto& p : players)
        if (p)
            for (auto& c : p->GetPlacedTraps()) out.push_back(c);
    return out;
}

std::vector<std::shared_ptr<Dice>> Battle::GetAllDice() const {
    std::vector<std::shared_ptr<Dice>> out;
    for (const auto& p : players)
        if (p)
            for (auto& d : p->GetDice()) out.push_back(d);
    return out;
}

std::vector<std::shared_ptr<Fort>> Battle::GetAllForts() const {
    std::vector<std::shared_ptr<Fort>> out;
    for (const auto& p : players)
        if (p)
            for (auto& f : p->GetForts()) out.push_back(f);
    return out;
}

TargetList Battle::GetAllTargetsOnBoard() const {
    TargetList out;
    for (const auto& p : players)
        if (p)
            for (auto& t : p->GetAllTargets()) out.push_back(t);
    return out;
}

CardList Battle::GetAllActiveCards() const {
    CardList out;
    for (const auto& p : players) {
        if (!p) continue;
        for (const CardPtr& c : p->cards) {
            // Location matters only for cards removed from the game, so cards in the hand and draw
            // pile count as active too.
            if (c && IsActiveCard(*c)) out.push_back(c);
        }
    }
    return out;
}

// A turn is identified by round number and player index together, as both players share a round
// number.
std::vector<GameEventPtr> Battle::GetEventsThisTurn() const {
    std::vector<GameEventPtr> out;
    for (const auto& e : gameEvents)
        if (e && e->roundNumber == roundNumber && e->currentPlayerIndex == currentPlayerIndex) out.push_back(e);
    return out;
}

// Means the same player's turn one round earlier, not the opponent's turn just before. For player
// 1 in round 3, it returns player 1's events of round 2.
std::vector<GameEventPtr> Battle::GetEventsPreviousTurn() const {
    std::vector<GameEventPtr> out;
    for (const auto& e : gameEvents)
        if (e && e->roundNumber == roundNumber - 1 && e->currentPlayerIndex == currentPlayerIndex) out.push_back(e);
    return out;
}

}  // namespace fb
