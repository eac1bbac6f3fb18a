#pragma once
// Looks at the tutorial panels on screen as a player sees them and notes each one that covers
// what it must leave in sight: the battle screen's HUD (its counters, the end-turn and menu
// buttons), the widget the panel was placed by, the labels shown beside it; and each one that
// leaves the screen or whose arrow no longer reaches its widget. The prompt is looked at once it
// has grown to its size.
#include <set>
#include <string>
#include <vector>

#include "engine/sdl/node.h"

namespace fb::paneltest {

struct Box {
    float left, right, bottom, top;
};
Box BoxOf(const engine::Node& node);
// Overlapping by more than a hair: boxes that touch do not cover each other.
bool Covers(const Box& a, const Box& b);
bool Inside(const Box& inner, const Box& outer);

struct PanelLook {
    // One line per fault, each once.
    std::set<std::string> faults;
    // "<kind>: <text>" of every panel looked at.
    std::set<std::string> seen;
};

// Looks at every tutorial panel on screen now; `where` starts each fault's line.
void LookAtPanels(PanelLook& look, const std::string& where);

// The screen shapes every panel is looked at.
std::vector<std::pair<int, int>> EveryShape();

}  // namespace fb::paneltest
