#pragma once
// TutorialMenu: the overlay that draws the tutorial messages of the tutorial battles and of the
// deck-building tutorial. It lies over every screen with two instruction panels (left, right),
// five information panels (centre, left, right, down, up) and a full-screen blocking panel;
// prompts go to the controller's centre notification. It opens when the replay shows the start
// of a tutorial and closes with the battle screen; the deck-building tutorial opens and closes it
// itself. Its buttons only run the actions the messages carry.
//
// While it exists it also answers the tutorial scripts' questions about the battle screen
// (tutorial::ScreenHooks): where its widgets stand, and pausing and resuming the replay.
//
// Layout (assets/layouts/TutorialMenu.json), nodes found by name:
//   BlockingPanel                                  full-screen, shown with an information panel
//   InstructionPanelLeft, InstructionPanelRight    frame image, vertical layout, fitter; child Text
//   InformationPanelCentre/Left/Right/Down/Up      buttons; children Text, ContinueHint (hidden on
//                                                  copies), and but the centre one a Pointer
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battles/tutorial_messages.h"
#include "battles/tutorial_script.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

class TutorialMenu : public BasicMenu, public tutorial::ScreenHooks {
public:
    static TutorialMenu* Instance;
    // A box in world units.
    struct Box {
        float left, right, bottom, top;
    };

    engine::Node* blockingPanel = nullptr;
    engine::Node* instructionPanelLeft = nullptr;
    engine::Node* instructionPanelRight = nullptr;
    engine::Button* informationPanelCentre = nullptr;
    engine::Button* informationPanelLeft = nullptr;
    engine::Button* informationPanelRight = nullptr;
    engine::Button* informationPanelDown = nullptr;
    engine::Button* informationPanelUp = nullptr;
    // The action of the information panel on screen; run at most once.
    std::function<void()> actionToPerform;
    // Copies of information panels made since the last hide.
    std::vector<engine::Node*> spawnedPanels;
    // Each instruction panel's own style, remembered the first time it is styled.
    struct InstructionStyle {
        std::shared_ptr<engine::Sprite> sprite;
        float borderScale = 1;
        engine::Padding padding;
        engine::Vec2 size;
    };
    std::map<engine::Node*, InstructionStyle> instructionStyles;

    // World height of the lower edge of an instruction panel placed above the board.
    static constexpr float AboveBoardHeight = 3.8f;
    // Pixels-per-unit multiplier of the compact instruction frame: its borders are drawn at
    // kFrameBorderUnits / CompactFrameScale canvas units per sprite pixel.
    static constexpr float CompactFrameScale = 4.0f;
    static constexpr float kFrameBorderUnits = 6.0f;
    static constexpr float kFontSize = 72;
    // Canvas units a label copy keeps beyond its words and padding.
    static constexpr float kLabelSlack = 24;

    static BasicMenu* Build(engine::Node& screenNode);
    TutorialMenu();
    ~TutorialMenu() override;
    std::string ScreenName() const override { return "TutorialMenu"; }
    void Awake() override;
    void OnDestroy() override;

    void HidePanels();
    void PerformAction();
    void ShowInstruction(const std::string& textToShow, engine::Node* panel, engine::Vec3 position);
    void ShowInformation(const std::string& promptText, engine::Button* panel, engine::Vec3 position,
                         std::function<void()> action, bool wideSize);
    void SpawnInformation(const std::string& promptText, engine::Button* panel, engine::Vec3 position);
    void SetInstructionStyle(engine::Node* panel, bool compact);
    void PlaceAboveBoard(engine::Node* panel);
    void KeepOnScreen(engine::Node* panel);
    // Moves a side panel until the tip of its pointer reaches the edge of the widget whose centre
    // the screen hooks gave (nothing for a place they did not give).
    void PointAt(engine::Node* panel, TutorialInfoType type, engine::Vec3 widgetCentre);
    // Moves a panel the shortest way that leaves every area uncovered and keeps it on screen; a
    // side panel's arrow keeps reaching `aimed` where a place allows it. A panel with no clear
    // place stays where it is.
    void KeepClear(engine::Node* panel, const std::vector<WorldArea>& areas, const WorldArea* aimed = nullptr);
    // World units between a moved panel and what it keeps clear of.
    static constexpr float kClearGap = 0.1f;
    // What no tutorial panel covers: the battle screen's HUD (its counters, the end-turn and
    // menu buttons) while that screen is open, and the tutorial's own labels on screen but
    // `except`.
    std::vector<WorldArea> AreasToKeepClear(const engine::Node* except) const;
    // The box of the widget whose centre the screen hooks gave lately (none for another place).
    std::optional<WorldArea> AimedArea(const std::optional<engine::Vec3>& widgetCentre) const;
    // The widget a panel on screen was placed by, when the hooks gave it (for the tests).
    engine::Node* AimedWidget(const engine::Node* panel) const;
    // The prompt's frame as it stands once it has grown in (null when no prompt is open).
    engine::Node* PromptFrame() const;
    // Names of the battle screen's HUD controls that the panels keep clear of.
    static const std::vector<std::string>& HudControlNames();
    // Grows a panel on a screen held upright (scale 1 on wide screens), as far as `across` of
    // them fit side by side in the width.
    void ScaleForScreen(engine::Node* panel, int across = 1);

    // The information panel of a type, or null for a type outside the five.
    engine::Button* InformationPanel(TutorialInfoType type) const;

    // ---- tutorial::ScreenHooks ----
    std::optional<engine::Vec3> WidgetPosition(tutorial::Anchor anchor) override;
    std::optional<engine::Vec3> BoardSlotPosition(int laneIndex, int playerIndex, CardLocation zone) override;
    std::optional<engine::Vec3> CardWidgetPosition(int32_t saveID) override;
    void PauseReplay() override;
    void ResumeReplay() override;
    void ShowNewEvents() override;

protected:
    void OnFirstActive() override;

private:
    static std::string Names(const std::string& text);
    // The widgets whose places the hooks gave lately, for PointAt.
    engine::Vec3 HandOut(engine::Node* widget);
    engine::Node* HandedOut(const engine::Vec3& widgetCentre) const;
    static constexpr size_t kHandedOutKept = 16;
    std::vector<std::pair<engine::Vec3, engine::NodeRef>> handedOut_;
    // Keeps a panel clear of the HUD, the labels and the widget it was placed by, and remembers that widget.
    void ClearOfAll(engine::Node* panel, const std::optional<engine::Vec3>& widgetCentre,
                    const std::optional<WorldArea>& alsoClear = std::nullopt);
    // Moves the open prompt off the HUD and the labels shown with it.
    void ClearPrompt();
    // A panel's arrow: which side of the panel it stands on, pointing away from it.
    enum class PointerSide { Left, Right, Down, Up };
    struct PointerPose {
        engine::Vec2 anchorMin, anchorMax, position;
        float rotation = 0;
    };
    // The arrows of the panels as the layout gives them, restored before each showing.
    std::map<const engine::Node*, PointerPose> pointerPoses_;
    void RestorePointer(engine::Node* panel);
    // The side of a panel facing the aimed box an arrow's length away, when an arrow there can
    // touch it within what the two share along that side.
    static std::optional<PointerSide> FacingSide(const Box& panel, const Box& aim, float reach, const Box& arrow);
    void TurnPointer(engine::Node* panel, engine::Node* pointer, PointerSide side, const Box& aim);
    std::map<const engine::Node*, engine::NodeRef> aimedBy_;
    static void SetText(engine::Node* panel, const std::string& text);
    engine::Node* BattleNode(const std::string& name) const;
};

}  // namespace fb
