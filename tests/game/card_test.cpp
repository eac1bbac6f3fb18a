/*
 * Runs card operations on a small test battle and checks the outcome from three sides: the card's
 * own state, its index in the owner's card list, and the events the operation logged. The zone
 * tests share one pattern: build the cards, note the log size, act, then compare what was logged
 * after that mark. The effect tests follow charges from first attachment through merging,
 * consumption and removal, where a removed effect stays linked to its unit. Text replacement and
 * field saving work on bare cards, while relinking related cards needs a battle in which saved ids
 * can be resolved.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/test_battle.h"

namespace fb::test {
namespace {

// ---- zone moves -----------------------------------------------------------------------------

struct ZoneMoveCase {
    const char* name;
    CardLocation from;
    // Receives the card under test and a source card; the rows without a source ignore the second
    // argument and pass null to the card themselves.
    std::function<void(Card&, Card* source)> move;
    CardLocation to;
    // Expected index in the owner's card list after the move: End is the last index, Front is 0,
    // and Unchanged is the index the card had before.
    enum Place { End, Front, Unchanged } place;
    const char* event;
    int expectedSource;  // -2: the card itself, -1: none, else the source's save id
};

// Builds a fresh battle per row, so list positions and save ids never carry over from one move to
// the next.
TEST(ZoneMoves, PutTheCardWhereTheTableSaysAndRaiseItsEvent) {
    const ZoneMoveCase cases[] = {
        {"draw with source", CardLocation::DrawPile, [](Card& c, Card* s) { c.DrawCard(s, true); }, CardLocation::Hand,
         ZoneMoveCase::End, "GameEventPlayerDrawsCard", 0},
        {"draw without source", CardLocation::DrawPile, [](Card& c, Card*) { c.DrawCard(nullptr, false); },
         CardLocation::Hand, ZoneMoveCase::End, "GameEventPlayerDrawsCard", -2},
        {"discard", CardLocation::Hand, [](Card& c, Card* s) { c.DiscardCard(s); }, CardLocation::DiscardPile,
         ZoneMoveCase::End, "GameEventCardDiscarded", 0},
        {"discard without source", CardLocation::Hand, [](Card& c, Card*) { c.DiscardCard(nullptr); },
         CardLocation::DiscardPile, ZoneMoveCase::End, "GameEventCardDiscarded", -1},
        {"remove", CardLocation::Hand, [](Card& c, Card* s) { c.RemoveFromGame(s); }, CardLocation::RemovedFromGame,
         ZoneMoveCase::Unchanged, "GameEventCardRemoved", 0},
        {"change location to the front", CardLocation::Hand,
         [](Card& c, Card* s) { c.ChangeLocation(s, CardLocation::DrawPile, false); }, CardLocation::DrawPile,
         ZoneMoveCase::Front, "GameEventCardChangedLocation", 0},
        {"change location to the end", CardLocation::Hand,
         [](Card& c, Card* s) { c.ChangeLocation(s, CardLocation::DrawPile, true); }, CardLocation::DrawPile,
         ZoneMoveCase::End, "GameEventCardChangedLocation", 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        TestBattle t;
        auto source = t.InPile(t.p0, CardLocation::Board);
        auto card = t.InPile(t.p0, tc.from);
        // A third card behind the tested one keeps the three places apart: with source at 0, card
        // at 1 and this one at 2, Front means 0, Unchanged 1 and End 2. Without it, End and
        // Unchanged would both be 1.
        t.InPile(t.p0, CardLocation::DrawPile);
        const int before = IndexIn(*t.p0, *card);
        // Marks the end of the setup events, so the comparison below sees just what the move
        // itself raises.
        const size_t log = t.LogSize();
        tc.move(*card, source.get());
        EXPECT_EQ(card->cardLocation, tc.to);
        const int after = IndexIn(*t.p0, *card);
        const int expectedPlace = tc.place == ZoneMoveCase::End     ? static_cast<int>(t.p0->cards.size()) - 1
                                  : tc.place == ZoneMoveCase::Front ? 0
                                                                    : before;
        EXPECT_EQ(after, expectedPlace);
        // Exactly one event may be raised. The assertion also stops the test before back() is
        // called on a log that gained nothing.
        ASSERT_EQ(t.EventNames(log), std::vector<std::string>{tc.event});
        // The 0 in the table is not a save id, it merely selects the source's real one. A draw
        // without a source reports the drawn card as its own source, whereas a discard without one
        // reports -1.
        const int expectedSource =
            tc.expectedSource == -2 ? card->saveID : (tc.expectedSource == -1 ? -1 : source->saveID);
        const auto& e = t.battle->gameEvents.back();
        // The rows raise different event classes, so the fields are read by name from the JSON
        // instead of casting to each class.
        json::Json j = e->ToJson();
        EXPECT_EQ(j["sourceCardSaveID"], expectedSource);
        EXPECT_EQ(j["cardSaveID"], card->saveID);
        // Not each event class has to carry locations; where a field is present it must match the
        // row.
        if (j.contains("oldLocation")) {
            EXPECT_EQ(j["oldLocation"], static_cast<int>(tc.from));
        }
        if (j.contains("newLocation")) {
            EXPECT_EQ(j["newLocation"], static_cast<int>(tc.to));
        }
    }
}

// Discarding a creature has side effects that must come in a fixed order: the die leaves, the
// temporary effect is removed, and the discard event is raised last.
TEST(ZoneMoves, DiscardingACreatureWithADieSendsTheDieToTheFrontAndResetsTheCreature) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto unit = t.MakeUnit(t.p0, 1, 0, 2, 3);
    auto die = t.p0->GetDice()[1];
    die->AugmentUnit(unit.get());
    unit->missingHP = 2;
    unit->tapped = true;
    auto temporary = unit->ApplyEffect(std::make_shared<Assassin>(), nullptr, 1);
    auto printed = std::make_shared<Deadly>();
    // Set before the effect is applied. This flag is what lets the effect survive the discard,
    // while the Assassin effect applied above without it is removed.
    printed->isPermanent = true;
    unit->ApplyEffect(printed, nullptr, 1);
    const size_t log = t.LogSize();

    unit->DiscardCard(nullptr);

    EXPECT_EQ(t.EventNames(log), (std::vector<std::string>{"GameEventCardChangedLocation", "GameEventCardRemoved",
                                                            "GameEventCardDiscarded"}));
    EXPECT_EQ(IndexIn(*t.p0, *die), 0);
    EXPECT_EQ(die->cardLocation, CardLocation::Limbo);
    // Save id 0 means the die is attached to no unit.
    EXPECT_EQ(die->augmentedUnitSaveID, 0);
    EXPECT_EQ(unit->missingHP, 0);
    EXPECT_FALSE(unit->tapped);
    EXPECT_TRUE(std::static_pointer_cast<Effect>(temporary)->isRemoved);
    EXPECT_FALSE(printed->isRemoved);
    EXPECT_EQ(IndexIn(*t.p0, *unit), static_cast<int>(t.p0->cards.size()) - 1);
    EXPECT_EQ(unit->cardLocation, CardLocation::DiscardPile);
}

// Counterpart of the discard test: removal from the game leaves the damage and the list index
// alone, yet still detaches the die in the same way.
TEST(ZoneMoves, RemovingACreatureKeepsItsDamageAndPlaceButSendsItsDieAway) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto unit = t.MakeUnit(t.p0, 0, 0, 2, 3);
    t.InPile(t.p0);
    auto die = t.p0->GetDice()[2];
    die->AugmentUnit(unit.get());
    unit->missingHP = 1;
    // The die was added before the unit, so sending it to index 0 shifts just the cards that stood
    // ahead of it and the unit's index holds. A die listed behind the unit would push it up by
    // one.
    const int place = IndexIn(*t.p0, *unit);
    unit->RemoveFromGame(nullptr);
    EXPECT_EQ(unit->missingHP, 1);
    EXPECT_EQ(IndexIn(*t.p0, *unit), place);
    EXPECT_EQ(IndexIn(*t.p0, *die), 0);
    EXPECT_EQ(die->cardLocation, CardLocation::Limbo);
}

// The new card is inserted at the old one's index, not swapped in: with first at 0 and old at 1,
// fresh lands on 1 and old slides to 2. The old card stays in the list, marked as removed from the
// game.
TEST(ZoneMoves, TransformTakesThePlaceOfTheOldCard) {
    TestBattle t;
    auto first = t.InPile(t.p0, CardLocation::Board);
    auto old = t.InPile(t.p0, CardLocation::Board);
    t.InPile(t.p0);
    auto fresh = std::make_shared<TestUnit>();
    auto result = old->TransformIntoCard(fresh, first.get());
    EXPECT_EQ(result, fresh);
    EXPECT_EQ(IndexIn(*t.p0, *fresh), 1);
    EXPECT_EQ(IndexIn(*t.p0, *old), 2);
    EXPECT_EQ(fresh->cardLocation, CardLocation::Board);
    EXPECT_EQ(old->cardLocation, CardLocation::RemovedFromGame);
    // The new card gets its id on entering the battle, so it is higher than that of a card created
    // earlier.
    EXPECT_GT(fresh->saveID, old->saveID);
}

// ---- effects --------------------------------------------------------------------------------

TEST(ApplyEffect, MergesOnlyIntoAnAttachedEffectOfExactlyItsClass) {
    struct Case {
        const char* name;
        int existingCharges;
        int maxCharges;
        int added;
        int expectedCharges;
    };
    // Existing and added charges are summed, then clamped to the range from 0 to maxCharges: 3 - 5
    // gives 0, and 1 + 10 gives 4 under a maximum of 4. The last two rows have sums that do not
    // fit in 32 bits, so the sum needs a wider type or a check before adding.
    const Case cases[] = {
        {"adds charges", 3, 2147483647, 2, 5},
        {"clamps at zero and stays attached", 3, 2147483647, -5, 0},
        {"clamps at maxCharges", 1, 4, 10, 4},
        {"no overflow at the 32-bit limit", 2147483600, 2147483647, 2147483647, 2147483647},
        {"no underflow at the 32-bit limit", -2147483600, 2147483647, -2147483647, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBattle t;
        auto unit = t.MakeUnit(t.p0, 0, 0);
        auto source = t.MakeUnit(t.p0, 0, 1);
        auto first = std::make_shared<Assassin>();
        first->maxCharges = c.maxCharges;
        // The first application attaches the object with its charges as given, which is how the
        // last row can start from a negative count.
        unit->ApplyEffect(first, nullptr, c.existingCharges);
        const size_t cards = t.p0->cards.size();
        const size_t log = t.LogSize();
        auto second = std::make_shared<Assassin>();
        auto result = unit->ApplyEffect(second, source.get(), c.added);
        EXPECT_EQ(result, first);
        EXPECT_EQ(first->charges, c.expectedCharges);
        EXPECT_FALSE(first->isRemoved);
        // On a merge the passed object is dropped: it gets no save id and does not join the
        // owner's list. Callers must go on with the returned pointer, not the one they passed in.
        EXPECT_EQ(second->saveID, 0);
        EXPECT_EQ(t.p0->cards.size(), cards);
        auto e = t.Last<GameEventEffectApplied>();
        ASSERT_EQ(t.LogSize(), log + 1);
        EXPECT_EQ(e->effectSaveID, first->saveID);
        EXPECT_EQ(e->sourceCardSaveID, source->saveID);
        // The event carries the requested amount, not the change that remained after clamping: the
        // third row reports 10 although the charges rise by 3.
        EXPECT_EQ(e->charges, c.added);
        EXPECT_FALSE(e->existingEffect);
    }
}

TEST(ApplyEffect, AttachesANewEffectWhenNoneOfItsExactClassCounts) {
    TestBattle t;
    auto unit = t.MakeUnit(t.p0, 0, 0);
    auto assassin = unit->ApplyEffect(std::make_shared<Assassin>(), nullptr, 1);

    // A different class never merges, however close.
    auto eot = unit->ApplyEffect(std::make_shared<AssassinEOT>(), nullptr, 1);
    EXPECT_NE(eot, assassin);
    // A removed instance is replaced by a new one with a new id; the old one stays listed.
    std::static_pointer_cast<Effect>(assassin)->RemoveThisEffect(nullptr);
    auto again = unit->ApplyEffect(std::make_shared<Assassin>(), nullptr, -3);
    EXPECT_NE(again, assassin);
    EXPECT_GT(again->saveID, eot->saveID);
    EXPECT_EQ(again->charges, -3);  // a new effect takes the charges unchanged
    // Effects that allow several instances always attach.
    auto s1 = unit->ApplyEffect(std::make_shared<StackingEffect>(), nullptr, 1);
    auto s2 = unit->ApplyEffect(std::make_shared<StackingEffect>(), nullptr, 1);
    EXPECT_NE(s1, s2);

    // The raw list holds five entries: the removed Assassin, the AssassinEOT, the second Assassin
    // and two stacking effects. GetRelatedCards leaves out the removed one, hence four.
    EXPECT_EQ(unit->relatedCards.size(), 5u);
    EXPECT_EQ(unit->GetRelatedCards().size(), 4u);
    EXPECT_EQ(again->cardLocation, CardLocation::Attached);
    EXPECT_EQ(again->parentCard, unit.get());
    EXPECT_EQ(t.p0->cards.back(), s2);
    auto e = t.Last<GameEventEffectApplied>();
    EXPECT_TRUE(e->existingEffect);
    EXPECT_EQ(e->effectSaveID, s2->saveID);
}

TEST(Effect, ConsumingChargesRemovesOnlyATemporaryEffect) {
    TestBattle t;
    auto unit = t.MakeUnit(t.p0, 0, 0);
    auto temporary = std::static_pointer_cast<Effect>(unit->ApplyEffect(std::make_shared<Assassin>(), nullptr, 2));
    auto permanent = std::make_shared<Deadly>();
    permanent->isPermanent = true;
    unit->ApplyEffect(permanent, nullptr, 1);
    temporary->ConsumeCharges(1);
    EXPECT_FALSE(temporary->isRemoved);
    // One charge is left after the first call, so asking for five exhausts the effect and removes
    // it. Overspending is allowed; the permanent effect below goes from 1 to 0, not to -2.
    temporary->ConsumeCharges(5);
    EXPECT_TRUE(temporary->isRemoved);
    EXPECT_EQ(temporary->cardLocation, CardLocation::RemovedFromGame);
    permanent->ConsumeCharges(3);
    EXPECT_FALSE(permanent->isRemoved);
    EXPECT_EQ(permanent->charges, 0);
}

// ---- text -----------------------------------------------------------------------------------

TEST(CardText, ReplacesValueTokens) {
    TestUnit unit;
    unit.xValue = 2;
    unit.yValue = 7;
    // Replacement runs from left to right and gives up at the first token it cannot resolve, so an
    // unknown {{Z}} or a stray closing pair leaves later valid tokens untouched.
    const std::pair<const char*, const char*> cases[] = {
        {"Deal {{X}} then {{X}}.", "Deal <color=white>2</color> then <color=white>2</color>."},
        {"{{X}}/{{Y}}", "<color=white>2</color>/<color=white>7</color>"},
        {"{{Z}} stops {{X}}", "{{Z}} stops {{X}}"},
        {"a }} before {{X}}", "a }} before {{X}}"},
        {"}}", "}}"},
        {"{{X", "{{X"},
        {"plain", "plain"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(unit.ReplaceTextWithStats(in), out) << in;
}

TEST(CardText, SpellsColourByPowerAndKnowSpellPower) {
    TestSpell spell;
    // The spell belongs to no player here and its spell power comes out as 0, equal to the initial
    // value, so it is shown in white. Both spellings of the token give the same result.
    spell.xValue = 3;
    EXPECT_EQ(spell.ReplaceTextWithStats("{{SP}} {{X}} {{SpellPower}}"),
              "<color=white>0</color> <color=white>3</color> <color=white>0</color>");
    EXPECT_EQ(spell.ReplaceTextWithStats("{{Q}} {{SP}}"), "{{Q}} {{SP}}");
    spell.initialSpellPower = -2;  // spell power is never below 0, so it is above the initial one
    EXPECT_EQ(spell.ReplaceTextWithStats("{{SP}}"), "<color=green>0</color>");
}

TEST(GameItem, SpriteFilenameFallsBackToTheClassName) {
    TestUnit unit;
    EXPECT_EQ(unit.GetSpriteFilename(), "TestUnit");
    unit.spriteFilename = "Other";
    EXPECT_EQ(unit.GetSpriteFilename(), "Other");
}

TEST(GameItem, SavedFieldsRoundTripInDeclaredOrder) {
    TestUnit unit(4, 5, 3);
    unit.saveID = 9;
    unit.missingHP = 1;
    unit.tapped = true;
    unit.relatedCardSaveIDs = {3, 4};
    // Quotes and a non-ASCII letter make the round trip cover escaping as well as plain values.
    unit.className = "TestUnit \"quoted\" \u00e9";
    const std::string text = unit.SaveToString();
    EXPECT_EQ(text, json::Dump(unit.ToJson()));
    // Compares text positions, since parsing the JSON again would not prove the order in which the
    // fields were written.
    EXPECT_LT(text.find("\"saveID\""), text.find("\"faction\""));
    EXPECT_LT(text.find("\"slotIndex\""), text.find("\"missingHP\""));
    EXPECT_EQ(text.find("player"), std::string::npos);
    TestUnit back;
    ASSERT_TRUE(back.ReadFromString(text));
    EXPECT_EQ(back.SaveToString(), text);

    engine::LogCapture log;
    // Malformed JSON and a value of the wrong type both make reading return false, and each
    // failure logs exactly one line.
    EXPECT_FALSE(back.ReadFromString("{not json"));
    EXPECT_FALSE(back.ReadFromString("{\"saveID\": \"nine\"}"));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(RelatedCards, SaveAsIdsAndRelinkOnlyWhatIsFound) {
    TestBattle t;
    auto unit = t.MakeUnit(t.p0, 0, 0);
    auto effect = unit->ApplyEffect(std::make_shared<Assassin>(), nullptr, 1);
    // Pointers are not saved, so this step copies the ids of the linked cards into the fields that
    // are. It has to run before the links are cleared below, which imitates a freshly loaded card.
    unit->BeforeSerialise();
    effect->BeforeSerialise();
    EXPECT_EQ(unit->relatedCardSaveIDs, std::vector<int32_t>{effect->saveID});
    EXPECT_EQ(effect->parentCardSaveID, unit->saveID);

    unit->relatedCards.clear();
    effect->parentCard = nullptr;
    unit->relatedCardSaveIDs.push_back(999);  // names no card any more
    // Looks up each saved id and skips those that match no card, so 999 leaves neither an error
    // nor a null entry in the list.
    unit->AfterDeSerialise();
    effect->AfterDeSerialise();
    ASSERT_EQ(unit->relatedCards.size(), 1u);
    EXPECT_EQ(unit->relatedCards[0], effect);
    EXPECT_EQ(effect->parentCard, unit.get());
}

}  // namespace
}  // namespace fb::test
