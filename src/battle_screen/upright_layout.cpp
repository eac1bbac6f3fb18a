#include "battle_screen/upright_layout.h"

#include <algorithm>

namespace fb {

UprightLayout UprightLayout::Solve(engine::Vec2 canvas, float safeTop, float safeBottom, float hudScale) {
    UprightLayout l;
    l.upright = true;
    const float W = canvas.x, H = canvas.y, h = std::max(hudScale, 0.1f);
    l.hudScale = h;
    safeTop = std::max(safeTop, 0.0f);
    l.safeTop = safeTop;
    safeBottom = std::max(safeBottom, 0.0f);

    // The top: the opponent's fan, its counters; the board starts below them.
    l.enemyRowY = H / 2 - safeTop - EnemyFanBand - Margin - Counter.y * h / 2;
    const float top = l.enemyRowY - Counter.y * h / 2 - Margin;

    // Across: the lane frames fill the width; the slots of a lane's wider row fill its frame.
    const float framesSpan = 2 * LaneSpacing + LaneFrameWidth;
    const float sx = std::max((W - 2 * Margin) / framesSpan, 0.1f);
    const float backRow = CreatureSlot.x + FortSlot.x + ShieldSlot.x + 2 * SlotGap;
    const float byWidth = (LaneFrameWidth * sx - 2 * SlotGap) / backRow;

    // Down: the hand grows while the board keeps the room its slots need at the width's scale.
    auto bottomFor = [&](float k) {
        return -H / 2 + safeBottom + HandBottomClear + (HandCardHeight + HandArcAndTilt) * k + Margin + EndTurn.y * h + Margin;
    };
    auto byHeightFor = [&](float k) {
        const float sy = std::max(top - bottomFor(k), 1.0f) / (2 * FrameOuter);
        return ((FrameOuter - FrameInner) * sy - 3 * SlotGap) / (2 * CreatureSlot.y);
    };
    float k = MaxHandScale;
    while (k > MinHandScale && byHeightFor(k) < byWidth) k = std::max(MinHandScale, k - 0.05f);
    l.handScale = k;
    const float bottom = bottomFor(k);
    const float sy = std::max(top - bottom, 1.0f) / (2 * FrameOuter);
    const float s = std::max(std::min(byWidth, byHeightFor(k)), 0.5f);
    l.boardScale = s;
    l.pictureScale = {sx, sy};
    l.boardTop = top;
    l.boardBottom = bottom;
    l.boardY = (top + bottom) / 2;

    // Each side's frame holds its two rows with equal room before, between and behind them.
    const float sideFrame = (FrameOuter - FrameInner) * sy;
    const float room = std::max((sideFrame - 2 * CreatureSlot.y * s) / 3, 0.0f);
    const float creatureRow = FrameInner * sy + room + CreatureSlot.y * s / 2;
    l.creatureRowY = creatureRow / s;
    l.backRowY = (creatureRow + CreatureSlot.y * s + room) / s;
    for (int lane = 0; lane < 3; ++lane) l.laneX[static_cast<size_t>(lane)] = (lane - 1) * LaneSpacing * sx / s;
    l.trapX = -backRow / 2 + CreatureSlot.x / 2;
    l.fortX = l.trapX + CreatureSlot.x / 2 + SlotGap + FortSlot.x / 2;
    l.shieldX = l.fortX + FortSlot.x / 2 + SlotGap + ShieldSlot.x / 2;
    l.creatureX0 = -(CreatureSlot.x + SlotGap) / 2;
    l.creatureX1 = (CreatureSlot.x + SlotGap) / 2;
    // New dice wait at the left end of the middle line; removed cards leave by the left edge.
    l.diceHolder = {(-W / 2 + Margin + 180) / s, 0};
    l.discardSpot = {(-W / 2 + Margin) / s, -l.backRowY};
    l.enemyDiscardSpot = {(-W / 2 + Margin) / s, l.backRowY};

    // The bottom: the hand's cards whole above the gesture band, the own row above them.
    l.handCardsY = safeBottom + HandBottomClear + (HandCardHeight / 2 + HandArcAndTilt) * k;
    l.ownRowY = -H / 2 + safeBottom + HandBottomClear + (HandCardHeight + HandArcAndTilt) * k + Margin + EndTurn.y * h / 2;
    // Mana and draw pile at the left, the discard pile at the right beside the end-turn button
    // (the sides the tutorials' pointers expect).
    const float step = Counter.x * h + 30;
    l.counterX[0] = -W / 2 + Margin + Counter.x * h / 2;
    l.counterX[1] = l.counterX[0] + step;
    l.endTurnX = W / 2 - Margin - EndTurn.x * h / 2;
    l.counterX[2] = l.endTurnX - EndTurn.x * h / 2 - 30 - Counter.x * h / 2;
    l.historyX = (l.counterX[1] + l.counterX[2]) / 2;
    return l;
}

}  // namespace fb
