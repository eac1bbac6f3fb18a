/*
 * Checks the yes-or-no decisions behind the battle screen: when the human may act or end the turn,
 * which card may be lifted, which target a release matches and what the release leads to. Most
 * tests build a battle through MakeRulesBattle, then overwrite its step, current player or mana
 * directly and pass the replay's state by hand as ReplayFlags, so no screen or replay has to run.
 * A ScreenRuleCard on the computer's side plays the part of card rules, and ScreenCreature is a
 * unit with known numbers. Battles aren't shared between tests, so these direct changes stay
 * local.
 */
#include "battle_screen/play_rules.h"

#include <gtest/gtest.h>

#include "game/battle.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/fort.h"
#include "game/unit.h"
#include "support/rules_battle.h"

namespace fb {
namespace {

using play_rules::ReleaseOutcome;
using screentest::MakeRulesBattle;

// A rule card that refuses the end of the turn, forces blocks or refuses hand plays, as told.
class ScreenRuleCard : public BattleModifier, public IPreventEndTurn, public IMustBeBlocked, public ICanPlayCardModifier {
    FB_CLASS(ScreenRuleCard)
public:
    // The three flags start false, so a freshly added card refuses nothing and a test can take its
    // baseline before switching one of them.
    bool refuseEndTurn = false;
    bool mustBlock = false;
    bool refusePlay = false;
    ScreenRuleCard() { cardLocation = CardLocation::BattleModifiers; }
    // The flag stores a refusal while the interface asks for permission, hence the negation.
    bool CanEndTurn() override { return !refuseEndTurn; }
    // Both arguments are ignored: with the flag set, every attacker must be blocked, whatever it
    // attacks.
    bool MustAttackerBeBlocked(Unit*, const TargetPtr&) override { return mustBlock; }
    bool CanPlayCard(Card*) override { return !refusePlay; }
};

class ScreenCreature : public Unit {
    FB_CLASS(ScreenCreature)
public:
    ScreenCreature() {
        // The mana cases rest on the cost of 1 set below: 5 mana affords this creature, 0 doesn't.
        initialPower = 1;
        initialHP = 3;
        initialCost = 1;
    }
};

// A replay standing still with the whole log shown: neither flag is set and the index is that of
// the last event, so 12 events give 11 and an empty log gives -1. It is a snapshot and doesn't
// follow events logged afterwards.
ReplayFlags Idle(const Battle& battle) { return {false, false, static_cast<int>(battle.gameEvents.size()) - 1}; }

SlotKey Slot(int player, CardLocation where, int lane, int slot) { return {player, where, lane, slot}; }

// Starts from an idle baseline that allows acting and changes one input at a time, so a failure
// points at a single condition.
TEST(PlayRules, WhenTheHumanMayAct) {
    auto b = MakeRulesBattle();
    Battle& battle = b.battle();
    // The refusals below mean something only if the baseline is the human's open main step; in
    // another step they could pass for the wrong reason.
    ASSERT_EQ(battle.currentStep, GameStep::Main);
    ASSERT_EQ(battle.currentPlayerIndex, 0);
    const ReplayFlags idle = Idle(battle);

    EXPECT_FALSE(play_rules::CanPlayerInteract(nullptr, idle, false, false));
    EXPECT_TRUE(play_rules::CanPlayerInteract(b.run.get(), idle, false, false));
    // The human's own events may still be shown: presses are taken during that replay.
    EXPECT_TRUE(play_rules::CanPlayerInteract(b.run.get(), {true, false, idle.lastGameEventIndex}, false, false));
    // The second flag says that the opponent's events were the last shown. On the human's own turn
    // that blocks acting even though the replay has stopped.
    EXPECT_FALSE(play_rules::CanPlayerInteract(b.run.get(), {false, true, idle.lastGameEventIndex}, false, false));
    EXPECT_FALSE(play_rules::CanPlayerInteract(b.run.get(), idle, true, false)) << "a card is picked up";
    EXPECT_FALSE(play_rules::CanPlayerInteract(b.run.get(), idle, false, true)) << "the card-choice panel is open";

    // The human's turn start is in the log but not shown yet: no acting on it.
    int turnStart = -1;
    // The last match wins, so with several turn starts in the log the newest counts; -1 means that
    // none was found.
    for (int i = 0; i < static_cast<int>(battle.gameEvents.size()); ++i)
        if (EventCast<GameEventTurnStarted>(battle.gameEvents[static_cast<size_t>(i)])) turnStart = i;
    ASSERT_GE(turnStart, 0);
    // An index one below the turn start means that event is still to come. With the start at 9,
    // index 8 refuses and 9 allows, although the replay is running in both calls.
    EXPECT_FALSE(play_rules::CanPlayerInteract(b.run.get(), {true, false, turnStart - 1}, false, false));
    EXPECT_TRUE(play_rules::CanPlayerInteract(b.run.get(), {true, false, turnStart}, false, false));

    // The opponent's Defending step: the human names a blocker once the opponent's replay stopped.
    battle.currentPlayerIndex = 1;
    // Step and player are overwritten without logging an event, so the idle index still marks the
    // whole log as shown.
    battle.currentStep = GameStep::Defending;
    EXPECT_TRUE(play_rules::CanPlayerInteract(b.run.get(), {false, true, idle.lastGameEventIndex}, false, false));
    EXPECT_FALSE(play_rules::CanPlayerInteract(b.run.get(), {true, true, idle.lastGameEventIndex}, false, false));
    // The flags equal those of the allowed Defending case, so the step alone turns the answer to
    // no.
    battle.currentStep = GameStep::Attacking;
    EXPECT_FALSE(play_rules::CanPlayerInteract(b.run.get(), {false, true, idle.lastGameEventIndex}, false, false));
}

// Whether the human may act is passed in as the third argument, which keeps this test independent
// of CanPlayerInteract.
TEST(PlayRules, WhenTheTurnMayBeEnded) {
    auto b = MakeRulesBattle();
    Battle& battle = b.battle();
    const ReplayFlags idle = Idle(battle);
    auto rule = std::make_shared<ScreenRuleCard>();
    // The card belongs to the computer and yet binds the human, so rule cards of both sides have
    // to be asked.
    b.computer().AddCard(rule, true);

    EXPECT_TRUE(play_rules::CanEndTurn(b.run.get(), idle, true));
    EXPECT_FALSE(play_rules::CanEndTurn(b.run.get(), idle, false)) << "the human may not act";
    EXPECT_FALSE(play_rules::CanEndTurn(b.run.get(), {true, false, idle.lastGameEventIndex}, true)) << "a replay runs";
    rule->refuseEndTurn = true;
    EXPECT_FALSE(play_rules::CanEndTurn(b.run.get(), idle, true)) << "a rule card refuses the end of the turn";
    // Cleared again so that the warcry refusal below can't be owed to the rule card.
    rule->refuseEndTurn = false;
    battle.currentStep = GameStep::WarcryTrigger;
    EXPECT_FALSE(play_rules::CanEndTurn(b.run.get(), idle, true)) << "a warcry target is awaited";

    // The opponent attacks the human's lane-0 fort; the human has a creature there that can block.
    auto blocker = b.human().SummonUnit(std::static_pointer_cast<Unit>(b.human().AddCard(std::make_shared<ScreenCreature>(), true)), 0, 0);
    auto attacker = b.computer().SummonUnit(std::static_pointer_cast<Unit>(b.computer().AddCard(std::make_shared<ScreenCreature>(), true)), 0, 0);
    battle.currentPlayerIndex = 1;
    battle.currentStep = GameStep::Defending;
    // No attack was declared through the rules, so its description is filled in by hand. It names
    // both ends by save ID: the attacking creature as source, the fort as defender.
    battle.attackingTarget = std::make_shared<Target>();
    battle.attackingTarget->sourceCardSaveID = attacker->saveID;
    // Owner and lane are both compared, so the attack is aimed at the human's fort and not at the
    // opponent's in the same lane.
    for (const auto& f : battle.GetAllForts())
        if (f->player == &b.human() && f->laneIndex == 0) battle.attackingTarget->defenderSaveID = f->saveID;
    ASSERT_FALSE(blocker->GetTargets(false).empty()) << "the creature can block this attack";
    EXPECT_TRUE(play_rules::CanEndTurn(b.run.get(), idle, true)) << "declining the block";
    // Nothing else changes between the two checks: ending the turn counts as declining the block
    // until a rule forces it.
    rule->mustBlock = true;
    EXPECT_FALSE(play_rules::CanEndTurn(b.run.get(), idle, true)) << "a forced block";
}

TEST(PlayRules, InTheWarcryStepOnlyTheWaitingCreatureIsPickedUp) {
    auto b = MakeRulesBattle();
    Battle& battle = b.battle();
    auto waiting = b.human().SummonUnit(std::static_pointer_cast<Unit>(b.human().AddCard(std::make_shared<ScreenCreature>(), true)), 1, 0);
    auto other = b.human().SummonUnit(std::static_pointer_cast<Unit>(b.human().AddCard(std::make_shared<ScreenCreature>(), true)), 2, 0);
    EXPECT_TRUE(play_rules::MayPickUpInStep(battle, *other)) << "outside the warcry step";
    // The waiting creature is known through the log, where the step's event carries its save ID.
    // Setting currentStep alone couldn't tell the two creatures apart, so the event is appended by
    // hand.
    auto step = std::make_shared<GameEventTurnStepBegun>();
    step->warcryCardSaveID = waiting->saveID;
    battle.gameEvents.push_back(step);
    battle.currentStep = GameStep::WarcryTrigger;
    EXPECT_TRUE(play_rules::MayPickUpInStep(battle, *waiting));
    EXPECT_FALSE(play_rules::MayPickUpInStep(battle, *other));
}

TEST(PlayRules, PlaysRefusedByARuleCard) {
    auto b = MakeRulesBattle();
    // Any card will do, since the rule card ignores which one it is asked about; the predicate
    // takes the first in hand.
    auto card = b.HandCard([](Card&) { return true; });
    ASSERT_TRUE(card);
    auto rule = std::make_shared<ScreenRuleCard>();
    b.computer().AddCard(rule, true);
    EXPECT_FALSE(play_rules::IsPlayRefused(b.battle(), *card));
    rule->refusePlay = true;
    EXPECT_TRUE(play_rules::IsPlayRefused(b.battle(), *card));
}

TEST(PlayRules, MatchValidTargetTakesTheFirstInTargetOrder) {
    auto slotTarget = std::make_shared<Target>();
    slotTarget->cardLocation = CardLocation::Board;
    slotTarget->laneIndex = 1;
    slotTarget->slotIndex = 0;
    slotTarget->playerIndex = 0;
    auto cardTarget = std::make_shared<Target>();
    // A card target is recognised by save ID; 42 matters only because the card below carries the
    // same number.
    cardTarget->defenderSaveID = 42;
    ScreenCreature card;
    card.saveID = 42;
    const SlotKey slot = Slot(0, CardLocation::Board, 1, 0);
    // Differs from the first slot in the player alone, so it also shows that the same lane and
    // slot on the other side is no match.
    const SlotKey otherSlot = Slot(1, CardLocation::Board, 1, 0);

    EXPECT_EQ(play_rules::MatchValidTarget({slotTarget, cardTarget}, &card, &slot), slotTarget);
    EXPECT_EQ(play_rules::MatchValidTarget({cardTarget, slotTarget}, &card, &slot), cardTarget);
    // The first entry fails on the slot and the second fits the card, so the search must go on
    // past an entry that doesn't match.
    EXPECT_EQ(play_rules::MatchValidTarget({slotTarget, cardTarget}, &card, &otherSlot), cardTarget);
    // With no card given, the card target can't match either, and the result is null.
    EXPECT_EQ(play_rules::MatchValidTarget({slotTarget, cardTarget}, nullptr, &otherSlot), nullptr);
    EXPECT_EQ(play_rules::MatchValidTarget({slotTarget}, nullptr, nullptr), nullptr);
}

// The rows also fix which reason wins. Over nothing, the card returns before mana counts: 0 mana
// still gives ReturnCard. Over a slot, a hand card's missing mana is reported before the slot's
// validity: 0 mana on an invalid slot gives NotEnoughMana. The warcry rows keep the arrow where
// the same release without targeting would return the card.
TEST(PlayRules, TheReleaseTable) {
    struct Case {
        const char* name;
        bool fromBoard;  // a creature already on the board (a move) instead of a hand creature
        int mana;
        // The loop turns this into a slot pointer, with Nothing becoming null.
        enum { ValidSlot, InvalidSlot, Nothing } over;
        bool cancelled;
        bool warcry;
        ReleaseOutcome expected;
    };
    const Case cases[] = {
        {"affordable on a valid slot plays", false, 5, Case::ValidSlot, false, false, ReleaseOutcome::Play},
        {"unaffordable on a valid slot", false, 0, Case::ValidSlot, false, false, ReleaseOutcome::NotEnoughMana},
        {"affordable on an invalid slot returns quietly", false, 5, Case::InvalidSlot, false, false, ReleaseOutcome::ReturnCard},
        {"unaffordable on an invalid slot", false, 0, Case::InvalidSlot, false, false, ReleaseOutcome::NotEnoughMana},
        {"over nothing returns quietly", false, 0, Case::Nothing, false, false, ReleaseOutcome::ReturnCard},
        {"a cancelled touch returns even over a valid slot", false, 5, Case::ValidSlot, true, false, ReleaseOutcome::ReturnCard},
        {"a board move never checks mana", true, 0, Case::ValidSlot, false, false, ReleaseOutcome::Play},
        {"a board move on an invalid slot returns", true, 0, Case::InvalidSlot, false, false, ReleaseOutcome::ReturnCard},
        {"warcry targeting over an invalid target keeps the arrow", false, 5, Case::InvalidSlot, false, true, ReleaseOutcome::InvalidTargetKeep},
        {"warcry targeting over nothing keeps the arrow", false, 5, Case::Nothing, false, true, ReleaseOutcome::InvalidTargetKeep},
        {"warcry targeting cancelled keeps the arrow", false, 5, Case::ValidSlot, true, true, ReleaseOutcome::InvalidTargetKeep},
    };
    for (const Case& c : cases) {
        // All rows share the same assertions, so the row's name is attached to any failure in this
        // pass.
        SCOPED_TRACE(c.name);
        auto b = MakeRulesBattle();
        auto card = std::static_pointer_cast<Unit>(b.human().AddCard(std::make_shared<ScreenCreature>(), true));
        if (c.fromBoard) {
            // Lane 0 differs from the release's lane 2, so the release is a real move.
            b.human().SummonUnit(card, 0, 0);
        } else {
            card->cardLocation = CardLocation::Hand;
        }
        // Set after the card is placed, so the row's amount is what the release sees whatever
        // placing it did.
        b.human().currentMana = c.mana;
        // The two slots differ only in the player: lane 2, slot 1 is open to the creature on the
        // human's side and not on the computer's.
        const SlotKey valid = Slot(0, CardLocation::Board, 2, 1);
        const SlotKey invalid = Slot(1, CardLocation::Board, 2, 1);
        const SlotKey* over = c.over == Case::ValidSlot ? &valid : c.over == Case::InvalidSlot ? &invalid : nullptr;
        auto d = play_rules::DecideRelease(*card, nullptr, over, c.cancelled, c.warcry);
        EXPECT_EQ(d.outcome, c.expected);
        if (c.expected == ReleaseOutcome::Play) {
            // The lines below read through the target, so a null one must end the test here; the
            // remaining rows are then not run.
            ASSERT_TRUE(d.target);
            EXPECT_EQ(d.target->laneIndex, 2);
            EXPECT_EQ(d.target->slotIndex, 1);
        }
    }
}

TEST(PlayRules, IdleHighlights) {
    auto b = MakeRulesBattle();
    Battle& battle = b.battle();
    auto card = std::static_pointer_cast<Unit>(b.human().AddCard(std::make_shared<ScreenCreature>(), true));
    card->cardLocation = CardLocation::Hand;
    b.human().currentMana = 5;
    EXPECT_TRUE(play_rules::HandCardPlayable(*card));
    b.human().currentMana = 0;
    EXPECT_FALSE(play_rules::HandCardPlayable(*card)) << "not affordable";

    const ReplayFlags idle = Idle(battle);
    EXPECT_TRUE(play_rules::OpponentEventsAllowHighlight(battle, idle));
    // The opponent's events were shown last and the replay has stopped; the next value is the same
    // with the replay still running. Both are reused after the turn changes below.
    const ReplayFlags enemy{false, true, idle.lastGameEventIndex};
    const ReplayFlags enemyRunning{true, true, idle.lastGameEventIndex};
    EXPECT_FALSE(play_rules::OpponentEventsAllowHighlight(battle, enemy)) << "the human's turn, opponent events shown";
    battle.currentPlayerIndex = 1;
    battle.currentStep = GameStep::Defending;
    EXPECT_TRUE(play_rules::OpponentEventsAllowHighlight(battle, enemy)) << "stopped in the opponent's Defending step";
    EXPECT_FALSE(play_rules::OpponentEventsAllowHighlight(battle, enemyRunning));
}

// Equal names keep their incoming order. IDs 1 to 4 are named b, a, b, a, so the result is 2, 4,
// 1, 3; an unstable sort could swap 2 with 4 or 1 with 3.
TEST(PlayRules, PileListsSortStablyByName) {
    CardList cards;
    for (int i = 0; i < 4; ++i) {
        auto c = std::make_shared<ScreenCreature>();
        // IDs start at 1, which is why the name lookup below subtracts 1.
        c->saveID = i + 1;
        cards.push_back(c);
    }
    const char* names[] = {"b", "a", "b", "a"};
    auto sorted = play_rules::SortedByName(cards, [&](const Card& c) { return std::string(names[c.saveID - 1]); });
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0]->saveID, 2);
    EXPECT_EQ(sorted[1]->saveID, 4);
    EXPECT_EQ(sorted[2]->saveID, 1);
    EXPECT_EQ(sorted[3]->saveID, 3);
}

}  // namespace
}  // namespace fb
