#pragma once
// Where the battle screen's parts stand on a screen taller than wide (a phone held upright).
//
// The board is laid out for a wide screen: three lanes side by side, each with its trap slot and
// two creature slots in one row and its fort and shield below. Held upright, the lanes' width
// limits everything, so there each lane stacks its slots in two rows per side (the two creature
// slots towards the middle line, the trap, fort and shield behind them) and the board picture
// stretches to the height between the HUD rows. From the top: the opponent's fan, its counters,
// the board, the own counters with the end-turn button, and the human's hand, whose cards are
// shown whole and grow with the room left. No state, no scene objects: the battle screen applies
// the result (BattleMenu, BattleHudControl).
//
// Lengths are canvas units, y up. "From the middle" means from the canvas's centre.
#include <array>

#include "engine/core/vec.h"

namespace fb {

struct UprightLayout {
    // ---- what the layout is made of (design units of the wide board and HUD) ----
    // The lane frames of the board picture: centres, width, and their inner and outer edges'
    // distance from the middle line; the picture's size.
    static constexpr float LaneSpacing = 962;
    static constexpr float LaneFrameWidth = 900;
    static constexpr float FrameInner = 48;
    static constexpr float FrameOuter = 912;
    static constexpr float PictureWidth = 3840;
    // Slots: a creature (and trap) slot, a fort slot, a shield slot; the gap between slots.
    static constexpr engine::Vec2 CreatureSlot{256, 416};
    static constexpr engine::Vec2 FortSlot{230, 280};
    static constexpr engine::Vec2 ShieldSlot{180, 180};
    static constexpr float SlotGap = 24;
    // The HUD's counters and end-turn button before scaling; the visible part of the opponent's
    // fan at the top; the margin kept from the screen's edges and between the bands.
    static constexpr engine::Vec2 Counter{320, 170};
    static constexpr engine::Vec2 EndTurn{480, 230};
    static constexpr float Settings = 170;
    static constexpr float EnemyFanBand = 300;
    static constexpr float Margin = 40;
    // The human's fan at scale 1: a card's height, and what the arc and the tilt add; the hand
    // keeps this clear of the bottom edge (system gestures).
    static constexpr float HandCardHeight = 650;
    static constexpr float HandArcAndTilt = 70;
    static constexpr float HandBottomClear = 135;
    static constexpr float MinHandScale = 1.3f;
    static constexpr float MaxHandScale = 2.4f;

    bool upright = false;
    float hudScale = 1;
    float safeTop = 0;
    // The board: its centre from the middle, the picture's scale (x, y), the scale of the slots
    // and the cards on them, the lane centres and the rows' distances from the middle line (in
    // the board's own units, that is divided by boardScale).
    float boardY = 0;
    engine::Vec2 pictureScale{1, 1};
    float boardScale = 1;
    std::array<float, 3> laneX{};
    float creatureRowY = 0;
    float backRowY = 0;
    // In a lane, x of each slot kind from the lane's centre (board units).
    float trapX = 0, fortX = 0, shieldX = 0, creatureX0 = 0, creatureX1 = 0;
    // The dice holder and the two discard spots (board units).
    engine::Vec2 diceHolder, discardSpot, enemyDiscardSpot;
    // The human's hand: the fan's scale, and the height of its cards' centre line above the
    // canvas's bottom edge.
    float handScale = 1;
    float handCardsY = 0;
    // The HUD rows' centres from the middle; the x of the three counters (mana, draw pile, discard
    // pile) and of the end-turn button from the middle; the board picture's top and bottom edges from the middle.
    float ownRowY = 0, enemyRowY = 0;
    std::array<float, 3> counterX{};
    float endTurnX = 0;
    // The play history's button: the middle of the own row's gap between the draw pile and the
    // discard pile.
    float historyX = 0;
    float boardTop = 0, boardBottom = 0;

    // The layout for a canvas of this size (taller than wide) with these safe-area insets (canvas
    // units) and this interface scale for the HUD's controls.
    static UprightLayout Solve(engine::Vec2 canvas, float safeTop, float safeBottom, float hudScale);
};

}  // namespace fb
