#pragma once
// What the shell's screens ask of the battle screen, which lives in the library above the shell:
// whether it is open, hiding it at the end of a battle, and its replay (whether it is running,
// and starting it to show events raised from outside, such as a surrender or a debug tool).
// The battle screen sets BattleScreenLink::current when it is built; without it (shell tests build
// screens of their own) the shell looks for a registered screen named "BattleMenu" and has no
// replay to start.
namespace fb {

class BasicMenu;

class BattleScreenLink {
public:
    virtual ~BattleScreenLink() = default;
    virtual BasicMenu* Screen() = 0;
    virtual bool ReplayRunning() const = 0;
    virtual void ProcessGameEvents() = 0;

    static BattleScreenLink* current;
};

// The battle screen (by the link, else the registered screen named "BattleMenu"), or null.
BasicMenu* FindBattleScreen();
// The battle screen exists and is open.
bool BattleScreenOpen();
// Starts the battle screen's replay unless it is running (nothing without a battle screen).
void StartBattleReplay();

}  // namespace fb
