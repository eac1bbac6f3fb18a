// The human's card play and the end-turn control on the real battle screen, driven only by
// pointer and keys at the screen points of the widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle_screen/arrow_control.h"
#include "battle_screen/battle_hud.h"
#include "battle_screen/board_control.h"
#include "battle_screen/hand_control.h"
#include "engine/core/broker.h"
#include "engine/sdl/scene.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/dice.h"
#include "game/room_battle.h"
#include "game/spell.h"
#include "game/unit.h"
#include "shell/ui_events.h"
#include "shell/widgets/deck_widgets.h"
#include "shell/widgets/visible_card.h"
#include "support/battle_harness.h"
#include "support/rules_battle.h"

namespace fb {
namespace {

using engine::Vec2;
using engine::Vec3;

// A plain creature, and one whose warcry needs an enemy creature as its target.
class PlayCreature : public Unit {
    FB_CLASS(PlayCreature)
public:
    PlayCreature() {
        initialPower = 1;
        initialHP = 3;
        // The release cases measure their mana against this cost: 5 pays for the creature and 0
        // does not.
        initialCost = 2;
    }
};

class PlayWarcryCreature : public Unit, public IWarcry {
    FB_CLASS(PlayWarcryCreature)
public:
    // Raised once per performed warcry, so a test can tell one warcry from none and from a
    // repeated one.
    int warcries = 0;
    PlayWarcryCreature() {
        initialPower = 1;
        initialHP = 1;
        initialCost = 1;
    }
    bool RequiresWarcryTarget() override { return true; }
    // Lists the creatures on the board whose owner is not this card's player, with one target for
    // each. A target names its creature by save ID and repeats its lane, slot and player index.
    // With no opposing creature on the board the list is empty. The flag passed in has no
    // influence.
    TargetList GetValidWarcryTargets(bool) override {
        TargetList out;
        for (const auto& u : GetBattle()->GetAllBoardUnits())
            if (u->player != player) {
                auto t = std::make_shared<Target>();
                t->defenderSaveID = u->saveID;
                t->cardLocation = CardLocation::Board;
                t->laneIndex = u->laneIndex;
                t->slotIndex = u->slotIndex;
                t->playerIndex = u->player->playerIndex;
                out.push_back(t);
            }
        return out;
    }
    void PerformWarcry(const TargetPtr&) override { ++warcries; }
};

// The opponent's dice sitting on creatures, as targets of a warcry and of a spell.
TargetList EnemyDiceOnCreatures(Card& self) {
    TargetList out;
    for (const auto& d : self.GetBattle()->GetAllDice())
        if (d->player != self.player && d->cardLocation == CardLocation::Augments) {
            auto t = std::make_shared<Target>();
            t->defenderSaveID = d->saveID;
            t->cardLocation = d->cardLocation;
            t->laneIndex = d->laneIndex;
            t->playerIndex = d->player->playerIndex;
            out.push_back(t);
        }
    return out;
}

// Inherits the need for a target and the counter from its base. Only the list of valid targets
// differs, so a creature is no longer offered and the die on it is.
class PlayDieWarcryCreature : public PlayWarcryCreature {
    FB_CLASS(PlayDieWarcryCreature)
public:
    TargetList GetValidWarcryTargets(bool) override { return EnemyDiceOnCreatures(*this); }
};

class PlayDieSpell : public Spell {
    FB_CLASS(PlayDieSpell)
public:
    int casts = 0;
    // Aimed at the opponent's dice on creatures, or (creatures) at the creatures themselves.
    bool creatures = false;
    PlayDieSpell() { initialCost = 1; }
    // The `creatures` flag selects between two disjoint lists. With it set, the opponent's own
    // target list is filtered down to entries whose defender resolves to a unit, so dice, and
    // entries that resolve to no card, drop out.
    TargetList GetOverridableTargets(bool) override {
        if (!creatures) return EnemyDiceOnCreatures(*this);
        TargetList out;
        for (const TargetPtr& t : player->GetOpponent()->GetAllTargets())
            if (CardPtr c = t->GetDefenderCard(runData); c && c->Kinds().unit) out.push_back(t);
        return out;
    }
    void PerformCastSpell(const TargetPtr&) override { ++casts; }
};

struct HandScreen {
    // The battle is set up through the rules before the screen exists, then loaded onto it.
    screentest::RulesBattle b = screentest::MakeRulesBattle();
    BattleHarness h{false, 1280, 720};
    std::vector<std::string> prompts;

    // Hands the prepared run to the controller before publishing, because the message itself
    // carries no run. The second of frames that follows lets the screen build its widgets, so look
    // up visible cards and screen points only after this call.
    void Load() {
        h.mc().runData = b.run;
        engine::MessageBroker::Instance().Publish(UIEventLoadBattle{});
        h.Run(1.0);
    }
    HandControl& hand() { return *static_cast<HandControl*>(h.visuals().handControl); }
    BattleHudControl& hud() { return *static_cast<BattleHudControl*>(h.visuals().hud); }
    engine::Scene& scene() { return h.shell.app->GetScene(); }

    // A point on the visible part of a widget (a hand card shows only its upper part).
    Vec2 PointOn(engine::Node* n) {
        Vec3 c[4];
        n->WorldCorners(c);
        // Corners 1 and 2 are the ends of the upper edge, so this is the middle of that edge.
        const Vec3 top{(c[1].x + c[2].x) / 2, (c[1].y + c[2].y) / 2, 0};
        const Vec3 mid = n->WorldPosition();
        // Goes a fifth of the way from the upper edge towards the node's position. With the edge
        // at y = 2 and the position at y = 1 the point lies at 2 + (1 - 2) * 0.2 = 1.8, inside the
        // widget but still near its top.
        Vec2 p = scene().WorldToScreen({top.x + (mid.x - top.x) * 0.2f, top.y + (mid.y - top.y) * 0.2f, 0});
        return p;
    }
    Vec2 PointOn(VisibleCard* vc) { return PointOn(vc->GetNode()); }

    // Press at `from`, move to `to` over several frames and release there.
    void Drag(Vec2 from, Vec2 to, bool touch = false, bool cancel = false) {
        if (touch) {
            h.script.TouchDown(1, from);
        } else {
            // The mouse first hovers for one frame, so that the widget under it is known before
            // the press. A touch has no hover and starts with the press itself.
            h.script.MouseMove(from);
            h.Frame();
            h.script.MouseDown(from);
        }
        h.Frame();
        // Twelve equal steps with a frame after each. From x = 100 to x = 340 the pointer moves 20
        // per frame, and the last step (i = 12) lands exactly on `to`, so the target has been
        // hovered for a frame before the release.
        for (int i = 1; i <= 12; ++i) {
            const Vec2 p = from + (to - from) * (static_cast<float>(i) / 12);
            if (touch) h.script.TouchMove(1, p); else h.script.MouseMove(p);
            h.Frame();
        }
        // Cancelling is tested first and sends a touch event whatever `touch` says, so `cancel`
        // makes sense only together with `touch`.
        if (cancel) h.script.TouchCancel(1);
        else if (touch) h.script.TouchUp(1, to);
        else h.script.MouseUp(to);
        h.Frame();
    }
    void Click(Vec2 p) {
        h.script.MouseMove(p);
        h.Frame();
        h.script.Click(p);
        h.Frame();
    }

    BoardPosition* SlotOf(int player, CardLocation where, int lane, int slot) {
        // The slot number counts only for board positions. For any other location the first
        // position with the right player and lane is returned, and null if nothing matches.
        for (BoardPosition* p : h.menu().boardControl->boardPositions)
            if (p->playerIndex == player && p->cardLocation == where && p->laneIndex == lane && (where != CardLocation::Board || p->slotIndex == slot))
                return p;
        return nullptr;
    }
    // Must run before Load, so that the screen is built with the card in the hand. The location is
    // set directly after adding, without a draw. The result is typed as Unit, so callers that need
    // the derived class cast it back.
    std::shared_ptr<Unit> InHand(std::shared_ptr<Unit> u) {
        b.human().AddCard(u, true);
        u->cardLocation = CardLocation::Hand;
        return u;
    }
    // An empty result means either that there is no prompt widget or that its text is empty.
    std::string PromptShown() { return h.visuals().promptText ? h.visuals().promptText->Text() : ""; }
    // Tests only that the file exists. To prove that a particular action saved the battle, a test
    // has to delete the file beforehand.
    bool SaveFileWritten() { return std::filesystem::exists(std::filesystem::path(h.shell.dir.path) / "SaveData.txt"); }
};

// GoogleTest builds a new fixture object for each test, so each one starts with its own battle and
// its own harness.
struct HandPlay : ::testing::Test, HandScreen {};

TEST_F(HandPlay, TheReleaseOfAHandCreature) {
    struct Case {
        const char* name;
        int mana;
        int lane, slot;
        bool validSlot;
        bool touch;
        bool cancel;
        bool played;
        const char* prompt;
    };
    const Case cases[] = {
        {"affordable on a valid slot by mouse", 5, 0, 0, true, false, false, true, ""},
        {"affordable on a valid slot by touch", 5, 1, 0, true, true, false, true, ""},
        {"unaffordable on a valid slot", 0, 2, 0, true, false, false, false, "NotEnoughManaPrompt"},
        {"affordable on the opponent's slot", 5, 2, 0, false, false, false, false, ""},
        {"a cancelled touch over a valid slot", 5, 2, 0, true, true, true, false, ""},
    };
    std::vector<std::shared_ptr<Unit>> cards;
    // Each case gets its own creature, all of them in the hand before the battle is loaded. The
    // cases share one battle, and the two that succeed fill lanes 0 and 1. The refused ones aim at
    // lane 2, which therefore stays free for the next case.
    for (size_t i = 0; i < std::size(cases); ++i) cards.push_back(InHand(std::make_shared<PlayCreature>()));
    Load();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& card = cards[i];
        // Set afresh for each case, since an earlier play may have spent some of it.
        b.human().currentMana = c.mana;
        VisibleCard* vc = hand().GetVisibleCard(card.get(), true);
        ASSERT_TRUE(vc);
        BoardPosition* slot = SlotOf(c.validSlot ? 0 : 1, CardLocation::Board, c.lane, c.slot);
        ASSERT_TRUE(slot);
        const size_t events = b.battle().gameEvents.size();
        // A file left by an earlier case would make the check below pass or fail for the wrong
        // reason. Removing a file that does not exist is no error.
        std::filesystem::remove(std::filesystem::path(h.shell.dir.path) / "SaveData.txt");
        // Clears the prompt of the case before. Otherwise the "NotEnoughManaPrompt" of the third
        // case could still be showing in the fourth, which expects none.
        h.visuals().ShowPromptIndicator("");
        Drag(PointOn(vc), scene().WorldToScreen(slot->GetNode()->WorldPosition()), c.touch, c.cancel);
        if (c.played) {
            EXPECT_EQ(card->cardLocation, CardLocation::Board);
            EXPECT_EQ(card->laneIndex, c.lane);
            EXPECT_GT(b.battle().gameEvents.size(), events);
            EXPECT_TRUE(SaveFileWritten());
            // With 40 events before the play the last old index is 39, so an index above 39
            // belongs to an event of this play. The cast comes before the subtraction, so that an
            // empty log gives -1 and not a huge unsigned number.
            EXPECT_GT(h.visuals().lastGameEventIndex, static_cast<int>(events) - 1) << "the replay started at once";
        } else {
            EXPECT_EQ(card->cardLocation, CardLocation::Hand);
            EXPECT_EQ(b.battle().gameEvents.size(), events);
            EXPECT_FALSE(SaveFileWritten());
            EXPECT_EQ(vc->GetNode()->Parent(), hand().handPanel) << "the card went back to the fan";
        }
        // An empty key in the table means that no prompt is expected, and it is not looked up as a
        // localized string.
        EXPECT_EQ(PromptShown(), *c.prompt ? h.mc().GetLocalizedString(c.prompt) : std::string());
        EXPECT_FALSE(hand().HoldsTargetingOrigin());
        h.Run(1.5);  // the replay of the play
    }
}

TEST_F(HandPlay, ABoardMoveNeverChecksMana) {
    auto unit = std::make_shared<PlayCreature>();
    b.human().AddCard(unit, true);
    b.human().SummonUnit(unit, 0, 0);
    Load();
    // The creature costs 2, so with no mana left a move that was charged like a play would be
    // refused. It goes from lane 0, slot 0 to lane 2, slot 1, which changes both numbers checked
    // below.
    b.human().currentMana = 0;
    VisibleCard* vc = hand().GetVisibleCard(unit.get(), false);
    ASSERT_TRUE(vc);
    Drag(scene().WorldToScreen(vc->GetNode()->WorldPosition()),
         scene().WorldToScreen(SlotOf(0, CardLocation::Board, 2, 1)->GetNode()->WorldPosition()));
    EXPECT_EQ(unit->laneIndex, 2);
    EXPECT_EQ(unit->slotIndex, 1);
}

TEST_F(HandPlay, WarcryTargetingKeepsTheArrowUntilAValidTarget) {
    auto enemy = std::make_shared<PlayCreature>();
    b.computer().AddCard(enemy, true);
    b.computer().SummonUnit(enemy, 2, 0);
    auto warcry = std::static_pointer_cast<PlayWarcryCreature>(InHand(std::make_shared<PlayWarcryCreature>()));
    // A second creature of the same class that stays in the hand. Its counter must remain 0, which
    // shows that the click triggers the warcry of the summoned one alone.
    auto other = std::static_pointer_cast<PlayWarcryCreature>(InHand(std::make_shared<PlayWarcryCreature>()));
    Load();
    // Enough for both warcry creatures at cost 1 each, so a shortage of mana cannot be what keeps
    // the second one from being played.
    b.human().currentMana = 5;
    Drag(PointOn(hand().GetVisibleCard(warcry.get(), true)),
         scene().WorldToScreen(SlotOf(0, CardLocation::Board, 0, 0)->GetNode()->WorldPosition()));
    // The rules change step within the drag itself, so this holds at once. The arrow's origin is
    // set by the replay, and therefore needs the second of frames that follows.
    ASSERT_EQ(b.battle().currentStep, GameStep::WarcryTrigger);
    h.Run(1.0);
    ASSERT_TRUE(hand().HoldsTargetingOrigin()) << "the replay made the summoned creature the arrow's origin";
    h.script.MouseMove(scene().WorldToScreen({0, 0.1f, 0}));
    h.Frame();
    EXPECT_TRUE(hand().arrowControl->GetNode()->ActiveSelf());

    // A click on empty board: "InvalidTarget", the arrow stays.
    Click(scene().WorldToScreen({0, 0.1f, 0}));
    EXPECT_EQ(PromptShown(), h.mc().GetLocalizedString("InvalidTarget"));
    EXPECT_TRUE(hand().HoldsTargetingOrigin());
    EXPECT_EQ(b.battle().currentStep, GameStep::WarcryTrigger);
    // Another warcry creature of the hand cannot be picked up in this step.
    EXPECT_FALSE(h.visuals().CanPlayerInterract());

    VisibleCard* target = hand().GetVisibleCard(enemy.get(), false);
    ASSERT_TRUE(target);
    Click(scene().WorldToScreen(target->GetNode()->WorldPosition()));
    EXPECT_EQ(warcry->warcries, 1);
    EXPECT_EQ(other->warcries, 0);
    // As with the summoning, the step changes with the click, while the origin is released only
    // after the replay has had time to run.
    EXPECT_EQ(b.battle().currentStep, GameStep::Main);
    h.Run(1.0);
    EXPECT_FALSE(hand().HoldsTargetingOrigin());
}

TEST_F(HandPlay, TheEndTurnButtonAndEnter) {
    Load();
    engine::Button* button = hud().endTurnButton;
    ASSERT_TRUE(button);
    h.Frame();
    ASSERT_TRUE(button->interactable);

    // Enter in the very frame the button becomes available is not taken; in the next it is.
    const size_t events = b.battle().gameEvents.size();
    // Switching the button off by hand makes the HUD switch it on again during the next frame, the
    // same frame in which the key arrives. The unchanged event count and the button being
    // available afterwards show both halves of the rule.
    button->interactable = false;
    h.script.KeyDown(engine::Key::Return);
    h.Frame();
    EXPECT_EQ(b.battle().gameEvents.size(), events);
    EXPECT_TRUE(button->interactable);
    auto room = b.run->GetCurrentRoomBattle();
    // The flag is changed on the running battle's room and cleared again below, so the same key
    // press is tried with and without it while everything else stays equal.
    room->isTutorialBattle = true;
    h.script.KeyDown(engine::Key::Return);
    h.Frame();
    EXPECT_EQ(b.battle().gameEvents.size(), events) << "Enter does nothing in a tutorial battle";
    room->isTutorialBattle = false;
    const int round = b.battle().roundNumber;
    h.script.KeyDown(engine::Key::Return);
    h.Frame();
    EXPECT_GT(b.battle().roundNumber, round) << "the first round's main phase ended the turn; the computer's turn ran";
    EXPECT_FALSE(button->interactable) << "a replay runs";
    EXPECT_TRUE(SaveFileWritten());

    // A pointer press on the button ends the main phase once the replay has stopped.
    for (int i = 0; i < 3600 && (h.visuals().processingEvents || b.battle().currentPlayerIndex != 0); ++i) h.Frame();
    h.Frame();  // the HUD sees the finished replay in the next frame
    // The loop above also stops after 3600 frames, a minute at the default frame length. These
    // checks tell a finished computer turn from a loop that ran out of frames.
    ASSERT_EQ(b.battle().currentPlayerIndex, 0);
    ASSERT_EQ(b.battle().currentStep, GameStep::Main);
    ASSERT_TRUE(button->interactable);
    // The count taken at the start is out of date after a whole turn, so the press is measured
    // against a new one.
    const size_t before = b.battle().gameEvents.size();
    Click(scene().WorldToScreen(button->GetNode()->WorldPosition()));
    EXPECT_GT(b.battle().gameEvents.size(), before);
}

TEST_F(HandPlay, PileListsAndHighlights) {
    Load();
    std::vector<UIEventShowCardList> lists;
    // The handler writes to a local vector by reference, so it has to be unsubscribed before the
    // test returns. The fixture serves as the owner by which it is removed.
    engine::MessageBroker::Instance().Subscribe<UIEventShowCardList>(this, [&](const UIEventShowCardList& m) { lists.push_back(m); });
    Click(scene().WorldToScreen(hud().drawPileButton->GetNode()->WorldPosition()));
    // Closes the list opened by the first click, so that the second click meets the battle screen
    // again.
    for (BasicMenu* m : h.mc().menues)
        if (m->ScreenName() == "DiscoverMenu") m->HideMenu(true);
    Click(scene().WorldToScreen(hud().discardPileButton->GetNode()->WorldPosition()));
    engine::MessageBroker::Instance().UnsubscribeOwner(this);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].promptToShow, h.mc().GetLocalizedString("MyDrawPilePrompt"));
    const CardList draw = b.human().GetCardsAtLocation(CardLocation::DrawPile);
    ASSERT_EQ(lists[0].cardsToShow.size(), draw.size());
    // Compares each name with the one before it. Equal names pass, as a deck may hold a card
    // twice, and starting at 1 means a list of one card or none needs no comparison.
    for (size_t i = 1; i < lists[0].cardsToShow.size(); ++i)
        EXPECT_LE(h.mc().GetItemName(lists[0].cardsToShow[i - 1]->GetUniqueID()), h.mc().GetItemName(lists[0].cardsToShow[i]->GetUniqueID()));
    EXPECT_EQ(lists[1].cardsToShow.size(), b.human().GetCardsAtLocation(CardLocation::DiscardPile).size());

    // Idle highlights: cyan on what can be played now, nothing on what cannot be paid.
    b.human().currentMana = 10;
    engine::MessageBroker::Instance().Publish(UIEventRefreshValidTargetHighlights{});
    int lit = 0;
    for (VisibleCard* vc : hand().visibleCardsInHand)
        if (vc->highlightImage && vc->highlightImage->GetNode()->ActiveSelf()) ++lit;
    EXPECT_GT(lit, 0);
    b.human().currentMana = 0;
    engine::MessageBroker::Instance().Publish(UIEventRefreshValidTargetHighlights{});
    for (VisibleCard* vc : hand().visibleCardsInHand) {
        CardPtr c = vc->GetCard();
        // Cards that cost nothing are left out, because they can still be paid for with no mana
        // and may rightly stay lit.
        if (c && c->GetCost() > 0 && vc->highlightImage) {
            EXPECT_FALSE(vc->highlightImage->GetNode()->ActiveSelf()) << c->GetUniqueID();
        }
    }
}

// A die sitting on a creature, reached in one frame (a mouse jump, a tap): the die is the
// hovered widget, as the topmost one under the pointer.
TEST(DieOnACreature, IsAimedAtByAJumpOrATap) {
    enum Kind { Warcry, SpellTarget, OwnDieMove, CreatureUnderDie };
    struct Case {
        const char* name;
        Kind kind;
        bool touch;
    };
    const Case cases[] = {
        {"warcry target, mouse jump", Warcry, false},   {"warcry target, tap", Warcry, true},
        {"spell target, mouse jump", SpellTarget, false}, {"spell target, tap", SpellTarget, true},
        {"own die moved, mouse jump", OwnDieMove, false}, {"own die moved, tap", OwnDieMove, true},
        // Landing on the die of a creature aimed at: the creature beneath is the target.
        {"creature under the die, mouse jump", CreatureUnderDie, false}, {"creature under the die, tap", CreatureUnderDie, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds a whole new battle and screen, which are torn down at the end of the
        // pass, also when the pass ends through `continue`. No die or step carries over from one
        // case to the next.
        HandScreen s;
        // Finds the die after `skip` others in the player's cards, or null if there are too few.
        // The count goes down only at dice, because the cast is tested first. With skip = 1 the
        // first die compares 1 with 0 and is passed over, and the second compares 0 with 0 and is
        // returned.
        auto dieOf = [](Player& p, size_t skip) -> std::shared_ptr<Dice> {
            for (const CardPtr& card : p.cards)
                if (auto d = std::dynamic_pointer_cast<Dice>(card); d && skip-- == 0) return d;
            return nullptr;
        };
        // The opponent's creature in lane 1 with its die; the human's creature in lane 2 with one
        // of the human's dice, another of them a shield in lane 0.
        auto enemy = std::make_shared<PlayCreature>();
        s.b.computer().AddCard(enemy, true);
        s.b.computer().SummonUnit(enemy, 1, 0);
        auto enemyDie = dieOf(s.b.computer(), 0);
        auto own = std::make_shared<PlayCreature>();
        s.b.human().AddCard(own, true);
        s.b.human().SummonUnit(own, 2, 0);
        auto ownDie = dieOf(s.b.human(), 0), movedDie = dieOf(s.b.human(), 1);
        ASSERT_TRUE(enemyDie && ownDie && movedDie);
        enemyDie->AugmentUnit(enemy.get());
        ownDie->AugmentUnit(own.get());
        movedDie->ChangeToShield(0);
        auto warcry = std::make_shared<PlayDieWarcryCreature>();
        auto spell = std::make_shared<PlayDieSpell>();
        // Only in this case does the spell accept creatures. In the others it accepts just the
        // dice, so a cast there proves that the die itself was hit.
        spell->creatures = c.kind == CreatureUnderDie;
        for (CardPtr card : {CardPtr(warcry), CardPtr(spell)}) {
            s.b.human().AddCard(card, true);
            card->cardLocation = CardLocation::Hand;
        }
        s.Load();
        s.b.human().currentMana = 5;
        VisibleCard* target = s.hand().GetVisibleCard(c.kind == OwnDieMove ? ownDie.get() : enemyDie.get(), false);
        ASSERT_TRUE(target);
        const Vec2 onDie = s.scene().WorldToScreen(target->GetNode()->WorldPosition());
        // Onto the die in one frame and released there: pressed at `from` first, or (no `from`)
        // pressed on the die itself.
        auto landOnDie = [&](const Vec2* from) {
            const Vec2 press = from ? *from : onDie;
            if (c.touch) {
                s.h.script.TouchDown(1, press);
            } else {
                // With no `from` this move is the jump itself: one frame to hover the die, then
                // the press on it.
                s.h.script.MouseMove(press);
                s.h.Frame();
                s.h.script.MouseDown(press);
            }
            s.h.Frame();
            if (from) {
                // A single move, unlike the twelve steps of Drag, so nothing between the two
                // points is ever hovered and the die has to be found from the landing point alone.
                if (c.touch) s.h.script.TouchMove(1, onDie); else s.h.script.MouseMove(onDie);
                s.h.Frame();
            }
            if (c.touch) s.h.script.TouchUp(1, onDie); else s.h.script.MouseUp(onDie);
            s.h.Frame();
        };

        if (c.kind == Warcry) {
            s.Drag(s.PointOn(s.hand().GetVisibleCard(warcry.get(), true)),
                   s.scene().WorldToScreen(s.SlotOf(0, CardLocation::Board, 0, 0)->GetNode()->WorldPosition()));
            ASSERT_EQ(s.b.battle().currentStep, GameStep::WarcryTrigger);
            s.h.Run(1.0);
            ASSERT_TRUE(s.hand().HoldsTargetingOrigin());
            // Parks the pointer on empty board for 0.3 seconds, so that the following step really
            // jumps onto the die and does not start from it.
            s.h.script.MouseMove(s.scene().WorldToScreen({0, 0.1f, 0}));
            s.h.Run(0.3);
            landOnDie(nullptr);
            EXPECT_EQ(warcry->warcries, 1);
            EXPECT_EQ(s.b.battle().currentStep, GameStep::Main);
            continue;
        }
        // The spell or the shield die picked up, then taken onto the die in one frame.
        const bool casting = c.kind != OwnDieMove;
        // The cast gives both branches of the conditional a common type. A spell pointer and a
        // dice pointer do not convert to each other, but both convert to a card pointer.
        VisibleCard* picked = s.hand().GetVisibleCard(casting ? static_cast<Card*>(spell.get()) : movedDie.get(), false);
        ASSERT_TRUE(picked);
        // The spell lies in the hand, where only its upper part shows. The shield die is on the
        // board and can be pressed at its position.
        const Vec2 from = casting ? s.PointOn(picked) : s.scene().WorldToScreen(picked->GetNode()->WorldPosition());
        landOnDie(&from);
        if (casting) {
            EXPECT_EQ(spell->casts, 1);
        } else {
            EXPECT_EQ(movedDie->cardLocation, CardLocation::Augments);
            // Released over a die, the moved die must end up attached to the creature that carries
            // it, identified by that creature's save ID.
            EXPECT_EQ(movedDie->augmentedUnitSaveID, own->saveID) << "onto the creature under the die aimed at";
        }
    }
}

// ---- the play history ----

struct PlayHistoryScreen : ::testing::Test, HandScreen {
    PlayHistory& history() { return hand().history; }
    // Averages two opposite corners, which gives the middle of the widget even if the node's own
    // position is not there.
    Vec2 Centre(engine::Node* n) {
        Vec3 c[4];
        n->WorldCorners(c);
        return scene().WorldToScreen({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0});
    }
    void PressHistory() { Click(Centre(history().historyPanelButton->GetNode())); }
    // A play of `card` in the log, as the rules record one.
    void LogPlay(const CardPtr& card) {
        auto e = std::make_shared<GameEventAfterCardPlayed>();
        e->cardSaveID = card->saveID;
        e->runData = b.run.get();
        // Appended straight to the log without being raised, so the card is not really played and
        // stays where it was. The event refers to it only by save ID.
        b.battle().gameEvents.push_back(e);
    }
    // Looks up the unit or spell after `skip` others of that kind, in the order of the player's
    // cards, and returns null if there are too few. The card is not removed from the player.
    CardPtr Take(Player& p, bool spell, size_t skip = 0) {
        for (const CardPtr& c : p.cards)
            if ((spell ? c->Kinds().spell != nullptr : c->Kinds().unit != nullptr) && skip-- == 0) return c;
        return nullptr;
    }
};

TEST_F(PlayHistoryScreen, TheButtonTogglesAndFlips) {
    Load();
    ASSERT_TRUE(history().historyPanelButton && history().historyPanel);
    EXPECT_FALSE(history().IsShown());
    PressHistory();
    EXPECT_TRUE(history().IsShown());
    // The button is mirrored along with the panel: its x scale is 1 while the panel is open and -1
    // once it has been closed.
    EXPECT_EQ(history().historyPanelButton->GetNode()->LocalScale().x, 1);
    PressHistory();
    EXPECT_FALSE(history().IsShown());
    EXPECT_EQ(history().historyPanelButton->GetNode()->LocalScale().x, -1);
}

TEST_F(PlayHistoryScreen, ShowsTheLastFiveCreaturesAndSpellsOldestFirst) {
    // Seven plays of creatures and spells by both sides, and a die between them, which is no row.
    CardPtr spell = Take(b.human(), true);
    ASSERT_TRUE(spell) << "the deck holds a spell";
    auto mine = std::make_shared<PlayCreature>(), theirs = std::make_shared<PlayCreature>();
    b.human().AddCard(mine, true);
    b.computer().AddCard(theirs, true);
    CardPtr die;
    for (const CardPtr& c : b.human().cards)
        if (c->Kinds().dice) die = c;
    ASSERT_TRUE(die);
    // Eight entries with the die at index 5. Callers rely on the `skip` numbers 0, 1 and 2 to get
    // three different creatures of the computer.
    const std::vector<CardPtr> plays = {Take(b.human(), false), Take(b.computer(), false), Take(b.computer(), false, 1),
                                        spell, theirs, die, mine, Take(b.computer(), false, 2)};
    for (const CardPtr& c : plays) {
        ASSERT_TRUE(c);
        LogPlay(c);
    }
    Load();
    PressHistory();
    ASSERT_EQ(history().historyVCs.size(), PlayHistory::kShown);
    // Counting back from the end and passing over the die at index 5 leaves 7, 6, 4, 3 and 2,
    // shown here from oldest to newest. The plays at 0 and 1 no longer fit.
    const std::vector<CardPtr> shown = {plays[2], plays[3], plays[4], plays[6], plays[7]};
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        DeckVisibleCard* row = history().historyVCs[i];
        // A row sits in a holder that is shown or hidden as a whole. The holder's first child is
        // the marker for the opponent's plays.
        engine::Node* holder = row->GetNode()->Parent();
        EXPECT_TRUE(holder->ActiveSelf());
        EXPECT_EQ(row->GetCard(), shown[i]);
        EXPECT_EQ(holder->Child(0)->ActiveSelf(), shown[i]->player->playerIndex == 1) << "the opponent marker";
    }
    // Fewer plays than slots: the slots left over are hidden; the open panel does not follow the log.
    PressHistory();
    // Takes the last six of the eight entries off the log, leaving plays 0 and 1. The panel is
    // closed before and opened again after, because its rows are filled on opening.
    b.battle().gameEvents.erase(b.battle().gameEvents.end() - 6, b.battle().gameEvents.end());
    PressHistory();
    EXPECT_EQ(history().historyVCs[0]->GetCard(), plays[0]);
    EXPECT_EQ(history().historyVCs[1]->GetCard(), plays[1]);
    EXPECT_FALSE(history().historyVCs[2]->GetNode()->Parent()->ActiveSelf());
    LogPlay(plays[2]);
    h.Run(0.5);
    EXPECT_FALSE(history().historyVCs[2]->GetNode()->Parent()->ActiveSelf());
}

TEST_F(PlayHistoryScreen, HoveringARowZoomsItsCard) {
    CardPtr unit = Take(b.computer(), false);
    LogPlay(unit);
    Load();
    PressHistory();
    std::vector<CardPtr> zooms;
    int hides = 0;
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventShowZoomedCard>(this, [&](const UIEventShowZoomedCard& m) { zooms.push_back(m.card); });
    broker.Subscribe<UIEventHideZoomedCard>(this, [&](const UIEventHideZoomedCard&) { ++hides; });
    h.script.MouseMove(Centre(history().historyVCs[0]->GetNode()));
    h.Frame();
    // One frame over the row must send exactly one message, so hovering may not repeat it.
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_EQ(zooms[0], unit);
    h.script.MouseMove({4, 4});
    h.Frame();
    // Both handlers refer to local variables, so they are removed before the test ends, but only
    // after the frame in which the pointer left the row.
    broker.UnsubscribeOwner(this);
    EXPECT_GE(hides, 1);
}

TEST_F(PlayHistoryScreen, ClosesAtTheNextTurnStepAndWhileAiming) {
    auto card = InHand(std::make_shared<PlayCreature>());
    Load();
    b.human().currentMana = 5;
    // Aiming: pressing a card and moving it closes the panel.
    PressHistory();
    ASSERT_TRUE(history().IsShown());
    VisibleCard* vc = hand().GetVisibleCard(card.get(), true);
    const Vec2 from = PointOn(vc);
    h.script.MouseMove(from);
    h.Frame();
    h.script.MouseDown(from);
    h.Frame();
    // The press alone is not yet aiming. Moving the held card by 60 is what makes it the origin
    // and closes the panel.
    h.script.MouseMove(from + Vec2{0, 60});
    h.Frame();
    EXPECT_TRUE(hand().HoldsTargetingOrigin());
    EXPECT_FALSE(history().IsShown());
    h.script.MouseUp(from + Vec2{0, 60});
    h.Frame();
    // Lets any replay finish, and the extra frame then gives the HUD the chance to make the
    // end-turn button available, which the second part depends on.
    ASSERT_TRUE(h.RunUntilIdle());
    h.Frame();
    // The end of the main phase: the replay of the next step closes it.
    PressHistory();
    ASSERT_TRUE(history().IsShown());
    const size_t events = b.battle().gameEvents.size();
    ASSERT_TRUE(hud().endTurnButton->interactable);
    Click(Centre(hud().endTurnButton->GetNode()));
    // Makes sure that the click really ended the phase, so that the panel closing below can be put
    // down to the replay.
    ASSERT_GT(b.battle().gameEvents.size(), events);
    h.Run(1.0);
    EXPECT_FALSE(history().IsShown());
    EXPECT_EQ(history().historyPanelButton->GetNode()->LocalScale().x, -1) << "the arrow turns back with the panel";
    // A reset closes it too.
    PressHistory();
    ASSERT_TRUE(history().IsShown());
    // Called directly and checked without a frame in between, so the reset itself has to close the
    // panel.
    h.visuals().ResetBattle();
    EXPECT_FALSE(history().IsShown());
}

}  // namespace
}  // namespace fb
