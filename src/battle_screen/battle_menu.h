#pragma once
// BattleMenu: the battle screen. It brings a battle onto the screen: a new battle (on
// UIEventStartBattle) is faded in, set up by its room, saved and replayed from its first event;
// a battle saved in the run (on UIEventLoadBattle) is drawn as it stands, its pending mulligan or
// end-of-turn discard reopened, and a battle saved after its end is handed over to the victory
// or defeat screens. The battle itself lives in the controller's current run.
//
// Layout (assets/layouts/BattleMenu.json), nodes found by name:
//   Background            the battle background (image), BackgroundsHolder beside it
//   BoardFit              holds the board picture and the board; moved on upright screens
//   BoardShake            the node the camera shake moves; holds the board
//   Board                 the 30 slots (Slot_<player>_<zone>_<lane>[_<slot>]), DiceHolder,
//                         DiscardPileVC, VisibleUnitsHolder, AttackArrowHolder
//   EnemyHandPanel        the opponent's fan, EnemyDrawPileLocation
//   HandHolder            where the human's hand hangs (its panel, pile locations)
//   HudHolder             where the HUD (end-turn button, counters, settings) hangs
//   PromptIndicator       the centre prompt (canvas group) with PromptText
//   BattleInfo            the test-mode information line
#include <optional>
#include <string>

#include "battle_screen/upright_layout.h"
#include "engine/sdl/node.h"
#include "shell/basic_menu.h"

namespace fb {

class Player;
class VisualsControl;
class BoardControl;
class EnemyHandControl;

class BattleMenu : public BasicMenu {
public:
    static BattleMenu* Instance;

    VisualsControl* visualsControl = nullptr;
    BoardControl* boardControl = nullptr;
    EnemyHandControl* enemyHandControl = nullptr;
    engine::Node* handHolder = nullptr;
    engine::Node* hudHolder = nullptr;
    // Where the parts stand on the screen as it is now (upright false: the layout file's places).
    UprightLayout upright;

    // Builds the screen's nodes from its layout under `screenNode` and adds the screen.
    static BasicMenu* Build(engine::Node& screenNode);

    BattleMenu();
    ~BattleMenu() override;
    std::string ScreenName() const override { return "BattleMenu"; }
    void Awake() override;
    void OnDestroy() override;

    // On an upright screen, the world height just above the opponent's back row, where panels
    // placed above the board stand; none on wide screens (the board fills the screen's height).
    std::optional<float> UprightAboveBoardY() const;

    // The human player: the first player of the current run's battle, or null.
    static Player* GetPlayer();
    void StartNewBattle();
    void LoadBattle();
    void ResetBattle();

    // Delays of the start and the load (real time).
    static constexpr float kBlackOutSeconds = 0.25f;
    static constexpr float kNewBattleSetupDelay = 0.3f;
    static constexpr float kLoadDrawDelay = 0.5f;

protected:
    void OnFirstActive() override;

private:
    void ShowAndReset();
    void DrawLoadedBattle();
    void Subscribe();
    bool subscribed_ = false;
};

}  // namespace fb
