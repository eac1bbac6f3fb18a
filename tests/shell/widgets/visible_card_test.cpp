/*
 * Runs the card, dice and fort widgets inside a real shell app and checks what they display, which
 * card object they resolve to and which messages they publish. The fixture lets the app run past
 * its start, replaces its input with a script and collects the widgets' messages through the
 * message broker. A test then creates a widget under the control's root, renders a card into it
 * and steps frames, since scripted pointer actions and animations only progress while the app
 * runs. Tests of battle cards first put a run into `h.control->runData`, because such cards are
 * found again through the current run and not through a stored pointer.
 */
#include "shell/widgets/visible_card.h"

#include <gtest/gtest.h>

#include "cards/register_cards.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/ui_events.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

// A campaign run in the middle of a battle: the default deck against itself, past the mulligan.
std::shared_ptr<RunData> RunInBattle() {
    RegisterAllCards();
    // The generator is seeded before the run begins, so whatever the setup draws from it comes out
    // the same in every execution.
    engine::RulesRandom().Seed(7);
    auto run = std::make_shared<RunData>();
    run->BeginRun();
    auto room = std::make_shared<RoomBattle>();
    auto enemyDeck = std::make_shared<Deck>();
    enemyDeck->cardIDs = run->decks.front()->cardIDs;
    room->enemyCards = enemyDeck->GetCardsInDeck();
    run->EnterNewRoom(room);
    room->SetupRestOfBattle();
    // An empty mulligan exchanges nothing, and NextTurn then moves the battle on. If there is no
    // battle, or it stands at another step, the run is returned as it is, so callers still check
    // for the cards they need.
    if (run->battle && run->battle->currentStep == GameStep::Mulligan) {
        run->battle->players[0]->PerformMulligan({});
        run->battle->NextTurn();
    }
    return run;
}

// Walks the player's cards in list order, wherever they lie, and returns the first whose dynamic
// type is T or derived from T. The result is null when there is none, so the tests assert it
// before use.
template <class T>
std::shared_ptr<T> FirstOf(Player& p) {
    for (auto& c : p.cards)
        if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    return nullptr;
}

class VisibleCardTest : public ::testing::Test {
protected:
    ShellHarness h;
    engine::ScriptedInput script;
    std::vector<VisibleCardInteraction> seen;
    int inspected = 0;
    int gone = 0;

    void SetUp() override {
        h.RunUntil(4);  // the title is in and the blocker lets the pointer through
        h.app->SetInputSource(&script);
        auto& broker = engine::MessageBroker::Instance();
        broker.Subscribe<VisibleCardInteraction>(this, [this](const VisibleCardInteraction& m) { seen.push_back(m); });
        broker.Subscribe<UIEventInspectCard>(this, [this](const UIEventInspectCard&) { ++inspected; });
    }
    // The script is declared after the harness and therefore destroyed before it. The app has to
    // let go of the pointer here, while the script still exists.
    void TearDown() override { h.app->SetInputSource(nullptr); }

    VisibleCard* NewCard(float scale = 0.5f) {
        VisibleCard* vc = VisibleCard::Create(h.control->Root());
        // EXPECT does not end the test, hence the separate null check before the node is touched.
        // A failed creation is still handed back as null.
        EXPECT_NE(vc, nullptr);
        if (vc) vc->GetNode()->SetLocalScale(scale);
        return vc;
    }
    Vec2 ScreenPoint(Node* n) { return h.app->GetScene().WorldToScreen(n->WorldPosition()); }
    // Advances the app by one sixtieth of a second. A scripted move or click is delivered by the
    // next frame, so the tests step once before they count messages.
    void Frame() { h.app->Frame(1.0 / 60); }
    // Sums the comparisons as 0 or 1. `seen` is not emptied during a test, so the numbers are
    // totals since SetUp: a count that stays at 1 after a further action means that action added
    // none.
    int Count(UIInteractionType t) {
        int n = 0;
        for (auto& m : seen) n += m.interactionType == t;
        return n;
    }
};

TEST_F(VisibleCardTest, ACatalogueCardShowsItsFaceAndIsHeldAsAnObject) {
    auto legend = Card::GetCardByUniqueID("YellowCreature22");
    auto spell = Card::GetCardByUniqueID("RedSpell01");
    ASSERT_TRUE(legend && spell);
    VisibleCard* vc = NewCard();
    vc->RenderCard(legend.get());
    EXPECT_EQ(vc->GetCard(), legend);
    EXPECT_TRUE(vc->HasCard());
    EXPECT_FALSE(vc->backShowing);
    EXPECT_TRUE(vc->FrontShown());
    EXPECT_EQ(vc->nameText->Text(), h.control->GetItemName("YellowCreature22"));
    EXPECT_EQ(vc->manaCost->Text(), std::to_string(legend->GetCost()));
    auto* unit = dynamic_cast<Unit*>(legend.get());
    EXPECT_EQ(vc->textPower->Text(), std::to_string(unit->GetPower()));
    EXPECT_EQ(vc->textHitPoints->Text(), std::to_string(unit->GetHP()));
    EXPECT_TRUE(vc->unitStatsHolder->ActiveSelf());
    EXPECT_EQ(vc->cardFrame->sprite, engine::Resources::TryLoadSprite("Images/UI/CardFrameLegendYellow"));
    EXPECT_EQ(vc->cardImage->sprite, engine::Resources::TryLoadSprite("Images/YellowCreature22"));
    EXPECT_EQ(vc->cardImage->GetNode()->LocalScale().x, 1);  // no owner: not mirrored

    // A spell: no stats, the cost alone, keywords coloured in the rules text.
    vc->RenderCard(spell.get());
    EXPECT_EQ(vc->GetCard(), spell);
    // The widget showed a creature just before, so this also checks that reusing it switches the
    // stats off again.
    EXPECT_FALSE(vc->unitStatsHolder->ActiveSelf());
    EXPECT_EQ(vc->manaCost->Text(), std::to_string(spell->GetCost()));
    EXPECT_EQ(vc->cardFrame->sprite, engine::Resources::TryLoadSprite("Images/UI/CardFrameRed"));
    EXPECT_NE(vc->descriptionText->Text().find("<color=" + h.control->KeywordColorHex() + ">Die</color>"), std::string::npos)
        << vc->descriptionText->Text();
}

TEST_F(VisibleCardTest, ABattleCardIsLookedUpBySaveIdAcrossASaveAndReload) {
    h.control->runData = RunInBattle();
    Battle& battle = *h.control->runData->battle;
    auto mine = FirstOf<Unit>(*battle.players[0]);
    auto theirs = FirstOf<Unit>(*battle.players[1]);
    // The lookup goes by save id, so an id above 0 is a precondition for everything that follows.
    ASSERT_TRUE(mine && theirs && mine->saveID > 0);
    VisibleCard* vc = NewCard();
    vc->RenderCard(mine.get());
    // For a card in battle the widget keeps the id alone. Holding the object would tie it to the
    // old run after a reload.
    EXPECT_EQ(vc->_card, nullptr);
    EXPECT_EQ(vc->_saveID, mine->saveID);
    EXPECT_EQ(vc->GetCard(), mine);
    EXPECT_EQ(vc->cardImage->GetNode()->LocalScale().x, 1);
    VisibleCard* enemy = NewCard();
    enemy->RenderCard(theirs.get());
    EXPECT_EQ(enemy->cardImage->GetNode()->LocalScale().x, -1);  // the opponent's faces the other way

    // Saved and read back: new card objects, the same widget finds the new one.
    RunData& old = *h.control->runData;
    old.SaveRun();
    auto reloaded = std::make_shared<RunData>();
    ASSERT_TRUE(reloaded->ReadJson(old.WriteJson()).ok);
    ASSERT_TRUE(reloaded->LoadRun());
    // This drops the control's hold on the old run, so `battle` and `old` must not be used from
    // here on. `mine` is a shared pointer of its own and can still be compared.
    h.control->runData = reloaded;
    auto found = vc->GetCard();
    ASSERT_TRUE(found);
    // Compares object identity: the card must be a different object with the same save id and the
    // same unique id.
    EXPECT_NE(found, mine);
    EXPECT_EQ(found->saveID, mine->saveID);
    EXPECT_EQ(found->GetUniqueID(), mine->GetUniqueID());

    // Without a battle the widget has no card.
    reloaded->battle.reset();
    EXPECT_FALSE(vc->HasCard());
    EXPECT_EQ(vc->GetCard(), nullptr);

    // A card outside a run is held first, though the widget keeps the id it had.
    auto loose = Card::GetCardByUniqueID("RedCreature01");
    vc->RenderCard(loose.get());
    EXPECT_EQ(vc->_saveID, mine->saveID);
    EXPECT_EQ(vc->GetCard(), loose);
}

TEST_F(VisibleCardTest, StatsAreColouredAgainstTheirBase) {
    VisibleCard* vc = NewCard();
    struct Case {
        int value, base;
        engine::Color colour;
    } cases[] = {{2, 2, engine::Color::White()},
                 {3, 2, VisibleCard::positiveNumberColor},
                 {1, 2, VisibleCard::negativeNumberColor}};
    for (const Case& c : cases) {
        // The arguments come in pairs of value and base: power, hit points, cost. 3 against 2
        // gives the positive colour, 1 against 2 the negative one and 2 against 2 white, while a
        // cost of 4 against 1 stays white.
        vc->UpdateStats(c.value, c.base, c.value, c.base, 4, 1);
        EXPECT_EQ(vc->textPower->color, c.colour) << c.value << " against " << c.base;
        EXPECT_EQ(vc->textHitPoints->color, c.colour) << c.value << " against " << c.base;
        EXPECT_EQ(vc->textPower->Text(), std::to_string(c.value));
    }
    EXPECT_EQ(vc->manaCost->Text(), "4");  // the cost is never coloured and the initial cost not shown
    EXPECT_EQ(vc->manaCost->color, engine::Color::White());
}

TEST_F(VisibleCardTest, DiceClampTheirNumberAndFortsShowTheirsAsItIs) {
    h.control->runData = RunInBattle();
    Battle& battle = *h.control->runData->battle;
    auto dice = FirstOf<Dice>(*battle.players[0]);
    auto fort = FirstOf<Fort>(*battle.players[0]);
    ASSERT_TRUE(dice && fort);
    VisibleDice* vd = VisibleDice::Create(h.control->Root());
    VisibleFort* vf = VisibleFort::Create(h.control->Root());
    ASSERT_TRUE(vd && vf);
    vd->RenderDice(dice.get());
    EXPECT_EQ(vd->hpText->Text(), std::to_string(dice->currentNumber));
    EXPECT_EQ(vd->GetCard(), dice);
    vd->ChangeNumber(-2);
    EXPECT_EQ(vd->hpText->Text(), "0");
    // Only the text is clamped; the field keeps the -2 it was given.
    EXPECT_EQ(vd->currentNumber, -2);
    // The 9s are decoys: only the third argument, the hit points, may reach the die's text.
    vd->UpdateStats(9, 9, 5, 9, 9, 9);
    EXPECT_EQ(vd->hpText->Text(), "5");

    vf->RenderFort(fort.get());
    EXPECT_EQ(vf->hpText->Text(), std::to_string(fort->GetHP()));
    auto standing = vf->cardFrame->sprite;
    // -1 of 2 hit points is shown unclamped, unlike on a die, and swaps the picture. Going back to
    // 2 below must restore the first picture, so the choice is made on each update.
    vf->UpdateStats(0, 0, -1, 2, 0, 0);
    EXPECT_EQ(vf->hpText->Text(), "-1");
    EXPECT_NE(vf->cardFrame->sprite, standing);  // rubble
    vf->UpdateStats(0, 0, 2, 2, 0, 0);
    EXPECT_EQ(vf->cardFrame->sprite, standing);
}

TEST_F(VisibleCardTest, PointerActionsArePublishedForTheWidget) {
    auto card = Card::GetCardByUniqueID("RedCreature01");
    VisibleCard* vc = NewCard();
    vc->RenderCard(card.get());
    Vec2 p = ScreenPoint(vc->GetNode());
    // The pointer starts 400 away from the card, so the next move crosses its edge and yields
    // exactly one enter.
    script.MouseMove(p + Vec2{0, -400});
    Frame();
    script.MouseMove(p);
    Frame();
    EXPECT_EQ(Count(UIInteractionType::PointerEnter), 1);
    script.Click(p);
    Frame();
    EXPECT_EQ(Count(UIInteractionType::PointerDown), 1);
    EXPECT_EQ(Count(UIInteractionType::PointerUp), 1);
    EXPECT_EQ(Count(UIInteractionType::PointerClick), 1);
    for (auto& m : seen) EXPECT_EQ(m.vc, vc);
    script.Click(p, engine::MouseButton::Secondary);
    Frame();
    EXPECT_EQ(inspected, 1);
    EXPECT_EQ(Count(UIInteractionType::PointerClick), 1);  // the secondary button is no primary click

    // The back showing: a secondary click asks for nothing.
    vc->RenderBackOfCard(card.get());
    EXPECT_TRUE(vc->backShowing);
    script.Click(p, engine::MouseButton::Secondary);
    Frame();
    EXPECT_EQ(inspected, 1);
    script.MouseMove(p + Vec2{0, -400});
    Frame();
    EXPECT_EQ(Count(UIInteractionType::PointerExit), 1);
}

TEST_F(VisibleCardTest, AnotherPointerThanTheHeldOneOnlyGetsItsRelease) {
    VisibleCard* vc = NewCard();
    vc->RenderCard(Card::GetCardByUniqueID("RedCreature01").get());
    // With this hook every pointer counts as another than the held one. Enter, exit and down are
    // then suppressed, while up and click still get through.
    VisibleCard::isFromHeldPointer = [](const engine::PointerEvent&) { return false; };
    Vec2 p = ScreenPoint(vc->GetNode());
    script.MouseMove(p);
    Frame();
    script.Click(p);
    Frame();
    script.MouseMove(p + Vec2{0, -400});
    Frame();
    // The hook is static and shared by all card widgets; left set, it would change the tests that
    // run after this one.
    VisibleCard::isFromHeldPointer = nullptr;
    EXPECT_EQ(Count(UIInteractionType::PointerEnter), 0);
    EXPECT_EQ(Count(UIInteractionType::PointerExit), 0);
    EXPECT_EQ(Count(UIInteractionType::PointerDown), 0);
    EXPECT_EQ(Count(UIInteractionType::PointerUp), 1);
    EXPECT_EQ(Count(UIInteractionType::PointerClick), 1);
}

TEST_F(VisibleCardTest, RestPoseTapAndDestruction) {
    VisibleCard* vc = NewCard();
    vc->originalLocalPos = {100, 50, 0};
    vc->originalScale = {0.16f, 0.16f, 0.16f};
    // Tapping comes before the reset because the rest pose depends on it: a tapped card rests at
    // -10 degrees, an untapped one at 0.
    vc->Tap(0.15f);
    EXPECT_TRUE(vc->tappedIndicator->ActiveSelf());
    // A duration of 0 must apply the pose at once, as no frame runs before the checks.
    vc->ResetToOriginalPosition(0);
    Node* n = vc->GetNode();
    EXPECT_EQ(n->LocalPosition(), (Vec3{100, 50, 0}));
    EXPECT_FLOAT_EQ(n->LocalEulerAngles().z, -10);
    EXPECT_FLOAT_EQ(n->LocalScale().x, 0.16f);
    vc->UnTap(0.15f);
    // 0.3 is twice the length of the untap animation, which leaves it time to finish.
    h.RunUntil(h.app->Time() + 0.3);
    EXPECT_NEAR(n->LocalEulerAngles().z, 0, 1e-3);
    EXPECT_FALSE(vc->tappedIndicator->ActiveSelf());

    // The board's fixed scale when the board does not give its own.
    vc->RenderCard(Card::GetCardByUniqueID("RedCreature01").get());
    // The target is given in world space, so the local point (-300, 0, 0) is converted through the
    // parent first and must come back as the local position.
    vc->ResetToWorldPosition(n->Parent()->TransformPoint({-300, 0, 0}), 0);
    EXPECT_NEAR(n->LocalPosition().x, -300, 1e-2);
    EXPECT_FLOAT_EQ(n->LocalScale().x, 0.16f);

    engine::MessageBroker::Instance().Subscribe<UIEventVisibleCardDestroyed>(this, [this, vc](const UIEventVisibleCardDestroyed& m) {
        if (m.vc == vc) ++gone;
    });
    // The reference is taken while the node lives and can be asked later whether it still does.
    // `n` and `vc` must not be dereferenced once the animation has ended.
    engine::NodeRef ref = n->Ref();
    vc->PerformDestroyedAnim();
    // Raycasts are off immediately, so a card that is still fading takes no pointer.
    EXPECT_FALSE(vc->canvasGroup->blocksRaycasts);
    h.RunUntil(h.app->Time() + 0.4);
    EXPECT_GE(gone, 1);
    EXPECT_FALSE(ref.Get());
}

TEST_F(VisibleCardTest, TheDragTiltLeansAndSettles) {
    VisibleCard* vc = NewCard();
    Node* n = vc->GetNode();
    vc->tiltCard = true;
    Frame();
    n->SetWorldPosition(n->WorldPosition() + Vec3{0.5f, 0, 0});
    Frame();
    EXPECT_LT(n->WorldEulerAngles().z, -1);  // moving right leans it clockwise
    // 120 frames are two seconds without movement, in which the lean has to die away.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(n->WorldEulerAngles().z, 0, 0.05);
}

}  // namespace
}  // namespace fb
