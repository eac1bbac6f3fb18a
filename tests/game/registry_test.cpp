/*
 * Checks that class names given as strings become objects of the right kind through the card,
 * event and room factories. An unknown or empty name, or the name of another kind of class, gives
 * a null pointer rather than an object of the wrong kind.
 */
#include <gtest/gtest.h>

#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/registry.h"
#include "game/room.h"

namespace fb {
namespace {

TEST(Registry, MakesFortDiceAndEveryEventFromItsClassName) {
    auto fort = Card::GetCardByUniqueID("Fort");
    ASSERT_TRUE(fort);
    EXPECT_EQ(fort->GetClassName(), "Fort");
    EXPECT_TRUE(dynamic_cast<Fort*>(fort.get()));
    auto dice = Card::GetCardByUniqueID("Dice");
    ASSERT_TRUE(dynamic_cast<Dice*>(dice.get()));

    const auto names = Registry::Events().Names();
    EXPECT_EQ(names.size(), 66u);
    for (const auto& name : names) {
        auto e = GameEvent::Create(name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->GetClassName(), name);
    }
}

TEST(Registry, UnknownOrWrongKindNamesGiveNothing) {
    // The lowercase "fort" is in the list because names match by exact case: "Fort" makes a card
    // above.
    for (const char* name : {"", "NoSuchCard", "RoomBattle", "GameEventUnitSummoned", "fort"})
        EXPECT_EQ(Card::GetCardByUniqueID(name), nullptr) << name;
    EXPECT_EQ(GameEvent::Create("Fort"), nullptr);
    EXPECT_EQ(Room::Create("Fort"), nullptr);
}

}  // namespace
}  // namespace fb
