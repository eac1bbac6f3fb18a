/*
 * Declares a driver that turns a strategy's choices into mouse or finger gestures. Act is the
 * entry: it settles an open choice first, then acts on the battle's current step with gestures
 * built from Down, Move and Up. It returns false when there is nothing to do yet or a gesture
 * brought no result.
 */
#pragma once
// The pointer driver of screen-bot (see pointer_driver.cpp).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/vec.h"
#include "game/card.h"
#include "game/target.h"
#include "session.h"

namespace fb {
class PvEBattle;
class VisibleCard;
}

namespace fb::bot {

class PointerDriver : public Driver {
public:
    PointerDriver(std::shared_ptr<PvEBattle> strategy, bool touch);
    bool Act(Session& session) override;

protected:
    bool Choose(Session& s);
    bool EndStep(Session& s);
    bool PlayCard(Session& s, const CardPtr& card, const TargetPtr& target, const std::string& what);
    bool Gesture(Session& s, engine::Vec2 from, engine::Vec2 to, const std::string& what);
    bool AwaitCommand(Session& s, size_t eventsBefore, const std::string& what);
    engine::Vec2 PointOnCard(Session& s, VisibleCard& vc) const;
    // Whether the pointer at `screen` meets the card's own widget first.
    bool Meets(Session& s, VisibleCard& vc, engine::Vec2 screen) const;
    std::optional<engine::Vec2> TargetPoint(Session& s, const Target& t) const;
    void Down(Session& s, engine::Vec2 p);
    void Move(Session& s, engine::Vec2 p);
    void Up(Session& s, engine::Vec2 p);
    void Tap(Session& s, engine::Vec2 p);

    std::shared_ptr<PvEBattle> strategy_;
    bool touch_ = false;
    // Main-phase and attack choices share one count per turn; a change of round or current player
    // resets it, and past the limit Act ends the step.
    int round_ = -1, player_ = -1, actions_ = 0;
};

}  // namespace fb::bot
