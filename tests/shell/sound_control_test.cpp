/*
 * Feeds game events one at a time to the sound control and checks the single clip each one plays,
 * or that it stays silent. Some sounds depend on who owns a card or on its kind, so the fixture
 * builds a small run in which save ids lead to real cards. The bank gets one clip per known sound,
 * named after it, and the fake audio records what was played.
 */
#include "shell/sound_control.h"

#include <gtest/gtest.h>

#include "game/battle.h"
#include "game/dice.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/sound.h"
#include "support/fake_audio.h"

namespace fb {
namespace {

// A run with a battle: player 0 owns a creature (save id 1) and a die (2), player 1 a creature (3).
struct BattleSounds : ::testing::Test {
    BattleSounds() {
        run.battle = std::make_shared<Battle>();
        // Battle, players, cards and events all point back to this one run. It is a member of the
        // fixture, so its address holds for the whole test.
        run.battle->runData = &run;
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_shared<Player>();
            p->playerIndex = i;
            p->runData = &run;
            run.battle->players.push_back(p);
        }
        Give(0, std::make_shared<Unit>(), 1);
        Give(0, std::make_shared<Dice>(), 2);
        Give(1, std::make_shared<Unit>(), 3);
    }
    // Save ids must differ across both players, because an event names a card by its id alone.
    void Give(int playerIndex, CardPtr card, int saveID) {
        card->saveID = saveID;
        card->player = run.battle->players[static_cast<size_t>(playerIndex)].get();
        card->runData = &run;
        run.battle->players[static_cast<size_t>(playerIndex)]->cards.push_back(card);
    }
    template <class E>
    std::shared_ptr<E> Event() {
        auto e = std::make_shared<E>();
        // The control is never handed the run, so the event has to bring it along for the card
        // lookup.
        e->runData = &run;
        return e;
    }
    RunData run;
};

TEST_F(BattleSounds, EventTable) {
    // The owner of the source card decides the sound: id 1 belongs to player 0 and gives Damage,
    // id 3 belongs to player 1 and gives DamageByEnemy. Id 99 finds no card and counts as the
    // enemy's.
    auto damageBy = [&](int source) {
        auto e = Event<GameEventUnitTookDamage>();
        e->sourceCardSaveID = source;
        return e;
    };
    // Id 2 is a die and plays nothing, while id 42 finds no card and still gets the ordinary
    // PlayCard sound.
    auto played = [&](int card) {
        auto e = Event<GameEventBeforeCardPlayed>();
        e->cardSaveID = card;
        return e;
    };
    struct Case {
        const char* what;
        std::shared_ptr<GameEvent> event;
        const char* sound;  // null: no sound
    };
    const Case cases[] = {
        {"die hit", Event<GameEventDiceTookDamage>(), "Block"},
        {"fort hit", Event<GameEventFortTookDamage>(), "FortDamage"},
        {"unit healed", Event<GameEventUnitHealed>(), "Heal"},
        {"fort healed", Event<GameEventFortHealed>(), "Heal"},
        {"hurt by player 0", damageBy(1), "Damage"},
        {"hurt by player 1", damageBy(3), "DamageByEnemy"},
        {"hurt by a card gone from the battle", damageBy(99), "DamageByEnemy"},
        {"unit destroyed", Event<GameEventUnitDestroyed>(), "Damage"},
        {"fort destroyed", Event<GameEventFortDestroyed>(), "Damage"},
        {"shield destroyed", Event<GameEventShieldDestroyed>(), "Damage"},
        {"draw", Event<GameEventPlayerDrawsCard>(), "DrawCard"},
        {"discard", Event<GameEventCardDiscarded>(), "DiscardCard"},
        {"card played", played(1), "PlayCard"},
        {"unknown card played", played(42), "PlayCard"},
        {"die played", played(2), nullptr},
        {"summon", Event<GameEventUnitSummoned>(), "Summon"},
        {"die moved", Event<GameEventDiceChangeLocation>(), "DiceRoll"},
        {"die number", Event<GameEventDiceChangedNumber>(), "DiceChangeNumber"},
        {"fight", Event<GameEventBeforeUnitsFightAnimation>(), "Attack"},
        {"attack fort", Event<GameEventBeforeUnitAttacksFort>(), "Attack"},
        {"attack shield", Event<GameEventBeforeUnitAttacksShield>(), "Attack"},
        {"game started", Event<GameEventGameStarted>(), "StartGame"},
        {"turn ended", Event<GameEventTurnEnded>(), nullptr},
        {"no event", nullptr, nullptr},
    };
    // The fake keeps a source busy after a play, so there are far more sources than rows and no
    // sound is dropped for want of one.
    FakeAudio audio(1000);
    SoundBank bank;
    bank.audioSources = &audio;
    std::vector<SoundBite> bites;
    // The clip's name is built from bank and sound, for example Battle/Heal. A sound that is not
    // in the game's list gets no entry here, so its row would fail as silent.
    for (const auto& [b, n] : GameSoundNames()) bites.push_back({b, n, {{b + "/" + n, 1.0f}}});
    bank.SetSoundBites(bites);
    SoundControl control;
    control.SetBank(&bank);
    for (const auto& c : cases) {
        // Clearing before each event keeps the rows independent, so their order in the table does
        // not matter.
        audio.effects.clear();
        control.ProcessGameEvent(c.event);
        if (!c.sound) {
            EXPECT_TRUE(audio.effects.empty()) << c.what;
            continue;
        }
        // Exactly one effect is asserted before the first is read, which also catches an event
        // that sounds twice.
        ASSERT_EQ(audio.effects.size(), 1u) << c.what;
        EXPECT_EQ(audio.effects[0].clip, std::string("Battle/") + c.sound) << c.what;
    }
}

}  // namespace
}  // namespace fb
