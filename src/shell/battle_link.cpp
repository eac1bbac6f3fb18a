/*
 * Finds the battle screen through the link or, failing that, among the menus MenuControl holds,
 * and starts its replay through the link alone.
 */
#include "shell/battle_link.h"

#include "shell/menu_control.h"

namespace fb {

BattleScreenLink* BattleScreenLink::current = nullptr;

BasicMenu* FindBattleScreen() {
    // A link whose Screen() is null falls through to the search by name.
    if (BattleScreenLink::current)
        if (BasicMenu* m = BattleScreenLink::current->Screen()) return m;
    if (!MenuControl::Instance) return nullptr;
    for (BasicMenu* m : MenuControl::Instance->menues)
        if (m && m->ScreenName() == "BattleMenu") return m;
    return nullptr;
}

bool BattleScreenOpen() {
    BasicMenu* m = FindBattleScreen();
    return m && m->IsOpen();
}

void StartBattleReplay() {
    if (BattleScreenLink* link = BattleScreenLink::current)
        if (!link->ReplayRunning()) link->ProcessGameEvents();
}

}  // namespace fb
