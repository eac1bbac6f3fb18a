/*
 * Adds the battle classes to the class registry through one function, which runs the card
 * registration first and then names each type by hand. Rooms and cards are two separate tables,
 * and the type's own kind decides which one it goes into. Nothing here searches for classes, so a
 * new battle or test card needs its own line.
 */
#include "battles/register_battles.h"

#include "battles/campaign_battles.h"
#include "battles/draft_battles.h"
#include "battles/debug_battles.h"
#include "cards/register_cards.h"
#include "game/registry.h"

namespace fb {

void RegisterAllBattles() {
    RegisterAllCards();

    auto& rooms = Registry::Rooms();
    // PvEBattle is itself a RoomBattle and the four AIBattle strategies derive from it, so they
    // are added as rooms beside the battles they can drive.
    rooms.Add<PvEBattle>();
    rooms.Add<AIBattleStandard>();
    rooms.Add<AIBattleAggro>();
    rooms.Add<AIBattleCaster>();
    rooms.Add<AIBattleControl>();
    rooms.Add<TestAIBattle>();
    rooms.Add<TestBattle>();
    rooms.Add<TestYellowBattle>();
    rooms.Add<TestDeckBuilderBattle>();
    rooms.Add<DraftBattle>();
    rooms.Add<DraftBattle0>();
    rooms.Add<DraftBattle1>();
    rooms.Add<DraftBattle2>();
    // The numbered battles are written out one by one; one left out here would still compile, but
    // this function would not add it.
    rooms.Add<Battle01>();
    rooms.Add<Battle02>();
    rooms.Add<Battle03>();
    rooms.Add<Battle04>();
    rooms.Add<Battle05>();
    rooms.Add<Battle06>();
    rooms.Add<Battle07>();
    rooms.Add<Battle08>();
    rooms.Add<Battle09>();
    rooms.Add<Battle10>();
    rooms.Add<Battle11>();
    rooms.Add<Battle12>();
    rooms.Add<Battle13>();
    rooms.Add<Battle14>();
    rooms.Add<Battle15>();
    rooms.Add<Battle16>();
    rooms.Add<Battle17>();
    rooms.Add<Battle18>();
    rooms.Add<Battle19>();
    rooms.Add<Battle20>();
    rooms.Add<Battle21>();
    rooms.Add<Battle22>();
    rooms.Add<Battle23>();
    rooms.Add<Battle24>();
    rooms.Add<Battle25>();
    rooms.Add<Battle26>();
    rooms.Add<Battle27>();
    rooms.Add<Battle28>();
    rooms.Add<Battle29>();
    rooms.Add<Battle30>();
    rooms.Add<Battle31>();
    rooms.Add<Battle32>();
    rooms.Add<Battle33>();
    rooms.Add<Battle34>();
    rooms.Add<Battle35>();
    rooms.Add<Battle36>();
    rooms.Add<Battle37>();
    rooms.Add<Battle38>();
    rooms.Add<Battle39>();
    rooms.Add<Battle40>();
    rooms.Add<Battle41>();
    rooms.Add<Battle42>();
    rooms.Add<Battle43>();
    rooms.Add<Battle44>();
    rooms.Add<Battle45>();
    rooms.Add<Battle46>();
    rooms.Add<Battle47>();
    rooms.Add<Battle48>();
    rooms.Add<Battle49>();
    rooms.Add<Battle50>();

    auto& cards = Registry::Cards();
    RegisterTutorialBattles();
    // A tutorial script is added as a card, unlike its battle: Battle05 goes into the rooms above,
    // Battle05Tutorial into the cards.
    cards.Add<Battle05Tutorial>();
    cards.Add<TestUnitYellow>();
    cards.Add<TestUnitRed>();
    cards.Add<TestUnitGreen>();
    cards.Add<TestSpellYellow>();
    cards.Add<TestSpellTrapYellow>();
}

}  // namespace fb
