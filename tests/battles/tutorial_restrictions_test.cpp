// The 33 tutorial step restrictions: what each lets the human play, aim at and end.
#include <gtest/gtest.h>

#include <map>

#include "battles/tutorial_cards.h"
#include "battles/tutorial_restrictions.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/modifier_order.h"
#include "game/player.h"
#include "game/registry.h"
#include "game/run_data.h"

namespace fb {
namespace {

// A battle with one card of each kind the restrictions tell apart, on both sides.
struct Table {
    // The battle and both players keep this member's address, so a Table must not be copied or
    // moved once built.
    RunData run;
    // Keyed by the short names that the cases use. Lookups go through at(), so a misspelt key
    // throws instead of quietly adding a null card.
    std::map<std::string, CardPtr> cards;

    // Sets no room, round or phase: the restrictions are expected to answer from the card, its
    // owner and the target alone. The human gets the cards to play with, the computer the forts
    // and the creature to aim at.
    Table() {
        run.battle = std::make_shared<Battle>();
        run.battle->runData = &run;
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_shared<Player>();
            p->runData = &run;
            p->playerIndex = i;
            p->isAIControlled = i == 1;
            run.battle->players.push_back(p);
        }
        Add(0, "Y09", std::make_shared<TutorialYellowCreature09>(), CardLocation::Hand);
        Add(0, "Y06", std::make_shared<TutorialYellowCreature06>(), CardLocation::Hand);
        Add(0, "Y02", std::make_shared<TutorialYellowCreature02>(), CardLocation::Board, 0);
        Add(0, "Y13", std::make_shared<TutorialYellowCreature13>(), CardLocation::Hand);
        Add(0, "Y07", std::make_shared<TutorialYellowCreature07>(), CardLocation::Hand);
        Add(0, "Y05", std::make_shared<TutorialYellowCreature05>(), CardLocation::Hand);
        Add(0, "S05", std::make_shared<TutorialYellowSpell05>(), CardLocation::Hand);
        Add(0, "S06", std::make_shared<TutorialYellowSpell06>(), CardLocation::Hand);
        Add(0, "Lane2Unit", std::make_shared<TutorialYellowCreature04>(), CardLocation::Board, 2);
        Add(0, "Die0", std::make_shared<Dice>(), CardLocation::Shield, 0);
        Add(0, "Die1", std::make_shared<Dice>(), CardLocation::Shield, 1);
        // The same kind of card as the human's Y09, so when a restriction refuses that one and
        // passes this one, only the owner can make the difference.
        Add(1, "Enemy", std::make_shared<TutorialYellowCreature09>(), CardLocation::Hand);
        Add(1, "Fort0", std::make_shared<Fort>(), CardLocation::Forts, 0);
        Add(1, "Fort1", std::make_shared<Fort>(), CardLocation::Forts, 1);
        // Shares lane 1 with Fort1, which lets a case tell a restriction that wants the fort from
        // one that merely wants the lane.
        Add(1, "EnemyUnit1", std::make_shared<TutorialYellowCreature04>(), CardLocation::Board, 1);
    }
    // Zone and lane are written before the player receives the card. The map keeps its own
    // reference to it, and a key used twice would replace the earlier entry while both cards stay
    // with the player.
    void Add(int player, const std::string& key, CardPtr card, CardLocation zone, int lane = 0) {
        card->cardLocation = zone;
        card->laneIndex = lane;
        run.battle->players[static_cast<size_t>(player)]->AddCard(card, true);
        cards[key] = card;
    }
    // A bare place, or a card where it lies.
    static TargetPtr Place(int player, CardLocation zone, int lane, int slot) {
        // No defender is filled in, so the result stands for a place and not for a card lying
        // there.
        auto t = std::make_shared<Target>();
        t->playerIndex = player;
        t->cardLocation = zone;
        t->laneIndex = lane;
        t->slotIndex = slot;
        return t;
    }
    // Reads owner, zone and lane from the card at the time of the call, so the card must already
    // have been added to a player. The save ID is what turns the place into a named card; the slot
    // stays -1.
    TargetPtr Naming(const std::string& key) {
        const CardPtr& c = cards.at(key);
        auto t = Place(c->player->playerIndex, c->cardLocation, c->laneIndex, -1);
        t->defenderSaveID = c->saveID;
        return t;
    }
};

// The two answers are separate. The right card on the wrong place gives play true and aim false,
// as with Y09 under Battle01TutorialInstruction01: lane 1 passes both, lane 0 passes only the
// first. A wrong card is refused by both.
struct Case {
    const char* card;
    // A function and not a ready target, because every row is run on a fresh Table and the save
    // IDs to name exist only once that Table does.
    std::function<TargetPtr(Table&)> target;
    bool play;
    bool aim;
};

TargetPtr Slot(int player, int lane, int slot) { return Table::Place(player, CardLocation::Board, lane, slot); }
auto OwnSlot(int lane, int slot) {
    return [=](Table&) { return Slot(0, lane, slot); };
}
// Traps have no left or right place in these cases, so the slot is -1 and only the lane tells them
// apart.
auto TrapSlot(int lane) {
    return [=](Table&) { return Table::Place(0, CardLocation::Traps, lane, -1); };
}
// Keeps only the pointer to the key, which is fine for the string literals used in the rows; a
// temporary string's buffer would be gone by the time the case runs.
auto Naming(const char* key) {
    return [=](Table& t) { return t.Naming(key); };
}

// One restriction and the answers expected of it. When hasPlayHooks is false the card must lack
// both hooks, and the cases are left empty because there is nothing to ask.
struct Row {
    const char* restriction;
    bool hasPlayHooks;  // ICanPlayCardModifier and IPreventTargeting
    // Has three meanings: no value expects the hook to be missing, false expects a hook that
    // forbids ending the turn, and true expects a hook that allows it.
    std::optional<bool> endTurn;  // none: no end-turn hook
    std::vector<Case> cases;
};

// Cases that every "nothing" class refuses.
std::vector<Case> Nothing() {
    // Tries two creatures from the hand and a shield die, so that placing dice is refused as well
    // as summoning. Some rows pair this with an allowed end of turn, which leaves ending the turn
    // as the one thing the human can do.
    return {{"Y09", OwnSlot(1, 0), false, false}, {"Y06", OwnSlot(0, 0), false, false}, {"Die0", Naming("Y02"), false, false}};
}

// Built once, on the first call, and shared by reference. That works because the rows hold no
// cards of their own, only functions that are given a Table later.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"Battle01TutorialInstruction00", true, false, Nothing()},
        {"Battle01TutorialInstruction01", true, false,
         {{"Y09", OwnSlot(1, 0), true, true}, {"Y09", OwnSlot(0, 1), true, false}, {"Y06", OwnSlot(1, 0), false, false}}},
        {"Battle01TutorialInstruction02", true, true, Nothing()},
        {"Battle01TutorialInstruction03", true, false,
         {{"Y06", OwnSlot(2, 1), true, true},
          {"Y06", Naming("Y02"), true, false},                       // onto a creature: no
          {"Y06", [](Table&) { return Slot(1, 0, 0); }, true, false},  // the computer's side: no
          {"Y09", OwnSlot(2, 1), false, false}}},
        {"Battle01TutorialInstruction04", true, true, Nothing()},
        {"Battle01TutorialInstruction05", false, false, {}},
        {"Battle01TutorialInstruction06", true, false,
         {{"Y02", Naming("Fort1"), false, true}, {"Y02", Naming("Fort0"), false, false}, {"Y02", Naming("EnemyUnit1"), false, false}}},
        {"Battle01TutorialInstruction07", true, false, {{"Y02", Naming("Fort1"), false, true}, {"Y02", Naming("Fort0"), false, false}}},
        {"Battle02TutorialInstruction00", true, false, Nothing()},
        {"Battle02TutorialInstruction01", true, false,
         {{"Y06", OwnSlot(2, 0), true, true}, {"Y06", OwnSlot(1, 0), true, false}, {"Y09", OwnSlot(2, 0), false, false}}},
        {"Battle02TutorialInstruction02", true, false,
         {{"Y02", OwnSlot(1, 1), true, true}, {"Y02", OwnSlot(2, 1), true, false}, {"Y06", OwnSlot(1, 1), false, false}}},
        {"Battle02TutorialInstruction03", true, false,
         {{"Die0", Naming("Y02"), true, true},
          {"Die0", Naming("Lane2Unit"), true, false},
          {"Die1", Naming("Y02"), false, false},
          {"Y02", OwnSlot(1, 0), false, false}}},
        {"Battle02TutorialInstruction04", true, true, Nothing()},
        {"Battle02TutorialInstruction05", true, false,
         {{"Lane2Unit", Naming("Fort1"), true, true},
          {"Lane2Unit", Naming("Fort0"), true, false},
          {"Lane2Unit", Naming("EnemyUnit1"), true, false},
          {"Y02", Naming("Fort1"), false, false}}},
        {"Battle02TutorialInstruction06", true, true,
         {{"Y09", OwnSlot(0, 0), true, true}, {"Die1", Naming("Lane2Unit"), true, true}}},
        {"Battle02TutorialInstruction07", true, false,
         {{"Y02", Naming("EnemyUnit1"), true, true}, {"S05", Naming("Fort1"), false, false}, {"Die0", Naming("Y02"), false, false}}},
        {"Battle02TutorialInstruction08", true, false, {{"Y02", Naming("EnemyUnit1"), true, true}, {"S06", TrapSlot(1), false, false}}},
        {"Battle02TutorialInstruction09", true, false,
         {{"Y09", OwnSlot(0, 1), true, true},
          {"Y06", OwnSlot(2, 1), true, true},
          {"Y06", Naming("Lane2Unit"), true, false},  // not over a creature
          {"Y13", OwnSlot(0, 1), false, false}}},
        {"Battle02TutorialInstruction10", true, true, Nothing()},
        {"Battle02TutorialInstruction11", false, false, {}},
        {"Battle03TutorialInstruction00", true, false, Nothing()},
        {"Battle03TutorialInstruction01", true, false,
         {{"Y13", OwnSlot(0, 0), true, true}, {"Y13", OwnSlot(2, 1), true, true}, {"Y07", OwnSlot(0, 0), false, false}}},
        {"Battle03TutorialInstruction02", true, false,
         {{"Y13", Naming("Fort1"), true, true}, {"Y13", Naming("Fort0"), true, false}, {"Y09", OwnSlot(1, 0), false, false}}},
        {"Battle03TutorialInstruction03", true, false, {{"Y07", OwnSlot(2, 0), true, true}, {"Y13", OwnSlot(2, 0), false, false}}},
        {"Battle03TutorialInstruction04", true, false,
         {{"S05", Naming("Fort1"), true, true}, {"S05", Naming("Fort0"), true, false}, {"Y07", OwnSlot(1, 0), false, false}}},
        {"Battle03TutorialInstruction05", true, true, Nothing()},
        {"Battle03TutorialInstruction06", true, false,
         {{"Y07", Naming("Fort1"), true, true}, {"Y07", Naming("Fort0"), true, false}, {"Y02", Naming("Fort1"), false, false}}},
        {"Battle04TutorialInstruction00", true, false, Nothing()},
        {"Battle04TutorialInstruction01", true, false,
         {{"S06", TrapSlot(1), true, true}, {"S06", TrapSlot(2), true, false}, {"Y05", TrapSlot(1), false, false}}},
        {"Battle04TutorialInstruction02", true, false,
         {{"Y05", OwnSlot(0, 0), true, true},
          {"Y05", OwnSlot(0, 1), true, true},
          {"Y05", TrapSlot(0), true, false},
          {"Y05", OwnSlot(1, 0), true, false},
          {"S06", TrapSlot(0), false, false}}},
        {"Battle04TutorialInstruction03", true, false,
         {{"Y05", TrapSlot(2), true, true},
          {"Y05", OwnSlot(2, 0), true, false},
          {"Y05", OwnSlot(2, 1), true, false},
          {"Y05", TrapSlot(1), true, false}}},
        {"Battle04TutorialInstruction04", true, std::nullopt, Nothing()},
        {"Battle04TutorialInstruction05", true, std::nullopt, Nothing()},
    };
    return rows;
}

TEST(TutorialRestrictions, EachAllowsAndRefusesWhatItsStepTeaches) {
    // Guards against a row being dropped by accident; a new restriction needs both a row and a
    // higher count here.
    ASSERT_EQ(Rows().size(), 33u);
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.restriction);
        Table t;
        CardPtr r = Card::GetCardByUniqueID(row.restriction);
        ASSERT_NE(r, nullptr);
        // Checked before the card is added to a player, so the zone must come from the card's own
        // construction. The test relies on this, as it does not set the zone itself.
        EXPECT_EQ(r->cardLocation, CardLocation::BattleModifiers);
        // The computer holds the restriction even though it is the human who is bound by it.
        t.run.battle->players[1]->AddCard(r, true);
        // Gives one pointer for each hook, null where the card does not implement it, so presence
        // can be tested apart from the answers.
        const CardKinds& k = r->Kinds();
        EXPECT_EQ(k.canPlay != nullptr, row.hasPlayHooks);
        EXPECT_EQ(k.preventTargeting != nullptr, row.hasPlayHooks);
        // An assertion that stops the test, because the next lines follow the hook pointer
        // whenever the row expects one.
        ASSERT_EQ(k.preventEndTurn != nullptr, row.endTurn.has_value());
        if (row.endTurn) {
            EXPECT_EQ(k.preventEndTurn->CanEndTurn(), *row.endTurn);
        }
        // Without the hooks both pointers are null, so the cases and the computer's checks below
        // must be skipped.
        if (!row.hasPlayHooks) continue;
        for (const Case& c : row.cases) {
            SCOPED_TRACE(c.card);
            Card* card = t.cards.at(c.card).get();
            // The hooks are asked directly and one at a time. A refused play therefore does not
            // hide the answer about the target, and both columns are checked for every case.
            EXPECT_EQ(k.canPlay->CanPlayCard(card), c.play);
            EXPECT_EQ(k.preventTargeting->CanCardTarget(card, c.target(t)), c.aim);
        }
        // The computer's cards always pass.
        EXPECT_TRUE(k.canPlay->CanPlayCard(t.cards.at("Enemy").get()));
        // Aims at the computer's own lane 2, with the same kind of card that many rows refuse to
        // the human.
        EXPECT_TRUE(k.preventTargeting->CanCardTarget(t.cards.at("Enemy").get(), Slot(1, 2, 0)));
    }
}

// A removed restriction stays in the computer's list but answers nothing; the lane and slot are
// the target's own, so the answers need no battle screen.
TEST(TutorialRestrictions, RemovedOnesNoLongerRestrictAndTwoActiveOnesBothDecide) {
    // Uses restrictions from two battles that want different things: the first accepts a
    // TutorialYellowCreature09 in lane 1, the second a TutorialYellowCreature06 in lane 2.
    Table t;
    Player& computer = *t.run.battle->players[1];
    auto first = Card::GetCardByUniqueID("Battle01TutorialInstruction01");
    auto second = Card::GetCardByUniqueID("Battle02TutorialInstruction01");
    computer.AddCard(first, true);
    computer.AddCard(second, true);
    // Counts how many active restrictions refuse the target. A count shows how many still take
    // part, where a plain yes or no would not.
    auto refusals = [&](Card& card, const TargetPtr& target) {
        int n = 0;
        for (const auto& m : ActiveModifiers<IPreventTargeting>(*t.run.battle))
            if (!m.hook->CanCardTarget(&card, target)) ++n;
        return n;
    };
    Card& y09 = *t.cards.at("Y09");
    EXPECT_EQ(refusals(y09, Slot(0, 1, 0)), 1);  // the second wants a TutorialYellowCreature06
    first->RemoveFromGame(nullptr);
    // Removal changes the zone and keeps the list entry, so code that walks the computer's cards
    // must look at the zone and not just at presence.
    EXPECT_EQ(computer.IndexOf(first.get()) >= 0, true);
    EXPECT_EQ(first->cardLocation, CardLocation::RemovedFromGame);
    // Still 1, since the removed card was the one that accepted this target; the refusal comes
    // from the second.
    EXPECT_EQ(refusals(y09, Slot(0, 1, 0)), 1);
    second->RemoveFromGame(nullptr);
    // Falls from 1 to 0 though both cards are still listed, which shows that a removed restriction
    // is no longer asked.
    EXPECT_EQ(refusals(y09, Slot(0, 1, 0)), 0);
}

}  // namespace
}  // namespace fb
