#pragma once
// The battle screen's heads-up controls around the board: the end-turn button and the Enter key,
// the settings button, the six pile and mana counters with their tooltips, the four pile buttons
// that list a pile's cards, the idle highlights of the cards the human can play or use now, and
// the test-mode information line. They run every frame and on messages; they command the battle
// only through the end-turn button.
//
// Layout (assets/layouts/BattleHud.json, built under the battle screen's HudHolder), nodes found
// by name: EndTurnButton (its label EndTurnText), SettingsButton, DrawPileButton,
// DiscardPileButton, EnemyDrawPileButton, EnemyDiscardPileButton, DrawPileText, DiscardPileText,
// ManaText, DrawPileTextAI, DiscardPileTextAI, ManaTextAI (each counter's text sits in the area
// whose tooltip names it), and HistoryGroup with the play history's button and panel (PlayHistory,
// run by the hand), placed by its safe-area rule on wide screens and into the own row upright.
#include <string>
#include <vector>

#include "battle_screen/play_rules.h"
#include "battle_screen/upright_layout.h"
#include "battle_screen/visuals_control.h"
#include "engine/core/reactive.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/node.h"
#include "engine/sdl/widgets.h"

namespace fb {

class HandControl;
class BoardControl;

class BattleHudControl : public engine::Component, public BattleHud {
public:
    static constexpr engine::Color kHighlightColor{0, 1, 1, 1};

    // Builds the HUD's nodes from its layout under `holder` and registers it with the renderer.
    static BattleHudControl* Build(engine::Node& holder, VisualsControl& visuals, HandControl* hand, BoardControl* board);

    // ---- scene data ----
    VisualsControl* visualsControl = nullptr;
    HandControl* handControl = nullptr;
    BoardControl* boardControl = nullptr;
    engine::Button* endTurnButton = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Button* drawPileButton = nullptr;
    engine::Button* discardPileButton = nullptr;
    engine::Button* enemyDrawPileButton = nullptr;
    engine::Button* enemyDiscardPileButton = nullptr;
    engine::RichText* drawPileText = nullptr;
    engine::RichText* discardPileText = nullptr;
    engine::RichText* manaText = nullptr;
    engine::RichText* drawPileTextAI = nullptr;
    engine::RichText* discardPileTextAI = nullptr;
    engine::RichText* manaTextAI = nullptr;
    bool showInfoText = true;

    // ---- operations ----
    bool CanPlayerInterract() const;
    void PressedEndTurn();
    void HighlightValidTargetForHandVCs();
    void HighlightValidTargetForBoardVCs();
    void ShowPileList(int which);  // 0 own draw, 1 own discard, 2 enemy draw, 3 enemy discard
    // The replay's flags as they stand.
    ReplayFlags Flags() const;

    // ---- BattleHud ----
    void AfterProcessingEvents() override;
    void RenderBattleInfo(int round) override;
    void SetupBattle() override {}

    // ---- component ----
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // The controls' places for the screen's shape: the layout file's on wide screens; on upright
    // screens the rows above and below the board, grown by the interface scale.
    void FitToScreen(const UprightLayout& layout);

private:
    struct Placement {
        engine::Node* node = nullptr;
        engine::Vec2 anchor, pos;
        float scale = 1;
    };
    std::vector<Placement> wide_;
    // The history's group and its panel as the layout file places them.
    engine::Node* historyGroup_ = nullptr;
    engine::Node* historyPanel_ = nullptr;
    engine::Vec2 historyGroupAnchor_, historyPanelAnchor_, historyPanelPivot_, historyPanelPos_;
    void OnTooltip(const engine::Node* rect, bool hovered);
    void FitHistory(const UprightLayout& layout);
    void RefreshHighlights();
    bool InRun() const;
    engine::SubscriptionBag subs_;
};

}  // namespace fb
