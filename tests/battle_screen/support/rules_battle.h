#pragma once
// A campaign room's battle set up through the rules alone (no screen): a run with the first
// built-in deck, the room entered, the rest of the battle set up and, unless asked otherwise,
// the human's mulligan kept, so that the human's first main step is open.
#include <memory>
#include <string>

#include "game/battle.h"
#include "game/card.h"
#include "game/player.h"
#include "game/run_data.h"

namespace fb::screentest {

struct RulesBattle {
    std::shared_ptr<RunData> run;

    Battle& battle() const { return *run->battle; }
    Player& human() const { return *run->battle->players[0]; }
    Player& computer() const { return *run->battle->players[1]; }
    // The human's hand cards for which `pred` holds.
    CardPtr HandCard(const std::function<bool(Card&)>& pred) const;
};

// `room` a campaign room class ("Battle06"); seeds the rules' random source first.
RulesBattle MakeRulesBattle(const std::string& room = "Battle06", int seed = 1, bool keepMulligan = true);

}  // namespace fb::screentest
