// The battle screen on a phone held upright: the layout's bands for several shapes, and the real
// screen at 1080 x 2340, whose parts must be whole, apart from each other, large enough for a thumb
// and playable by touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_screen/battle_hud.h"
#include "battle_screen/board_control.h"
#include "battle_screen/hand_control.h"
#include "battle_screen/tutorial_menu.h"
#include "battles/tutorial_messages.h"
#include "battle_screen/upright_layout.h"
#include "engine/core/broker.h"
#include "engine/sdl/scene.h"
#include "game/unit.h"
#include "shell/ui_events.h"
#include "shell/widgets/visible_card.h"
#include "support/battle_harness.h"
#include "support/rules_battle.h"

namespace fb {
namespace {

using engine::Vec2;
using engine::Vec3;
using L = UprightLayout;

// Row heights are measured from the canvas centre with y upwards, while handCardsY is measured
// from the bottom edge, so the hand's top needs -canvas.y / 2 added before it can be compared. For
// the notched case top is 8320 / 2 - 160 = 4000.
TEST(UprightLayout, BandsStackFromTheOpponentsFanToTheHandForEveryUprightShape) {
    struct Case {
        const char* name;
        Vec2 canvas;
        float safeTop, safeBottom;
    };
    const Case cases[] = {
        {"9:21", {3840, 8960}, 0, 0},
        {"9:19.5 with a notch and a gesture bar", {3840, 8320}, 160, 120},
        {"3:4 tablet", {3840, 5120}, 0, 0},
        {"barely upright", {3840, 3900}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const L l = L::Solve(c.canvas, c.safeTop, c.safeBottom, 16.0f / 9);
        const float top = c.canvas.y / 2 - c.safeTop, h = l.hudScale;
        // Top to bottom: the fan's band, the opponent's row, the board, the own row, the hand.
        EXPECT_LE(l.enemyRowY + L::Counter.y * h / 2, top - L::EnemyFanBand);
        EXPECT_LE(l.boardTop, l.enemyRowY - L::Counter.y * h / 2);
        EXPECT_LT(l.boardBottom, l.boardTop);
        // The end-turn button's height stands for the own row here, as the counter's height does
        // for the opponent's row. Both are scaled by hudScale, so changing that scale moves these
        // bounds together.
        EXPECT_GE(l.boardBottom, l.ownRowY + L::EndTurn.y * h / 2);
        const float handTop = -c.canvas.y / 2 + l.handCardsY + L::HandCardHeight / 2 * l.handScale;
        EXPECT_GE(l.ownRowY - L::EndTurn.y * h / 2, handTop);
        EXPECT_GE(l.handCardsY, c.safeBottom);
        // The hand's lowest corner keeps clear of the gesture band.
        EXPECT_GE(l.handCardsY - (L::HandCardHeight / 2 + L::HandArcAndTilt) * l.handScale, c.safeBottom + L::HandBottomClear - 1e-3f);
        EXPECT_GE(l.handScale, L::MinHandScale);
        EXPECT_LE(l.handScale, L::MaxHandScale);
        // Each lane's slots fit its frame across and, on both sides, between the middle line
        // and the frame's outer edge.
        const float s = l.boardScale;
        // Slots are scaled by boardScale but the painted frame by pictureScale, which has its own
        // x and y. The two can drift apart, so the checks below convert both to canvas units
        // first.
        const float laneHalf = L::LaneFrameWidth * l.pictureScale.x / 2;
        EXPECT_LE((l.shieldX + L::ShieldSlot.x / 2) * s, laneHalf);
        EXPECT_GE((l.trapX - L::CreatureSlot.x / 2) * s, -laneHalf);
        // Rows are measured outwards from the middle line, so the creature row's near edge meets
        // FrameInner and the back row's far edge meets FrameOuter. The small tolerance lets a slot
        // touch the frame exactly despite float rounding.
        EXPECT_GE((l.creatureRowY - L::CreatureSlot.y / 2) * s, L::FrameInner * l.pictureScale.y - 1e-2f);
        EXPECT_LE((l.backRowY + L::CreatureSlot.y / 2) * s, L::FrameOuter * l.pictureScale.y + 1e-2f);
        EXPECT_LE((l.laneX[2] * s) + laneHalf, c.canvas.x / 2);
        // Counters and the end-turn button side by side within the width.
        EXPECT_LE(l.counterX[2] + L::Counter.x * h / 2, l.endTurnX - L::EndTurn.x * h / 2);
        EXPECT_GE(l.counterX[0] - L::Counter.x * h / 2, -c.canvas.x / 2);
        EXPECT_LE(l.endTurnX + L::EndTurn.x * h / 2, c.canvas.x / 2);
    }
    // The board grows beyond its wide size on phones.
    EXPECT_GT(L::Solve({3840, 8320}, 0, 0, 16.0f / 9).boardScale, 1.4f);
}

// A named box in screen pixels, with y growing upwards. The name ends up in the failure message,
// so a clash tells which two parts met.
struct ScreenRect {
    std::string what;
    float x0, y0, x1, y1;
    // Boxes that share an edge or intrude by up to half a pixel count as apart. With x1 = 100, a
    // neighbour starting at 99.6 passes because 99.6 < 99.5 is false, while one starting at 99
    // overlaps if the heights meet as well.
    bool Overlaps(const ScreenRect& o) const { return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f; }
};

// Holds the rules battle and the app harness for one test. The constructor sets only the screen,
// so a test can still change b before it calls Load.
struct UprightScreen : ::testing::Test {
    screentest::RulesBattle b = screentest::MakeRulesBattle();
    BattleHarness h;

    // Nothing here needs pictures; without them the screen keeps the size the test sets.
    UprightScreen() {
        h.shell.app->SetRendering(false);
        scene().SetScreenSize({1080, 2340});
        h.Run(0.1);
    }

    engine::Scene& scene() { return h.shell.app->GetScene(); }
    // The cast is unchecked: it relies on the visuals holding a HandControl in that field.
    HandControl& hand() { return *static_cast<HandControl*>(h.visuals().handControl); }
    // The run is handed over before the event is published, so that whoever handles the event
    // finds it in place. The 1.5 seconds afterwards give the screen time to build and settle
    // before anything is measured.
    void Load() {
        h.mc().runData = b.run;
        engine::MessageBroker::Instance().Publish(UIEventLoadBattle{});
        h.Run(1.5);
    }
    // Projects the node's four world corners and takes the box around them. The extremes start
    // inverted so that the first corner replaces them all. For a tilted hand card the box is
    // larger than the card itself, which makes the overlap checks stricter.
    ScreenRect RectOf(const std::string& what, engine::Node& n) {
        Vec3 c[4];
        n.WorldCorners(c);
        ScreenRect r{what, 1e9f, 1e9f, -1e9f, -1e9f};
        for (const Vec3& corner : c) {
            const Vec2 p = scene().WorldToScreen(corner);
            r.x0 = std::min(r.x0, p.x), r.y0 = std::min(r.y0, p.y), r.x1 = std::max(r.x1, p.x), r.y1 = std::max(r.y1, p.y);
        }
        return r;
    }
    BoardPosition* Slot(int player, CardLocation where, int lane, int slot = -1) {
        return h.menu().boardControl->FindSlot(player, where, lane, slot);
    }
    // Presses, moves in twelve equal steps with a frame after each, then lifts. The last step has
    // i / 12 = 1, so the finger is already on the target when it is released. A drag of 120 pixels
    // moves 10 per frame.
    void TouchDrag(Vec2 from, Vec2 to) {
        h.script.TouchDown(1, from);
        h.Frame();
        for (int i = 1; i <= 12; ++i) {
            h.script.TouchMove(1, from + (to - from) * (static_cast<float>(i) / 12));
            h.Frame();
        }
        h.script.TouchUp(1, to);
        h.Frame();
    }
};

TEST_F(UprightScreen, PartsAreWholeApartAndLargeEnoughForAThumb) {
    Load();
    const Vec2 screen = scene().ScreenSize();
    std::vector<ScreenRect> slots, controls, cards;
    // Taken from the board's own list, so a slot added to the board is measured here without a
    // change to the test.
    for (BoardPosition* bp : h.menu().boardControl->boardPositions) slots.push_back(RectOf(bp->GetNode()->Name(), *bp->GetNode()));
    for (const char* name : {"ManaHolder", "DrawPileButton", "DiscardPileButton", "ManaHolderAI", "EnemyDrawPileButton",
                             "EnemyDiscardPileButton", "EndTurnButton", "SettingsButton"}) {
        // Controls are looked up by node name, so renaming one in the HUD stops the test here,
        // before the null pointer would be dereferenced.
        engine::Node* n = h.menu().hudHolder->Find(name);
        ASSERT_TRUE(n) << name;
        controls.push_back(RectOf(name, *n));
    }
    ASSERT_GE(hand().visibleCardsInHand.size(), 3u);
    for (VisibleCard* vc : hand().visibleCardsInHand) cards.push_back(RectOf("hand card", *vc->GetNode()));

    for (const auto* group : {&slots, &controls, &cards})
        for (const ScreenRect& r : *group) {
            SCOPED_TRACE(r.what);
            EXPECT_GE(r.x0, -0.5f);
            EXPECT_GE(r.y0, -0.5f);
            EXPECT_LE(r.x1, screen.x + 0.5f);
            EXPECT_LE(r.y1, screen.y + 0.5f);
        }
    // With same set, j starts after i, so a list compared with itself skips a box against itself,
    // which would overlap, and visits a pair once: three boxes give 0-1, 0-2 and 1-2.
    auto apart = [](const std::vector<ScreenRect>& a, const std::vector<ScreenRect>& b, bool same) {
        for (size_t i = 0; i < a.size(); ++i)
            for (size_t j = same ? i + 1 : 0; j < b.size(); ++j) EXPECT_FALSE(a[i].Overlaps(b[j])) << a[i].what << " and " << b[j].what;
    };
    apart(slots, slots, true);
    apart(controls, controls, true);
    apart(controls, slots, false);
    // Hand cards are compared with slots and controls but not with one another, so cards may
    // overlap within the hand.
    apart(cards, slots, false);
    apart(cards, controls, false);
    // About 7 mm on a phone of this size for a control, and cards several times a board slot's
    // size in the hand.
    for (const ScreenRect& r : controls) {
        EXPECT_GE(r.x1 - r.x0, 80) << r.what;
        EXPECT_GE(r.y1 - r.y0, 80) << r.what;
    }
    // One slot and one card are measured as samples; front() relies on both lists being filled
    // above.
    EXPECT_GE(slots.front().x1 - slots.front().x0, 100);
    EXPECT_GE(cards.front().x1 - cards.front().x0, 230);
}

TEST_F(UprightScreen, ACardDraggedByTouchLandsAndTheBoardFollowsARotation) {
    auto card = std::make_shared<Unit>();
    card->initialPower = 1, card->initialHP = 3, card->initialCost = 1;
    // Added to the player's cards before Load, so that the hand is built with a widget for it.
    b.human().AddCard(card, true);
    card->cardLocation = CardLocation::Hand;
    Load();
    // Set after the battle has loaded, and enough for the card's cost of 1, so that the drop is
    // not refused for lack of mana.
    b.human().currentMana = 5;
    VisibleCard* vc = hand().GetVisibleCard(card.get(), true);
    ASSERT_TRUE(vc);
    BoardPosition* target = Slot(0, CardLocation::Board, 2, 1);
    TouchDrag(scene().WorldToScreen(vc->GetNode()->WorldPosition()), scene().WorldToScreen(target->GetNode()->WorldPosition()));
    EXPECT_EQ(card->cardLocation, CardLocation::Board);
    EXPECT_EQ(card->laneIndex, 2);
    EXPECT_EQ(card->slotIndex, 1);
    // Lets the landing finish first; a widget still in flight would not stand on its slot after
    // the turn.
    ASSERT_TRUE(h.RunUntilIdle());

    // Turned sideways and back: the creature's widget stands on its slot each time.
    for (Vec2 size : {Vec2{2340, 1080}, Vec2{1080, 2340}}) {
        scene().SetScreenSize(size);
        h.Run(0.5);
        // 2340 x 1080 has to clear the flag and 1080 x 2340 has to set it again.
        EXPECT_EQ(h.menu().upright.upright, size.y > size.x);
        // The widget is looked up again after each turn, while target stays the same pointer: the
        // slots have to survive a change of layout and be moved in place.
        VisibleCard* onBoard = h.menu().boardControl->GetVisibleCard(card.get());
        ASSERT_TRUE(onBoard);
        const Vec3 at = onBoard->GetNode()->WorldPosition(), slot = target->GetNode()->WorldPosition();
        EXPECT_NEAR(at.x, slot.x, 1e-3f) << size.x;
        EXPECT_NEAR(at.y, slot.y, 1e-3f) << size.x;
    }
}

TEST_F(UprightScreen, AnInstructionStandsAboveTheOpponentsBackRowWholeAndGrown) {
    Load();
    TutorialMenu::Instance->ShowMenu(true);
    engine::MessageBroker::Instance().Publish(UIEventShowTutorialInstruction{"Drag a creature onto a slot of the middle lane.", {}, TutorialInfoType::Right});
    h.Frame();
    // The event asked for the Right type, which has to open this panel.
    engine::Node* panel = TutorialMenu::Instance->instructionPanelRight;
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_GT(panel->LocalScale().x, 1.2f);
    const ScreenRect r = RectOf("instruction", *panel);
    // Screen y grows upwards, so the largest y1 among player 1's slots is the upper edge of the
    // opponent's farthest row. The panel's lower edge must not be below it.
    float backRowTop = 0;
    for (BoardPosition* bp : h.menu().boardControl->boardPositions)
        if (bp->playerIndex == 1) backRowTop = std::max(backRowTop, RectOf(bp->GetNode()->Name(), *bp->GetNode()).y1);
    EXPECT_GE(r.y0, backRowTop);
    EXPECT_GE(r.x0, -0.5f);
    EXPECT_LE(r.x1, scene().ScreenSize().x + 0.5f);
    EXPECT_LE(r.y1, scene().ScreenSize().y + 0.5f);
}

}  // namespace
}  // namespace fb
