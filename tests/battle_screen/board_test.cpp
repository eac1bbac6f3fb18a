// The board and the opponent's hand: a replayed battle looks as the same state drawn afresh;
// the lunge of an attack on a fort; a sprung trap; the camera shake of hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "battle_screen/board_control.h"
#include "battle_screen/enemy_hand_control.h"
#include "battle_screen/presenter.h"
#include "battles/strategies.h"
#include "engine/core/broker.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/unit.h"
#include "shell/ui_events.h"
#include "support/battle_harness.h"

namespace fb {
namespace {

// A dash marks a widget that lacks the text object, so that it differs from one whose text is
// empty.
std::string Shown(const engine::RichText* t) { return t ? t->Text() : "-"; }

// Everything the board and the opponent's hand show, one line per widget, in a fixed order.
std::vector<std::string> Picture(BattleHarness& h) {
    std::vector<std::string> lines;
    BattleMenu& menu = h.menu();
    for (const auto& ref : menu.boardControl->visibleCards) {
        // The list holds component references, which give null once their widget is destroyed;
        // those entries are skipped rather than counted.
        VisibleCard* vc = ref.Get();
        if (!vc) continue;
        CardPtr c = vc->GetCard();
        std::ostringstream line;
        line << "board " << (c ? c->saveID : -1) << " " << (c ? c->GetClassName() : "?");
        if (c) line << " zone " << static_cast<int>(c->cardLocation) << " lane " << c->laneIndex << " slot " << c->slotIndex;
        // The kind of widget decides which numbers are read: a die or a fort has its own hpText,
        // while other cards show cost, power and hit points. The dynamic casts come first, so the
        // trap test applies only to widgets that are neither.
        if (auto* die = dynamic_cast<VisibleDice*>(vc)) {
            line << " die " << Shown(die->hpText);
        } else if (auto* fort = dynamic_cast<VisibleFort*>(vc)) {
            line << " fort " << Shown(fort->hpText);
        } else if (vc->TrapShown()) {
            line << " set trap";  // its numbers are hidden
        } else {
            line << " cost " << Shown(vc->manaCost) << " power " << Shown(vc->textPower) << " hp " << Shown(vc->textHitPoints)
                 << (vc->tapped ? " tapped" : "");
        }
        // Where it rests, to a canvas unit.
        const engine::Vec3 p = vc->GetNode()->WorldPosition();
        // 200 canvas units make one world unit. Rounding absorbs small float differences between a
        // finished flight and a direct placement: 1.499 and 1.501 both give 300.
        line << " at " << std::lround(p.x * 200) << "," << std::lround(p.y * 200) << " parent "
             << (vc->GetNode()->Parent() ? vc->GetNode()->Parent()->Name() : "");
        lines.push_back(line.str());
    }
    for (const auto& ref : menu.enemyHandControl->visibleCardsInHand)
        if (VisibleCard* vc = ref.Get()) lines.push_back("enemy hand " + std::to_string(vc->GetCard() ? vc->GetCard()->saveID : -1));
    const VisualsControl& v = h.visuals();
    lines.push_back("counters " + std::to_string(v.drawPileCount.Value()) + " " + std::to_string(v.discardPileCount.Value()) +
                    " " + std::to_string(v.manaCount.Value()) + " " + std::to_string(v.drawPileCountAI.Value()) + " " +
                    std::to_string(v.discardPileCountAI.Value()) + " " + std::to_string(v.manaCountAI.Value()));
    // A replay adds widgets in the order of events and a fresh drawing in its own order, so lines
    // are sorted before two pictures are compared. Duplicates stay, so a widget shown twice still
    // makes a difference.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Player 0 played by a strategy through the calls the hand and the end-turn button make.
void PlayTurns(BattleHarness& h, int rounds) {
    AIBattleStandard strategy;
    // The confirm callback of a pending mulligan or discard request; empty while nothing waits for
    // an answer.
    std::function<void(const std::vector<int>&)> choice;
    int choiceMin = 0;
    auto& broker = engine::MessageBroker::Instance();
    // The mulligan handler leaves choiceMin at 0, so the answer is an empty list and the whole
    // hand is kept. A discard request with a minimum of 2 is answered with the indices 0 and 1.
    broker.Subscribe<UIEventShowMulligan>(&choice, [&](const UIEventShowMulligan& m) { choice = m.actionToPerformOnConfirm; });
    broker.Subscribe<UIEventShowEndTurnDiscard>(&choice, [&](const UIEventShowEndTurnDiscard& m) {
        choice = m.actionToPerformOnConfirm;
        choiceMin = m.minChosen;
    });
    // Follows each command with a save and then the replay of the events it raised, so the board
    // is built up step by step and not drawn in one go.
    auto replay = [&] {
        h.mc().runData->SaveRun();
        h.visuals().ProcessGameEvents();
    };
    // The cap ends the loop even if the battle stops advancing. Each pass first lets the running
    // replay finish, so a command is given only when the visuals have caught up.
    for (int calls = 0; calls < 400; ++calls) {
        ASSERT_TRUE(h.RunUntilIdle());
        Battle& b = *h.mc().runData->battle;
        // With rounds = 4 play stops as soon as roundNumber is 5, or earlier if the battle ends.
        if (b.HasGameEnded() || b.roundNumber > rounds) break;
        Player* human = b.players[0].get();
        if (choice) {
            std::vector<int> chosen;
            for (int i = 0; i < choiceMin; ++i) chosen.push_back(i);
            // The callback is moved out and choiceMin cleared before the call, because confirming
            // can publish the next request. Clearing them afterwards would wipe that new request.
            auto confirm = std::exchange(choice, nullptr);
            choiceMin = 0;
            confirm(chosen);
            continue;
        }
        const bool mine = b.currentPlayerIndex == 0;
        // PlayMainPhase is called inside the condition: true means it played something and the
        // step goes on with another pass. On false control falls to the last branch, which moves
        // on to the next step.
        if (b.currentStep == GameStep::Main && mine && strategy.PlayMainPhase(human)) {
            replay();
        } else if (b.currentStep == GameStep::Attacking && mine) {
            // The strategy's target is used only for its two card IDs. The attacker is looked up
            // by one, and the other picks the matching entry among the attacker's own current
            // targets, which is what the command gets. Without a match the step is advanced
            // instead, so the turn does not stall.
            TargetPtr chosen = strategy.BuildAttackTarget(human);
            CardPtr attacker = chosen ? h.mc().runData->GetCardBySaveID(chosen->sourceCardSaveID) : nullptr;
            TargetPtr target;
            if (attacker)
                for (const TargetPtr& t : attacker->GetTargets(false))
                    if (t->defenderSaveID == chosen->defenderSaveID) target = t;
            if (target) b.PlayerCommand(attacker, target, true);
            else b.NextStep();
            replay();
        } else if (b.currentStep == GameStep::Defending && !mine) {
            // A blocker is named by the card alone, so the command carries no target; with nobody
            // to block, the step is passed.
            if (auto blocker = strategy.ChooseDefender(human)) b.PlayerCommand(blocker, nullptr, true);
            else b.NextStep();
            replay();
        } else if (b.currentStep == GameStep::WarcryTrigger && mine) {
            TargetPtr target;
            // The card waiting for its target is not held in the battle's step but found in the
            // log, newest event first. Setting target also ends the search, so one command at most
            // is given, with the card's first valid target.
            for (auto it = b.gameEvents.rbegin(); it != b.gameEvents.rend() && !target; ++it)
                if (auto* step = EventCast<GameEventTurnStepBegun>(*it); step && step->warcryCardSaveID > 0) {
                    CardPtr card = h.mc().runData->GetCardBySaveID(step->warcryCardSaveID);
                    TargetList valid = card ? card->GetTargets(false) : TargetList{};
                    if (!valid.empty()) b.PlayerCommand(card, valid.front(), true);
                    target = valid.empty() ? nullptr : valid.front();
                }
            replay();
        } else {
            // Covers the opponent's steps, the player's own steps without a decision, and a main
            // phase in which the strategy has nothing more to play.
            b.NextStep();
            replay();
        }
    }
    // Both handlers write to locals of this function, so they must not outlive it. The address of
    // choice is the owner key for the two of them.
    broker.UnsubscribeOwner(&choice);
}

// One case of the replay test: the room to enter and the seed passed along with it.
struct RoomSeed {
    const char* room;
    int seed;
};

// Takes its room and seed as the parameter; each case builds its own harness in the test body, so
// no battle carries over to the next.
class ReplayEqualsRebuild : public ::testing::TestWithParam<RoomSeed> {};

TEST_P(ReplayEqualsRebuild, TheReplayedBoardIsTheBoardDrawnAfresh) {
    BattleHarness h;
    // The comparison reads the widgets' state, not pixels, so frames need not be rendered.
    h.shell.app->SetRendering(false);
    ASSERT_TRUE(h.EnterRoom(GetParam().room, static_cast<uint64_t>(GetParam().seed)));
    PlayTurns(h, 4);
    h.Run(2.0);  // every flight and fade over
    const std::vector<std::string> replayed = Picture(h);
    // Guards the comparison below: two empty or nearly empty pictures would be equal as well and
    // prove nothing.
    ASSERT_GT(replayed.size(), 12u) << "forts, dice and hand cards at least";
    // Drops what the replay built and draws the same battle state anew. No command is given in
    // between, so a difference can only come from the visuals. The second wait lets the new
    // widgets settle just as the first did.
    h.visuals().ResetBattle();
    h.visuals().RenderAll();
    h.Run(2.0);
    EXPECT_EQ(replayed, Picture(h));
}

// The last argument names the cases, such as Battle06_seed1. Test names must be unique and may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ThreeRoomsTwoSeeds, ReplayEqualsRebuild,
                         ::testing::Values(RoomSeed{"Battle06", 1}, RoomSeed{"Battle06", 2}, RoomSeed{"Battle17", 1},
                                           RoomSeed{"Battle17", 2}, RoomSeed{"Battle30", 1}, RoomSeed{"Battle30", 2}),
                         [](const auto& info) { return std::string(info.param.room) + "_seed" + std::to_string(info.param.seed); });

// A battle after its set-up and mulligan request: forts and dice on the board.
struct BoardFixture : ::testing::Test {
    BoardFixture() {
        h.shell.app->SetRendering(false);
        h.EnterRoom("Battle06", 5);
        // An EXPECT, since the fatal ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(h.RunUntilIdle());
        board = h.menu().boardControl;
        // Replaces the board's shake callback with a recorder. This and the subscriptions below
        // come after the set-up has been replayed, so the lists hold only what a test itself
        // causes.
        board->shakeFromHit = [this](int damage) { shakes.push_back(damage); };
        auto& broker = engine::MessageBroker::Instance();
        broker.Subscribe<UIEventPlayVFX>(this, [this](const UIEventPlayVFX& m) { effects.push_back(m); });
        broker.Subscribe<UIEventPlayDamageIndicator>(this, [this](const UIEventPlayDamageIndicator& m) { numbers.push_back(m.amount); });
    }
    // The handlers capture this, so they are removed before the lists they write to are destroyed.
    ~BoardFixture() override { engine::MessageBroker::Instance().UnsubscribeOwner(this); }
    Player& P(int i) { return *h.mc().runData->battle->players[static_cast<size_t>(i)]; }

    BattleHarness h;
    BoardControl* board = nullptr;
    std::vector<int> shakes;
    std::vector<UIEventPlayVFX> effects;
    std::vector<int> numbers;
};

TEST_F(BoardFixture, AFortAttackMovesOnlyTheAttackerNineTenthsOfTheWay) {
    auto die = P(0).GetDice().front();
    auto fort = P(1).GetForts().front();
    VisibleCard* attacker = board->GetVisibleCard(die.get());
    VisibleCard* target = board->GetVisibleCard(fort.get());
    ASSERT_TRUE(attacker && target);
    const engine::Vec3 a = attacker->GetNode()->WorldPosition();
    const engine::Vec3 d = target->GetNode()->WorldPosition();
    engine::Vec3 atHit;
    // The position is taken at the moment the effect is published. Sampling once per frame could
    // miss the exact turning point.
    engine::MessageBroker::Instance().Subscribe<UIEventPlayVFX>(&atHit, [&](const UIEventPlayVFX&) { atHit = attacker->GetNode()->WorldPosition(); });
    auto e = h.Log<GameEventBeforeUnitAttacksFort>();
    e->attackerSaveID = die->saveID;
    e->fortSaveID = fort->saveID;
    // The event goes straight to the board instead of through the replay, so its returned duration
    // can be checked: the replay would wait 0.6 s before the next event.
    EXPECT_EQ(board->ProcessGameEvent(e), EventDuration::Of(0.6f));
    float fortMoved = 0;
    for (int i = 0; i < 60; ++i) {
        h.Frame();
        // Keeps the largest distance over all frames, since a fort that moved and came back would
        // look untouched at the end.
        fortMoved = std::max(fortMoved, (target->GetNode()->WorldPosition() - d).Length());
    }
    engine::MessageBroker::Instance().UnsubscribeOwner(&atHit);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].type, VFXType::FortHit);
    EXPECT_EQ(effects[0].transform, target->GetNode());
    // With the attacker at y = 0 and the fort at y = 10, the hit would have to play at y = 9.
    const engine::Vec3 expected = a + (d - a) * 0.9f;
    EXPECT_LT((atHit - expected).Length(), 0.01f) << "the hit plays where the attacker turns back";
    EXPECT_EQ(fortMoved, 0.0f) << "the fort stays put";
    EXPECT_LT((attacker->GetNode()->WorldPosition() - a).Length(), 0.01f) << "back at rest";
}

TEST_F(BoardFixture, HitsShakeTheBoardAndShowTheirNumber) {
    // One kind of hit with the expected result. The event is made by a function, so it is created
    // only when its case runs; shake is the value passed to shakeFromHit, and number tells whether
    // a damage number appears.
    struct Case {
        const char* what;
        std::function<GameEventPtr()> make;
        int shake;
        bool number;
    };
    auto fort = P(1).GetForts().front();
    auto die = P(0).GetDice().front();
    const Case cases[] = {
        {"a fort shakes 6 whatever its damage", [&] {
             auto e = h.Log<GameEventFortTookDamage>();
             e->fortSaveID = fort->saveID;
             e->amount = 1;
             return GameEventPtr(e);
         }, 6, true},
        {"a die by its damage", [&] {
             auto e = h.Log<GameEventDiceTookDamage>();
             e->diceSaveID = die->saveID;
             e->amount = 3;
             return GameEventPtr(e);
         }, 3, true},
        {"no damage still shakes", [&] {
             auto e = h.Log<GameEventDiceTookDamage>();
             e->diceSaveID = die->saveID;
             e->amount = 0;
             return GameEventPtr(e);
         }, 0, true},
        {"a card without a widget: no number, still a shake", [&] {
             auto e = h.Log<GameEventUnitTookDamage>();
             e->unitSaveID = 99999;
             e->amount = 2;
             return GameEventPtr(e);
         }, 2, false},
    };
    for (const Case& c : cases) {
        shakes.clear();
        numbers.clear();
        // An empty duration means that the replay goes on at once; shake and number are requested
        // within this call, so no frame has to run before the checks.
        EXPECT_EQ(board->ProcessGameEvent(c.make()), EventDuration{}) << c.what;
        EXPECT_EQ(shakes, std::vector<int>{c.shake}) << c.what;
        EXPECT_EQ(numbers.size(), c.number ? 1u : 0u) << c.what;
    }
}

TEST_F(BoardFixture, AnEnemySpellIsShownFaceUpBeforeItsTargetForItsTime) {
    auto fort = P(0).GetForts().front();
    CardPtr spell;
    for (const CardPtr& c : P(1).cards)
        if (c->Kinds().spell && c->cardLocation == CardLocation::DrawPile) spell = c;
    ASSERT_TRUE(spell) << "the opponent's deck holds a spell";
    EnemyHandControl& enemy = *h.menu().enemyHandControl;
    // The spell's widget is added as the panel's last child, so the old count is also its index.
    const int before = enemy.handPanel->ChildCount();
    auto e = h.Log<GameEventBeforeSpellCast>(1);
    e->cardSaveID = spell->saveID;
    e->target = std::make_shared<Target>();
    // The target names the fort by place and by ID, as its lane, zone and player alone would not
    // say which card is meant.
    e->target->cardLocation = CardLocation::Forts;
    e->target->laneIndex = fort->laneIndex;
    e->target->playerIndex = 0;
    e->target->defenderSaveID = fort->saveID;
    EXPECT_EQ(enemy.ProcessGameEvent(e), EventDuration::Of(1.35f));
    ASSERT_EQ(enemy.handPanel->ChildCount(), before + 1);
    VisibleCard* shown = enemy.handPanel->Child(before)->GetComponent<VisibleCard>();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->FrontShown()) << "face up";
    h.Run(0.5);
    // Two world units short of the human's fort, on the side of the middle of the board.
    const engine::Vec3 expected = board->GetVisibleCard(fort.get())->GetNode()->WorldPosition() + engine::Vec3{0, 2, 0};
    EXPECT_LT((shown->GetNode()->WorldPosition() - expected).Length(), 0.01f);
    // The card is destroyed while frames run, so the raw pointer must not be used after that. The
    // reference can still be asked and then gives null: at 0.5 + 0.8 = 1.3 s it is alive, at 1.4 s
    // it is gone.
    engine::ComponentRef<VisibleCard> ref(shown);
    h.Run(0.8);
    EXPECT_TRUE(ref.Get()) << "still shown at 1.3 s";
    h.Run(0.1);
    EXPECT_FALSE(ref.Get()) << "gone after 1.35 s";
}

TEST_F(BoardFixture, ASprungTrapTurnsFaceUpAtTheCentreAndStaysABoardWidgetUntilItLeaves) {
    CardPtr trap;
    for (const CardPtr& c : P(1).cards)
        if (c->Kinds().trap && c->cardLocation == CardLocation::DrawPile) trap = c;
    ASSERT_TRUE(trap) << "the opponent's deck holds a trap";
    // No rule runs here, so the card's zone and lane are set by hand to agree with the event that
    // follows.
    trap->cardLocation = CardLocation::Traps;  // as the rules leave a set trap
    trap->laneIndex = 2;
    auto placed = h.Log<GameEventTrapPlaced>(1);
    placed->cardSaveID = trap->saveID;
    placed->laneIndex = 2;
    EXPECT_EQ(board->ProcessGameEvent(placed), EventDuration{});
    VisibleCard* vc = board->GetVisibleCard(trap.get());
    ASSERT_TRUE(vc);
    EXPECT_TRUE(vc->TrapShown()) << "set face down";
    EXPECT_FALSE(vc->FrontShown());
    BoardPosition* slot = board->FindSlot(1, CardLocation::Traps, 2);
    ASSERT_TRUE(slot);
    const engine::Vec3 onSlot = vc->GetNode()->WorldPosition();
    EXPECT_LT((onSlot - slot->GetNode()->WorldPosition()).Length(), 0.01f) << "on the opponent's trap slot of its lane";

    auto sprung = h.Log<GameEventCardTrapTriggered>(1);
    sprung->cardSaveID = trap->saveID;
    EXPECT_EQ(board->ProcessGameEvent(sprung), EventDuration::Of(0.7f));
    EXPECT_TRUE(vc->FrontShown()) << "face up";
    EXPECT_FALSE(vc->TrapShown());
    // Raised above the board into the hand's panel (it stays on the board without a hand).
    HandPresenter* hand = h.visuals().handControl;
    EXPECT_EQ(vc->GetNode()->Parent(), hand && hand->HandPanel() ? hand->HandPanel() : board->visibleUnitsHolder);
    // Checked before any frame runs: the change of parent must keep the world position, or the
    // card would jump before its flight.
    EXPECT_LT((vc->GetNode()->WorldPosition() - onSlot).Length(), 0.01f) << "it starts from where it lay";
    h.Run(0.5);
    EXPECT_LT((vc->GetNode()->WorldPosition() - h.menu().GetNode()->WorldPosition()).Length(), 0.01f) << "lifted to the centre";
    EXPECT_NEAR(vc->GetNode()->WorldEulerAngles().z, 0.0f, 1e-3);
    EXPECT_EQ(board->GetVisibleCard(trap.get()), vc) << "still the trap's board widget";

    // Leaving play takes it to the opponent's pile like any board card.
    auto gone = h.Log<GameEventCardDiscarded>(1);
    gone->cardSaveID = trap->saveID;
    board->ProcessGameEvent(gone);
    // The board forgets the widget at once, while its node still lives for the flight. That is why
    // the reference can be taken from vc here, before the next frames.
    EXPECT_EQ(board->GetVisibleCard(trap.get()), nullptr);
    engine::ComponentRef<VisibleCard> ref(vc);
    h.Run(0.8);
    EXPECT_FALSE(ref.Get());

    // A trap that never had a widget springs without a pause.
    auto unseen = h.Log<GameEventCardTrapTriggered>(1);
    unseen->cardSaveID = 99999;
    EXPECT_EQ(board->ProcessGameEvent(unseen), EventDuration{});
}

TEST(BoardRemoval, ADestroyedCreatureAndItsDieFlyToTheOwnersPileAndOnlyTheCreatureFades) {
    BattleHarness h;
    h.shell.app->SetRendering(false);
    ASSERT_TRUE(h.EnterRoom("Battle06", 1));
    PlayTurns(h, 4);
    h.Run(2.0);
    BoardControl& board = *h.menu().boardControl;
    std::shared_ptr<Unit> carrier;
    std::shared_ptr<Dice> rider;
    // The last match wins. Both the creature and its die need a widget, because the test follows
    // the two of them.
    for (const auto& die : h.mc().runData->battle->GetAllDice())
        if (auto unit = die->GetAugmentedUnit(); unit && board.GetVisibleCard(unit.get()) && board.GetVisibleCard(die.get())) {
            carrier = unit;
            rider = die;
        }
    ASSERT_TRUE(carrier) << "a creature carrying a die after four rounds";
    VisibleCard* creature = board.GetVisibleCard(carrier.get());
    VisibleCard* die = board.GetVisibleCard(rider.get());
    engine::ComponentRef<VisibleCard> creatureRef(creature), dieRef(die);
    // The pile belongs to the creature's owner, and the die it carries is expected to fly to that
    // same pile.
    engine::Node* pile = carrier->player->playerIndex == 1 ? board.enemyDiscardPile : board.discardPileVC;
    auto e = h.Log<GameEventUnitDestroyed>();
    e->unitSaveID = carrier->saveID;
    EXPECT_EQ(board.ProcessGameEvent(e), EventDuration{});
    EXPECT_EQ(board.GetVisibleCard(carrier.get()), nullptr) << "no longer a board widget";
    EXPECT_EQ(board.GetVisibleCard(rider.get()), die) << "the die stays one until its own event";
    EXPECT_EQ(die->GetNode()->Parent(), board.visibleUnitsHolder);
    EXPECT_FALSE(creature->canvasGroup->blocksRaycasts) << "a press on the way is meant for what lies below";
    // After 0.4 s both have arrived but neither is destroyed yet, so their positions and alphas
    // can still be read through the raw pointers. The creature goes within the next 0.4 s, so only
    // the references are used after that.
    h.Run(0.4);
    for (VisibleCard* vc : {creature, die})
        EXPECT_LT((vc->GetNode()->WorldPosition() - pile->WorldPosition()).Length(), 0.01f);
    EXPECT_NEAR(creature->canvasGroup->alpha, 0.0f, 1e-3);
    EXPECT_NEAR(die->canvasGroup->alpha, 1.0f, 1e-3);
    h.Run(0.4);
    EXPECT_FALSE(creatureRef.Get()) << "destroyed once its flight is over";
    EXPECT_TRUE(dieRef.Get());
}

}  // namespace
}  // namespace fb
