/*
 * Drives a real battle object through broadcasts and checks what each event leaves behind: the
 * order in which listening cards hear it, the battle's log, the message sent to the UI, the saved
 * text and the snapshot of card and player values. Most tests build a TestBattle, set up cards,
 * broadcast one or more events and then read the event objects back, since the broadcast fills the
 * snapshot into the event itself. HookCard listeners stand in for card rules and can change state
 * or raise further events in the middle of a broadcast. The snapshot tests rely on parallel lists,
 * where one index names the same card in every list.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "game/registry.h"
#include "game/ui_messages.h"
#include "support/test_battle.h"

namespace fb::test {
namespace {

TEST(EventPipeline, NestedEventsKeepTheirOrderSnapshotsAndText) {
    TestBattle t;
    // Power 2 and 3 HP; the single point of damage below makes the HP 3 in the outer snapshot and
    // 2 in the nested one.
    auto unit = t.MakeUnit(t.p0, 0, 0, 2, 3);
    auto removedEarly = std::make_shared<HookCard>();
    auto reacting = std::make_shared<HookCard>();
    auto later = std::make_shared<HookCard>();
    // The order of these calls matters: the expected hearing order is player 0's cards as they
    // were put in, then player 1's.
    t.Put(t.p0, removedEarly, CardLocation::BattleModifiers);
    t.Put(t.p0, reacting, CardLocation::BattleModifiers);
    t.Put(t.p1, later, CardLocation::BattleModifiers);

    std::vector<std::string> heard;
    std::shared_ptr<HookCard> created;
    // Only the summon passes the cast. The damage and removal events raised below come back to
    // this same listener and leave at the null check, so the reaction runs once instead of
    // recursing.
    reacting->onEvent = [&](const GameEventPtr& e) {
        heard.push_back("reacting:" + e->GetClassName());
        auto summoned = std::dynamic_pointer_cast<GameEventUnitSummoned>(e);
        if (!summoned) return;
        summoned->slotIndex = 1;         // a field changed by a listener
        unit->TakeDamage(nullptr, 1);    // a nested event
        removedEarly->RemoveFromGame(nullptr);
        created = std::make_shared<HookCard>();
        created->onEvent = [&](const GameEventPtr& e2) { heard.push_back("created:" + e2->GetClassName()); };
        // Added while the summon is still being handed out. The listeners of an event are settled
        // when it is raised, so this card first hears the turn end, and hears it last.
        t.p1->AddCard(created, true);
    };
    removedEarly->onEvent = [&](const GameEventPtr& e) { heard.push_back("removed:" + e->GetClassName()); };
    later->onEvent = [&](const GameEventPtr& e) { heard.push_back("later:" + e->GetClassName()); };

    std::vector<std::string> published;
    engine::MessageBroker::Instance().Subscribe<UIEventGameEventCreated>(
        &t, [&](const UIEventGameEventCreated& m) { published.push_back(m.gameEvent->GetClassName()); });

    auto outer = std::make_shared<GameEventUnitSummoned>();
    outer->unitSaveID = unit->saveID;
    t.battle->BroadCastGameEvent(outer);
    // A card removed by an earlier listener still heard the outer event, and nothing after it.
    auto afterwards = std::make_shared<GameEventTurnEnded>();
    t.battle->BroadCastGameEvent(afterwards);

    // The log takes an event when it is raised, before its listeners run, so the summon stands
    // ahead of the damage and removal it caused.
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventUnitSummoned", "GameEventUnitTookDamage",
                                                         "GameEventCardRemoved", "GameEventTurnEnded"}));
    // A nested event runs to its end inside the listener that raised it. "later" therefore hears
    // the damage and the removal before the summon that led to them, and the removed card misses
    // its own removal event.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "removed:GameEventUnitSummoned", "reacting:GameEventUnitSummoned",
                         "removed:GameEventUnitTookDamage", "reacting:GameEventUnitTookDamage",
                         "later:GameEventUnitTookDamage", "reacting:GameEventCardRemoved",
                         "later:GameEventCardRemoved",
                         "later:GameEventUnitSummoned",  // the created card does not hear it
                         "reacting:GameEventTurnEnded", "later:GameEventTurnEnded", "created:GameEventTurnEnded"}));
    // The UI message goes out once an event's listeners are done, so nested events come first:
    // damage, removal, then the summon. This is the reverse nesting of the log, and code that
    // follows the messages can't assume log order.
    EXPECT_EQ(published, (std::vector<std::string>{"GameEventUnitTookDamage", "GameEventCardRemoved",
                                                    "GameEventUnitSummoned", "GameEventTurnEnded"}));

    // The outer snapshot shows the state before the listener acted; its text the changed field.
    auto inner = std::dynamic_pointer_cast<GameEventUnitTookDamage>(t.battle->gameEvents[1]);
    // Finds a card's row in the snapshot, or -1 if it has none. The index also fits the other
    // per-card lists, such as hpStats.
    const auto at = [](const GameEvent& e, int saveID) {
        for (size_t i = 0; i < e.saveIDs.size(); ++i)
            if (e.saveIDs[i] == saveID) return static_cast<int>(i);
        return -1;
    };
    // Stops the test before a -1 is cast to size_t and used as a huge index.
    ASSERT_GE(at(*outer, unit->saveID), 0);
    EXPECT_EQ(outer->hpStats[static_cast<size_t>(at(*outer, unit->saveID))], 3);
    EXPECT_EQ(inner->hpStats[static_cast<size_t>(at(*inner, unit->saveID))], 2);
    ASSERT_TRUE(outer->DataString());
    auto text = json::Parse(*outer->DataString());
    ASSERT_TRUE(text);
    EXPECT_EQ((*text)["slotIndex"], 1);
    // The text has a field for the cached text itself, which must be null when written, or the
    // text would contain a copy of itself.
    EXPECT_TRUE((*text)["gameEventDataString"].is_null());
    EXPECT_FALSE(text->contains("runData"));
    EXPECT_EQ((*text)["gameEventClassName"], "GameEventUnitSummoned");
}

TEST(EventPipeline, ThePerformActionCallbackIsNotSavedAndEveryRecordRoundTrips) {
    TestBattle t;
    auto action = std::make_shared<GameEventPerformAction>();
    int ran = 0;
    action->actionToPerform = [&] { ++ran; };
    t.battle->BroadCastGameEvent(action);
    // Broadcasting records the action event but does not run its callback.
    EXPECT_EQ(ran, 0);
    // The search is case sensitive: the class name holds "Action" with a capital and doesn't
    // match, while a saved "actionToPerform" key would.
    EXPECT_EQ(action->DataString()->find("action"), std::string::npos);

    auto cast = std::make_shared<GameEventBeforeSpellCast>();
    cast->target = std::make_shared<Target>();
    cast->target->laneIndex = 2;
    cast->target->amount = 5;
    t.battle->BroadCastGameEvent(cast);
    // Rebuilds the event as a load does: the class name picks the type, then the text fills its
    // fields.
    auto back = GameEvent::Create(*cast->gameEventClassName);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->ReadFromString(*cast->DataString()));
    auto typed = std::dynamic_pointer_cast<GameEventBeforeSpellCast>(back);
    ASSERT_TRUE(typed && typed->target);
    EXPECT_EQ(typed->target->laneIndex, 2);
    EXPECT_EQ(typed->target->amount, 5);
    // Writing the copy again must give the identical text, which catches fields that the two
    // checks above don't name.
    EXPECT_EQ(back->SaveToString(), *cast->DataString());

    // The fast text writer gives the text of the JSON tree.
    EXPECT_EQ(cast->SaveToString(), json::Dump(cast->ToJson()));
    EXPECT_EQ(action->SaveToString(), json::Dump(action->ToJson()));

    // The discard's kept list stays null.
    auto chosen = std::make_shared<GameEventEndOfTurnDiscardCardsChosen>();
    t.battle->BroadCastGameEvent(chosen);
    // Null is distinct from an empty list here and has to survive saving.
    EXPECT_TRUE((*json::Parse(*chosen->DataString()))["saveIDsToKeep"].is_null());
}

TEST(EventPipeline, AnEventsTextIsWrittenWhenAskedAsItWasRaised) {
    TestBattle t;
    // An event without a target: written when first asked for, the same text as at once.
    auto ended = std::make_shared<GameEventTurnEnded>();
    t.battle->BroadCastGameEvent(ended);
    // The broadcast leaves the text unwritten; the first DataString call writes it and clears the
    // pending state.
    EXPECT_TRUE(ended->DataStringPending());
    const std::optional<std::string> text = ended->DataString();
    ASSERT_TRUE(text);
    EXPECT_FALSE(ended->DataStringPending());
    ended->gameEventDataString.reset();  // as when the text was written
    EXPECT_EQ(*text, ended->SaveToString());
    EXPECT_EQ(*text, json::Dump(ended->ToJson()));

    // A target is shared and the rules go on writing into it (a power asked on the attack's
    // target keeps its running amount there): such an event is written as it was raised.
    auto declared = std::make_shared<GameEventUnitAttackDeclared>();
    declared->target = std::make_shared<Target>();
    declared->target->amount = 0;
    t.battle->BroadCastGameEvent(declared);
    // Changed after the broadcast. Text written only now would show 9, so the expected 0 proves it
    // was written at the time of raising.
    declared->target->amount = 9;
    ASSERT_TRUE(declared->DataString());
    EXPECT_EQ((*json::Parse(*declared->DataString()))["target"]["amount"], 0);
}

TEST(EventPipeline, EventCastAnswersAsDynamicCastForEveryEventClass) {
    // Starts with the base class's tag, so a registered class that merely inherits it fails the
    // insert below.
    std::set<const void*> tags{GameEvent().EventClassTag()};
    for (const std::string& name : Registry::Events().Names()) {
        GameEventPtr e = GameEvent::Create(name);
        ASSERT_TRUE(e) << name;
        EXPECT_TRUE(tags.insert(e->EventClassTag()).second) << name << " shares its class tag";
        // Compared for each registered class, so the null answers for other types are checked as
        // well as the matches.
        EXPECT_EQ(EventCast<GameEventGameEnded>(e), dynamic_cast<GameEventGameEnded*>(e.get())) << name;
        EXPECT_EQ(EventCast<GameEventTurnStepBegun>(e), dynamic_cast<GameEventTurnStepBegun*>(e.get())) << name;
        EXPECT_EQ(EventCast<GameEvent>(e), e.get());
    }
    EXPECT_EQ(EventCast<GameEventGameEnded>(GameEventPtr()), nullptr);
}

TEST(EventPipeline, ABattleEndsOnce) {
    TestBattle t;
    auto first = std::make_shared<GameEventGameEnded>();
    first->winningPlayerIndex = 0;
    t.battle->BroadCastGameEvent(first);
    auto surrender = std::make_shared<GameEventGameEnded>();
    surrender->winningPlayerIndex = 1;
    t.battle->BroadCastGameEvent(surrender);
    // The second end is dropped whole: it isn't logged, and player 0 stays the recorded winner.
    ASSERT_EQ(t.LogSize(), 1u);
    EXPECT_EQ(t.battle->gameEvents[0], first);
}

TEST(EventPipeline, AnEndlessChainStopsAtTheDepthCapWithALogLine) {
    TestBattle t;
    auto echo = std::make_shared<HookCard>();
    t.Put(t.p0, echo, CardLocation::BattleModifiers);
    // Each turn end raises another from inside its own broadcast, so the depth grows by one each
    // time until the cap refuses the next.
    echo->onEvent = [&](const GameEventPtr&) { t.battle->BroadCastGameEvent(std::make_shared<GameEventTurnEnded>()); };
    engine::LogCapture log;
    t.battle->BroadCastGameEvent(std::make_shared<GameEventTurnEnded>());
    EXPECT_EQ(t.LogSize(), static_cast<size_t>(Battle::kMaxEventDepth));
    // One line, because only the deepest listener meets the cap; the levels above it just return.
    EXPECT_EQ(log.Count("Event chain deeper than"), 1);
    // Every level must give its depth back, or later events in this battle would start nearer the
    // cap.
    EXPECT_EQ(t.battle->eventDepth, 0);
}

TEST(EventPipeline, AnEventOutsideABattleIsIgnoredWithALogLine) {
    engine::LogCapture log;
    // A run with no battle set up; the event is tied to it by hand because no battle does so.
    RunData run;
    auto e = std::make_shared<GameEventTurnEnded>();
    e->runData = &run;
    e->BroadCastGameEvent();
    EXPECT_FALSE(e->DataString());
    EXPECT_TRUE(log.Contains("outside a battle"));
}

// ---- snapshot -------------------------------------------------------------------------------

TEST(Snapshot, AnEventThatSawNothingChangeSharesTheBlockOfTheOneBefore) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    t.AddFortsAndDice(t.p1);
    auto unit = t.MakeUnit(t.p0, 0, 0, 2, 3);
    auto first = std::make_shared<GameEventTurnEnded>();
    auto same = std::make_shared<GameEventTurnStarted>();
    auto hurt = std::make_shared<GameEventTurnEnded>();
    t.battle->BroadCastGameEvent(first);
    t.battle->BroadCastGameEvent(same);
    // Changes one value directly, without raising an event: HP goes from 3 to 2, enough to need a
    // new block.
    unit->missingHP = 1;
    t.battle->BroadCastGameEvent(hurt);

    // The two events are of different classes; sharing depends on the snapshot values, not on the
    // kind of event.
    EXPECT_TRUE(same->SharesSnapshotWith(*first));
    EXPECT_FALSE(hurt->SharesSnapshotWith(*same));
    EXPECT_EQ(same->hpStats, first->hpStats.ToVector());
    EXPECT_FALSE(hurt->hpStats == same->hpStats);
    // Each text holds the whole snapshot, shared or not, and reads back into lists of its own.
    for (const GameEventPtr& e : std::vector<GameEventPtr>{first, same, hurt}) {
        auto back = GameEvent::Create(e->GetClassName());
        ASSERT_TRUE(back->ReadFromString(*e->DataString()));
        EXPECT_FALSE(back->SharesSnapshotWith(*e));
        EXPECT_EQ(back->saveIDs, e->saveIDs.ToVector());
        EXPECT_EQ(back->hpStats, e->hpStats.ToVector());
        EXPECT_EQ(back->cardLocationValues, e->cardLocationValues.ToVector());
        back->gameEventDataString.reset();
        EXPECT_EQ(back->SaveToString(), *e->DataString());
    }
}

TEST(Snapshot, ListsAreParallelAndDescribeEachKindOfCard) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    t.AddFortsAndDice(t.p1);
    auto handUnit = t.Put(t.p0, std::make_shared<TestUnit>(3, 4, 2), CardLocation::Hand);
    auto handSpell = t.Put(t.p1, std::make_shared<TestSpell>(), CardLocation::Hand);
    handSpell->initialCost = 3;
    auto carrier = t.MakeUnit(t.p0, 1, 0, 2, 2);
    t.p0->GetDice()[1]->AugmentUnit(carrier.get());
    auto shield = t.p1->GetDice()[0];
    shield->currentNumber = 5;
    auto hidden = t.p1->GetDice()[2];
    hidden->HideDice(nullptr, false);
    auto fallen = t.p1->GetForts()[2];
    fallen->DestroyFort(nullptr);
    auto trap = t.Put(t.p1, std::make_shared<TestTrapSpell>(), CardLocation::Traps, 2);
    // Above player 0's maximum of 2 on purpose: the snapshot reports 4 as it stands. Player 1's
    // maximum of 12 is reported as 10.
    t.p0->currentMana = 4;
    t.p1->maxMana = 12;

    auto e = std::make_shared<GameEventTurnEnded>();
    t.battle->BroadCastGameEvent(e);

    const size_t n = e->saveIDs.size();
    // Hands (player 0 then 1), board units, traps, dice, forts.
    ASSERT_EQ(n, 2u + 1u + 1u + 6u + 6u);
    // Readers use one index across all these lists, so a list that is one entry short would shift
    // values onto the wrong card.
    for (size_t size : {e->costStats.size(), e->initialCostStats.size(), e->powerStats.size(),
                        e->initialPowerStats.size(), e->hpStats.size(), e->baseHPStats.size(),
                        e->cardLocationValues.size()})
        EXPECT_EQ(size, n);
    EXPECT_EQ(e->saveIDs[0], handUnit->saveID);
    EXPECT_EQ(e->saveIDs[1], handSpell->saveID);
    EXPECT_EQ(e->saveIDs[2], carrier->saveID);
    EXPECT_EQ(e->saveIDs[3], trap->saveID);

    struct Row {
        const char* name;
        const Card* card;
        int cost, power, initialPower, hp, baseHP;
        CardLocation zone;
    };
    // Current and starting values differ where something acted on the card. The carried die lifts
    // the 2/2 creature to 3/3 while its initial power and base HP stay 2. A die's HP is its
    // number, 5 for the shield. The hidden die and the fallen fort keep their rows, the fort with
    // 0 HP of 2.
    const Row rows[] = {
        {"creature in hand", handUnit.get(), 2, 3, 3, 4, 4, CardLocation::Hand},
        {"spell in hand", handSpell.get(), 3, 0, 0, 0, 0, CardLocation::Hand},
        {"creature carrying a die", carrier.get(), 1, 3, 2, 3, 2, CardLocation::Board},
        {"shield die", shield.get(), 0, 0, 0, 5, 0, CardLocation::Shield},
        {"hidden die", hidden.get(), 0, 0, 0, 1, 0, CardLocation::Limbo},
        {"fallen fort", fallen.get(), 0, 0, 0, 0, 2, CardLocation::Forts},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        size_t i = 0;
        while (i < n && e->saveIDs[i] != r.card->saveID) ++i;
        // The search ends at n when the card has no row, so this must hold before the lists are
        // indexed.
        ASSERT_LT(i, n);
        EXPECT_EQ(e->costStats[i], r.cost);
        EXPECT_EQ(e->powerStats[i], r.power);
        EXPECT_EQ(e->initialPowerStats[i], r.initialPower);
        EXPECT_EQ(e->hpStats[i], r.hp);
        EXPECT_EQ(e->baseHPStats[i], r.baseHP);
        EXPECT_EQ(e->cardLocationValues[i], r.zone);
    }
    EXPECT_EQ(e->currentManaValues, (std::vector<int32_t>{4, 0}));
    EXPECT_EQ(e->maxManaValues, (std::vector<int32_t>{2, 10}));
    EXPECT_EQ(e->drawPileValues, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(e->discardPileValues, (std::vector<int32_t>{0, 0}));
    // Both piles are empty, and -1 stands for no card.
    EXPECT_EQ(e->lastDiscardPileSaveID, -1);
    EXPECT_EQ(e->firstDrawPileSaveID, -1);
    EXPECT_EQ(e->currentStep, GameStep::Main);
    EXPECT_EQ(e->roundNumber, 2);
}

TEST(Snapshot, PileEndsComeFromPlayerZeroOnly) {
    TestBattle t;
    // Player 1's piles are filled first, so ids taken from the wrong player or from the first pile
    // filled would show up.
    t.InPile(t.p1, CardLocation::DiscardPile);
    t.InPile(t.p1, CardLocation::DrawPile);
    auto top = t.InPile(t.p0, CardLocation::DrawPile);
    t.InPile(t.p0, CardLocation::DrawPile);
    t.InPile(t.p0, CardLocation::DiscardPile);
    auto lastDiscard = t.InPile(t.p0, CardLocation::DiscardPile);
    auto e = std::make_shared<GameEventTurnEnded>();
    t.battle->BroadCastGameEvent(e);
    EXPECT_EQ(e->firstDrawPileSaveID, top->saveID);
    EXPECT_EQ(e->lastDiscardPileSaveID, lastDiscard->saveID);
    // The counts, unlike the end cards, cover both players: two cards for player 0 and one for
    // player 1.
    EXPECT_EQ(e->drawPileValues, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(e->discardPileValues, (std::vector<int32_t>{2, 1}));
}

TEST(Snapshot, PastHandsSkipCardsThatNoLongerExist) {
    TestBattle t;
    auto a = t.InPile(t.p0, CardLocation::Hand);
    auto gone = t.InPile(t.p0, CardLocation::Hand);
    auto theirs = t.InPile(t.p1, CardLocation::Hand);
    auto e = std::make_shared<GameEventTurnEnded>();
    t.battle->BroadCastGameEvent(e);
    a->cardLocation = CardLocation::DiscardPile;  // today's zone does not matter
    gone->saveID = 5000;                           // a card that changed sides gets a new id
    // The hand is rebuilt by looking up the recorded ids among the present cards. The moved card
    // is still found by its id; the one now numbered 5000 matches no recorded id and is left out,
    // not returned as null.
    EXPECT_EQ(e->GetHandCardsAtThisTime(0), CardList{a});
    EXPECT_EQ(e->GetHandCardsAtThisTime(1), CardList{theirs});
}

}  // namespace
}  // namespace fb::test
