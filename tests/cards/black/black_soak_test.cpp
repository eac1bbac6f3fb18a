// Seeded random battles of Black decks played through the commands: the re-entrant cards
// (lane clearing, chain kills, discards that destroy, traps that rise) never crash, never leave a
// card in two places, and the battle either ends or goes on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cards/card_list.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "support/black_battle.h"

namespace fb::test {
namespace {

// Plays whole battles with random but repeatable choices and checks the card lists between moves.
// The test builds both draw piles and then calls PlayTurn for one turn at a time, which makes
// main-phase moves through MainMove and then steps through attacks, blocks and the hand-limit
// discard. Pick makes the card, target and unit choices from the one generator held here, so an
// extra or missing draw changes everything after it.
class BlackSoak : public BlackBattle {
protected:
    engine::Random choices{1};

    template <class T>
    T Pick(const std::vector<T>& list) {
        // The upper bound passed to Range has to be exclusive: three entries need an index of 0 to
        // 2. An empty list gives a default value, which callers test as a null pointer.
        return list.empty() ? T{} : list[static_cast<size_t>(choices.Range(0, static_cast<int>(list.size())))];
    }

    bool Ended() const {
        for (const auto& e : run->battle->gameEvents)
            if (dynamic_cast<GameEventGameEnded*>(e.get())) return true;
        return false;
    }

    // ASSERT leaves only this method, so the caller plays on until the test looks at
    // HasFatalFailure after the turn.
    void CheckInvariants() {
        std::set<const Card*> seen;
        for (const auto& p : B().players) {
            // Made anew for each player, since both sides may hold the same lane and slot numbers.
            // A count starts at 0, so the first unit makes it 1 and a second one makes it 2 and
            // fails.
            std::map<std::pair<int, int>, int> slots;
            for (const CardPtr& c : p->cards) {
                ASSERT_TRUE(seen.insert(c.get()).second) << c->GetClassName() << " is listed twice";
                ASSERT_EQ(c->player, p.get()) << c->GetClassName();
                if (c->cardLocation == CardLocation::Board && dynamic_cast<Unit*>(c.get())) {
                    ASSERT_EQ(++slots[std::make_pair(c->laneIndex, c->slotIndex)], 1) << "two units on one slot";
                }
            }
        }
    }

    // One main-phase move of the current player: a card from the hand, a die, or nothing.
    bool MainMove() {
        Player& me = *B().GetCurrentPlayer();
        std::vector<CardPtr> playable;
        for (const CardPtr& c : me.cards) {
            const bool inHand = c->cardLocation == CardLocation::Hand;
            const bool die = dynamic_cast<Dice*>(c.get()) && c->cardLocation != CardLocation::Limbo;
            if ((inHand || die) && !c->GetTargets(false).empty()) playable.push_back(c);
        }
        CardPtr card = Pick(playable);
        if (!card) return false;
        TargetList targets = card->GetTargets(false);
        TargetPtr target = Pick(targets);
        // Cost is asked for the chosen target because it can depend on it. Dice skip the mana
        // test. A card that is too dear ends the main-phase moves, even if a cheaper one was
        // playable.
        if (card->cardLocation == CardLocation::Hand && me.currentMana < card->GetCost(target)) return false;
        B().PlayerCommand(card, target, true);
        if (B().currentStep == GameStep::WarcryTrigger) {
            CardPtr warcry;
            // No break here: the last matching event decides, as earlier steps have left theirs in
            // the list.
            for (const auto& e : B().gameEvents)
                if (auto* s = dynamic_cast<GameEventTurnStepBegun*>(e.get())) warcry = run->GetCardBySaveID(s->warcryCardSaveID);
            if (!warcry) return false;
            B().PlayerCommand(warcry, Pick(warcry->GetTargets(false)), true);
        }
        return true;
    }

    void PlayTurn() {
        for (int move = 0; move < 6 && B().currentStep == GameStep::Main && !Ended(); ++move) {
            if (!MainMove()) break;
            CheckInvariants();
        }
        if (B().currentStep == GameStep::Main) B().NextStep();
        // The step is read afresh on each pass because a command may itself move the battle on;
        // the bound keeps a stuck step from looping forever.
        for (int guard = 0; guard < 40 && !Ended(); ++guard) {
            CheckInvariants();
            const GameStep step = B().currentStep;
            if (step == GameStep::Attacking) {
                std::vector<std::shared_ptr<Unit>> attackers;
                for (const auto& u : B().GetCurrentPlayer()->GetBoardUnits())
                    if (!u->GetTargets(false).empty()) attackers.push_back(u);
                auto attacker = Pick(attackers);
                // Range(0, 4) gives 0 to 3, so about one time in four the attack is passed up
                // although an attacker exists.
                if (!attacker || choices.Range(0, 4) == 0) {
                    B().NextStep();
                } else {
                    B().PlayerCommand(attacker, Pick(attacker->GetTargets(false)), true);
                }
            } else if (step == GameStep::Defending) {
                std::vector<std::shared_ptr<Unit>> blockers;
                for (const auto& u : B().GetCurrentPlayer()->GetOpponent()->GetBoardUnits())
                    if (!u->GetTargets(false).empty()) blockers.push_back(u);
                auto blocker = Pick(blockers);
                if (blocker && choices.Range(0, 2) == 0)
                    B().PlayerCommand(blocker, blocker->GetTargets(false).front(), true);
                else
                    B().NextStep();
            } else if (step == GameStep::EndOfTurnDiscard) {
                Player& me = *B().GetCurrentPlayer();
                CardList hand = me.GetCardsAtLocation(CardLocation::Hand);
                // Leaves the surplus, taken from the front: 9 cards with a limit of 7 leave the
                // first 2 to discard. The hand must not be below the limit, or the unsigned
                // subtraction wraps.
                hand.resize(hand.size() - static_cast<size_t>(B().maxPlayerHandSize));
                me.PerformEndOfTurnDiscard(hand);
                B().NextTurn();
                return;
            } else {
                return;  // the next turn has begun (step Main)
            }
        }
    }
};

TEST_F(BlackSoak, RandomBlackBattlesStayWhole) {
    std::vector<std::string> black;
    for (const std::string& id : CatalogueIDs())
        if (id.rfind("Black", 0) == 0) black.push_back(id);
    engine::LogCapture log;
    int ended = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        choices.Seed(seed);
        // Seeded after SetUp, so anything drawn there cannot shift the battle. Rules and choices
        // use separate generators: seed 2 gives 2 for the choices and 15838 for the rules.
        engine::RulesRandom().Seed(seed * 7919);
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < 30; ++i) InDrawPile(p, Pick(black), 0);
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < 5; ++i) P(p).DrawACard(nullptr, true);
        B().NextTurn();
        B().NextTurn();  // both players' dice rolled, player 0 to play
        for (int turn = 0; turn < 40 && !Ended(); ++turn) {
            const int before = static_cast<int>(B().gameEvents.size());
            PlayTurn();
            ASSERT_GT(static_cast<int>(B().gameEvents.size()), before) << "a turn raised nothing";
            // Catches a fatal failure raised inside PlayTurn or its helpers, and gives up the
            // remaining seeds too.
            if (HasFatalFailure()) return;
        }
        ended += Ended();
    }
    EXPECT_FALSE(log.Contains("Event chain deeper than")) << "the nested-event guard was reached";
    // One finished battle among the six is enough; the others may still be running after 40 turns.
    EXPECT_GT(ended, 0);
}

}  // namespace
}  // namespace fb::test
