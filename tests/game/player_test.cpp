/*
 * Checks what a player's actions do to mana, to the card list and to the event log. All zones
 * share one list per player, told apart by each card's location, so the position in that list is
 * the pile order and a card that moves to a pile goes to the end. Most tests set up cards, perform
 * one action and compare the exact sequence of events, since cards react to these in order. The
 * rest cover the shuffle's random draws, the target grid and the factions of a deck.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "game/shuffle.h"
#include "support/test_battle.h"

namespace fb::test {
namespace {

TEST(Mana, StaysWithinZeroAndTenAndReportsTheAmountAsked) {
    struct Case {
        int current, max, change;
        bool maxMana;
        int expected;
    };
    // The extreme changes would overflow int if simply added, for example 2 + 2147483647, so the
    // limits have to hold without that sum. The lowest int is written as -2147483647 - 1 because
    // 2147483648 alone does not fit in an int.
    const Case cases[] = {
        {8, 3, 5, false, 10},  // current mana may exceed the maximum, never 10
        {2, 3, -4, false, 0},
        {2, 3, 2147483647, false, 10},
        {2, 3, -2147483647 - 1, false, 0},
        {0, 10, 1, true, 10},
        {0, 1, -5, true, 0},
        {0, 5, 2147483647, true, 10},
    };
    // Each case gets its own battle, so Last finds the event of this change and not of an earlier
    // one.
    for (const auto& c : cases) {
        TestBattle t;
        t.p1->currentMana = c.current;
        t.p1->maxMana = c.max;
        if (c.maxMana) {
            t.p1->ChangeMaxMana(c.change);
            EXPECT_EQ(t.p1->maxMana, c.expected);
            auto e = t.Last<GameEventPlayerChangedMaxMana>();
            ASSERT_TRUE(e);
            EXPECT_EQ(e->maxMana, c.expected);
            // The event reports the change asked for, not the part that took effect: 0 - 5 leaves
            // 0, yet amount is -5.
            EXPECT_EQ(e->amount, c.change);
            EXPECT_EQ(e->playerIndex, 1);
            // Changing the maximum leaves the current mana as it was, even where it is now above
            // the maximum.
            EXPECT_EQ(t.p1->currentMana, c.current);
        } else {
            t.p1->ChangeMana(c.change);
            EXPECT_EQ(t.p1->currentMana, c.expected);
            auto e = t.Last<GameEventPlayerChangedMana>();
            ASSERT_TRUE(e);
            EXPECT_EQ(e->currentMana, c.expected);
            EXPECT_EQ(e->amount, c.change);
        }
    }
    TestBattle t;
    t.p0->maxMana = 14;  // a saved file may hold anything
    t.p0->ReplenishMana();
    // Refilling stops at 10 even though the stored maximum is 14.
    EXPECT_EQ(t.p0->currentMana, 10);
    EXPECT_EQ(t.Last<GameEventPlayerReplenishedMana>()->currentMana, 10);
}

TEST(Shuffle, DrawsOncePerIndexButTheLastFromTheRestOfTheList) {
    for (int n : {0, 1, 2, 5}) {
        std::vector<int> list(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) list[static_cast<size_t>(i)] = i;
        engine::Random random(77);
        engine::Random expected(77);
        std::vector<int> want = list;
        // The expected shuffle: position i swaps with a random position from i up to n - 1. The
        // last position has nothing left to swap with, so 5 elements take 4 draws, and lists of 0
        // or 1 take none.
        for (int i = 0; i + 1 < n; ++i) std::swap(want[static_cast<size_t>(i)], want[static_cast<size_t>(expected.Range(i, n))]);
        Shuffle(list, random);
        EXPECT_EQ(list, want) << n;
        // Equal generator states show the same number of draws. One extra draw could leave this
        // list correct and still change every later random result of a seeded game.
        EXPECT_EQ(random.GetState(), expected.GetState()) << "draws for " << n;
    }
}

TEST(Shuffle, ASeededDrawPileShufflesToAKnownOrderAndStaysLastInTheList) {
    TestBattle t;
    std::vector<CardPtr> pile;
    for (int i = 0; i < 6; ++i) pile.push_back(t.InPile(t.p0));
    auto hand = t.InPile(t.p0, CardLocation::Hand);
    // Seeded right before the shuffle, so no earlier draw can change the known order.
    engine::RulesRandom().Seed(12345);
    t.p0->ShuffleDrawPile();
    std::vector<int32_t> order;
    for (auto& c : t.p0->GetCardsAtLocation(CardLocation::DrawPile)) order.push_back(c->saveID);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 4, 5, 3, 2, 6}));
    // The hand card was added after the six pile cards but is first now: the shuffle puts the
    // whole draw pile at the end of the list.
    EXPECT_EQ(IndexIn(*t.p0, *hand), 0);
    // Drawing takes the first pile card in list order, here id 1.
    EXPECT_EQ(t.p0->DrawACard()->saveID, order.front());
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventPlayerShuffledDrawPile", "GameEventPlayerDrawsCard"}));
}

TEST(Player, AnEmptyDrawPileDrawsNothingAndLogs) {
    TestBattle t;
    engine::LogCapture log;
    EXPECT_EQ(t.p0->DrawACard(), nullptr);
    EXPECT_TRUE(log.Contains("Player has no cards to draw, lose game"));
    // The failed draw returns null and raises no event, so no card can react to it.
    EXPECT_EQ(t.LogSize(), 0u);
}

TEST(Mulligan, ReplacingNothingStillShufflesAndRaisesItsEvents) {
    TestBattle t;
    auto a = t.InPile(t.p0, CardLocation::Hand);
    auto b = t.InPile(t.p0, CardLocation::Hand);
    // A card is ready to be drawn, so the empty saveIDsDrawnAfter below means that nothing was
    // drawn, not that nothing was there.
    t.InPile(t.p0);
    t.p0->PerformMulligan({});
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventMulliganCardsChosen",
                                                         "GameEventPlayerShuffledDrawPile",
                                                         "GameEventMulliganAfterCompleted"}));
    auto done = t.Last<GameEventMulliganAfterCompleted>();
    EXPECT_EQ(done->saveIDsToKeep, (std::vector<int32_t>{a->saveID, b->saveID}));
    EXPECT_TRUE(done->cardSaveIDsToReplace.empty());
    EXPECT_TRUE(done->saveIDsDrawnAfter.empty());
}

TEST(Mulligan, ReturnedCardsGoBackBeforeTheRedraw) {
    TestBattle t;
    auto keep = t.InPile(t.p0, CardLocation::Hand);
    auto back = t.InPile(t.p0, CardLocation::Hand);
    // The draw pile is empty at this point. The replaced card can only be redrawn because it is
    // returned before the draw.
    t.p0->PerformMulligan({back});
    auto done = t.Last<GameEventMulliganAfterCompleted>();
    EXPECT_EQ(done->saveIDsToKeep, std::vector<int32_t>{keep->saveID});
    EXPECT_EQ(done->cardSaveIDsToReplace, std::vector<int32_t>{back->saveID});
    EXPECT_EQ(done->saveIDsDrawnAfter, std::vector<int32_t>{back->saveID});  // the only card in the pile
    EXPECT_EQ(back->cardLocation, CardLocation::Hand);
}

TEST(EndOfTurnDiscard, DiscardsTheChosenHandCardsInListOrder) {
    TestBattle t;
    auto a = t.InPile(t.p0, CardLocation::Hand);
    auto b = t.InPile(t.p0, CardLocation::Hand);
    auto c = t.InPile(t.p0, CardLocation::Hand);
    // The choice is given as c, a, against the order of the hand. The cards are discarded in hand
    // order, a before c, while the closing event keeps the order of the choice.
    t.p0->PerformEndOfTurnDiscard({c, a});
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventEndOfTurnDiscardCardsChosen",
                                                         "GameEventCardDiscarded", "GameEventCardDiscarded",
                                                         "GameEventEndOfTurnDiscardAfterCompleted"}));
    EXPECT_EQ(t.Last<GameEventEndOfTurnDiscardAfterCompleted>()->cardSaveIDsToDiscard,
              (std::vector<int32_t>{c->saveID, a->saveID}));
    EXPECT_EQ(t.p0->cards.back(), c);  // a was discarded first
    EXPECT_EQ(b->cardLocation, CardLocation::Hand);
}

TEST(TargetGrid, ListsBarePlacesThenTrapsUnitsDiceAndForts) {
    TestBattle t;
    t.AddFortsAndDice(t.p1);
    auto empty = t.p1->GetAllTargets();
    // 15 bare places, five in each of three lanes, followed by the 3 dice and 3 forts.
    ASSERT_EQ(empty.size(), 21u);
    const CardLocation lane[] = {CardLocation::Traps, CardLocation::Forts, CardLocation::Shield, CardLocation::Board,
                                 CardLocation::Board};
    for (int i = 0; i < 15; ++i) {
        const auto& e = *empty[static_cast<size_t>(i)];
        EXPECT_EQ(e.cardLocation, lane[i % 5]);
        EXPECT_EQ(e.laneIndex, i / 5);
        // Only board places have a slot, 0 or 1; traps, forts and shields carry -1. A bare place
        // names no card, hence the defender id of -1.
        EXPECT_EQ(e.slotIndex, i % 5 == 3 ? 0 : (i % 5 == 4 ? 1 : -1));
        EXPECT_EQ(e.defenderSaveID, -1);
        EXPECT_EQ(e.playerIndex, 1);
    }
    EXPECT_EQ(empty[15]->cardLocation, CardLocation::Shield);
    EXPECT_EQ(empty[18]->cardLocation, CardLocation::Forts);

    auto trap = t.Put(t.p1, std::make_shared<TestTrapSpell>(), CardLocation::Traps, 2);
    auto unit = t.MakeUnit(t.p1, 1, 1);
    auto grid = t.p1->GetAllTargets();
    // The bare places stay in the grid even when occupied. The trap and the unit are added behind
    // them, at 15 and 16, which moves the dice and forts back by two.
    ASSERT_EQ(grid.size(), 23u);
    EXPECT_EQ(grid[15]->defenderSaveID, trap->saveID);
    EXPECT_EQ(grid[15]->slotIndex, -1);
    EXPECT_EQ(grid[16]->defenderSaveID, unit->saveID);
    EXPECT_EQ(grid[16]->slotIndex, 1);
    EXPECT_EQ(grid[16]->laneIndex, 1);
    // Three lanes with two slots make six, and one is taken.
    EXPECT_EQ(t.p1->GetEmptyUnitSlots().size(), 5u);
}

TEST(DeckFactions, FollowCardCountsWithTiesToTheEarlierFaction) {
    struct Case {
        const char* name;
        std::vector<Faction> cards;
        std::vector<Faction> expected;
    };
    const auto R = Faction::Red, G = Faction::Green, B = Faction::Blue, N = Faction::Neutral;
    // The answer has three entries in these cases. Neutral cards count only when there is nothing
    // else, and short results are filled up with the leading faction: G and R with two cards each
    // give G, R and then G again.
    const Case cases[] = {
        {"tie goes to the earlier card", {G, R, R, G}, {G, R, G}},
        {"count decides", {G, R, R}, {R, G, R}},
        {"one faction", {B, N, B}, {B, B, B}},
        {"only neutral", {N, N}, {N, N, N}},
        {"at most three", {R, G, B, Faction::Black}, {R, G, B}},
    };
    for (const auto& c : cases) {
        TestBattle t;
        for (Faction f : c.cards) t.InPile(t.p0)->faction = f;
        EXPECT_EQ(t.p0->GetDeckFactions(), c.expected) << c.name;
    }
}

TEST(Player, SummoningOntoAnOwnUnitDiscardsItFirst) {
    TestBattle t;
    auto old = t.MakeUnit(t.p0, 0, 0);
    auto fresh = std::make_shared<TestUnit>();
    // The new unit starts damaged and tapped, to show that summoning resets both.
    fresh->missingHP = 1;
    fresh->tapped = true;
    t.p0->SummonUnit(fresh, 0, 0);
    // The unit was in no list before, so it is first added as a created card. The old unit leaves
    // before the summon is announced, so listeners to that event find the slot free.
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventPlayerCreatesCard", "GameEventCardDiscarded",
                                                         "GameEventBeforeUnitSummoned", "GameEventUnitSummoned"}));
    // The arriving unit is named as the source of the discard.
    EXPECT_EQ(t.Last<GameEventCardDiscarded>()->sourceCardSaveID, fresh->saveID);
    EXPECT_EQ(old->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(fresh->missingHP, 0);
    EXPECT_FALSE(fresh->tapped);
    EXPECT_EQ(t.p0->cards.back(), fresh);
}

TEST(Player, SettingATrapOnAnOccupiedLaneDiscardsTheOldTrap) {
    TestBattle t;
    auto old = t.Put(t.p0, std::make_shared<TestTrapSpell>(), CardLocation::Traps, 1);
    auto fresh = t.Put(t.p0, std::make_shared<TestTrapSpell>(), CardLocation::Hand);
    t.p0->PlaceTrap(fresh, 1);
    // The new trap comes from the hand, so no card is created. The lane is cleared before the
    // placing is announced.
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventCardDiscarded", "GameEventBeforeTrapPlaced",
                                                         "GameEventTrapPlaced"}));
    EXPECT_EQ(old->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(fresh->cardLocation, CardLocation::Traps);
    EXPECT_EQ(fresh->laneIndex, 1);
}

TEST(Player, AddingACardGivesFreshIdsAndAppliesItsInnateEffects) {
    TestBattle t;
    auto card = std::make_shared<TestUnit>();
    auto keyword = std::make_shared<Deadly>();
    keyword->charges = 1;
    card->innateEffects.push_back(keyword);
    // An id from another list must not be kept, as it could clash with one in use here; the card
    // gets 1 and its effect the next number, 2.
    card->saveID = 40;  // taken over from the other side
    t.p0->AddCard(card, false);
    EXPECT_EQ(card->saveID, 1);
    EXPECT_EQ(keyword->saveID, 2);
    EXPECT_TRUE(keyword->isPermanent);
    EXPECT_TRUE(keyword->isInvisible);
    EXPECT_EQ(t.p0->cards, (CardList{card, keyword}));
    // The innate effect is applied before the card is announced, so listeners to the creation
    // already see it attached. With false as the second argument the creation event is raised.
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventEffectApplied", "GameEventPlayerCreatesCard"}));
    EXPECT_EQ(card->cardLocation, CardLocation::DrawPile);
}

TEST(Player, ACardTakenOverKeepsOneCopyOfItsInnateEffects) {
    TestBattle t;
    auto card = std::make_shared<TestUnit>();
    auto keyword = std::make_shared<Deadly>();
    keyword->charges = 1;
    card->innateEffects.push_back(keyword);
    t.p0->AddCard(card, true);
    // The other side takes it: out of the old list with its related cards, added anew.
    auto& old = t.p0->cards;
    old.erase(std::remove_if(old.begin(), old.end(), [&](const CardPtr& c) { return c == card || c == keyword; }),
              old.end());
    t.p1->AddCard(card, true);
    EXPECT_EQ(t.p1->cards, (CardList{card, keyword}));
    // One related card and no existingEffect: the effect moved over with its owner and was neither
    // copied nor merged into an earlier one.
    EXPECT_EQ(card->relatedCards.size(), 1u);
    EXPECT_EQ(keyword->player, t.p1);
    EXPECT_FALSE(t.Last<GameEventEffectApplied>()->existingEffect);
}

TEST(Player, ASpellResolvesInLimboAndEndsLastInTheDiscardPile) {
    TestBattle t;
    auto spell = t.Put(t.p0, std::make_shared<TestSpell>(), CardLocation::Hand);
    // Added behind the spell, so the spell can only be last at the end if it was moved there.
    t.InPile(t.p0);
    CardLocation during = CardLocation::Hand;
    // Records the spell's zone while its effect is running; afterwards it would already be the
    // discard pile.
    spell->onCast = [&](const TargetPtr&) { during = spell->cardLocation; };
    auto target = std::make_shared<Target>();
    t.p0->ResolveSpell(spell, target);
    EXPECT_EQ(during, CardLocation::Limbo);
    EXPECT_EQ(spell->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(t.p0->cards.back(), spell);
    EXPECT_EQ(t.Last<GameEventAfterSpellCast>()->target, target);
}

TEST(Player, AWarcryRunsBetweenItsEventsAndACardWithoutOneDoesNothing) {
    TestBattle t;
    auto warcry = t.MakeUnit(t.p0, 0, 0);
    auto crier = t.Put(t.p0, std::make_shared<TestWarcryUnit>(), CardLocation::Board, 1, 0);
    auto target = std::make_shared<Target>();
    t.p0->PlayWarcryForCard(crier, target);
    EXPECT_EQ(crier->performed, TargetList{target});
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventUnitBeforeWarcry", "GameEventUnitAfterWarcry"}));
    engine::LogCapture log;
    t.p0->PlayWarcryForCard(warcry, target);
    t.p0->PlayWarcryForCard(nullptr, target);
    // The log still holds the two events of the first warcry. The unit without a warcry and the
    // null card add no event, only one log line each.
    EXPECT_EQ(t.LogSize(), 2u);
    EXPECT_EQ(log.Lines().size(), 2u);
    // In the warcry step its targets are the warcry's.
    t.battle->currentStep = GameStep::WarcryTrigger;
    EXPECT_EQ(crier->GetTargets(true).size(), 1u);
}

TEST(Player, ASprungTrapIsAnnouncedThenDiscarded) {
    TestBattle t;
    auto trap = t.Put(t.p0, std::make_shared<TestTrapSpell>(), CardLocation::Traps, 1);
    // Placed behind the trap in the list, so that ending last shows the trap was moved.
    t.InPile(t.p0);
    trap->TriggerThisTrapAndDiscard();
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventCardTrapTriggered", "GameEventCardDiscarded"}));
    // The trap counts as the source of its own discard.
    EXPECT_EQ(t.Last<GameEventCardDiscarded>()->sourceCardSaveID, trap->saveID);
    EXPECT_EQ(t.p0->cards.back(), trap);
}

}  // namespace
}  // namespace fb::test
