#pragma once
// DiscoverMenu: the card-choice panel, a row of cards above the battle (or any screen) from which
// the player chooses some, or which the player only looks at. It answers five messages:
//   UIEventShowMulligan, UIEventShowEndTurnDiscard, UIEventShowDiscover  - choose; a new request
//                                                    replaces the one shown
//   UIEventShowCardList (a pile's cards), UIEventShowBattleRewards (cards won) - look only;
//                                                    dropped while the panel is open
// Confirming closes it and calls the request's action with the positions of the chosen cards in
// the request's list, in the order they were chosen. A single pick (bounds 1 and 1) has no
// confirm button: the click confirms.
//
// On an upright screen the row becomes a grid of three columns that scrolls up and down.
// Hovering a card of the row zooms it in the inspector. The show/hide button folds the panel away
// to look at the board while the panel still counts as open; the battle screen installs
// `onPanelToggled` to hide and show its attack arrow with it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/controls.h"
#include "engine/sdl/node.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

class Card;
class VisibleCard;

class DiscoverMenu : public BasicMenu {
public:
    // Local scale of the row's card widgets: from a 1280 x 720 screen up their rules text is
    // about 10 pixels tall.
    static constexpr float CardScale = 0.34f;
    // Space between two cards of the row and before the first, canvas units.
    static constexpr float CardGap = 60;

    // Builds the panel from assets/layouts/DiscoverMenu.json under `screenNode`.
    static BasicMenu* Build(engine::Node& screenNode);

    engine::Node* discoverPanel = nullptr;
    engine::Node* vCHolder = nullptr;
    engine::ScrollView* scrollView = nullptr;
    std::vector<VisibleCard*> visibleCards;
    std::vector<std::shared_ptr<Card>> cardsChosen;
    int minChosen = 0;
    int maxChosen = 0;
    std::function<void(const std::vector<int>&)> actionToPerformOnConfirm;
    engine::RichText* headingText = nullptr;
    engine::Button* confirmButton = nullptr;
    engine::RichText* confirmLabel = nullptr;
    std::string noSelectedItemsButtonLabel;
    std::string selectedItemsButtonLabel;
    engine::Button* showHideButton = nullptr;
    engine::RichText* showHideLabel = nullptr;
    // Arrows at the ends of a row that runs past the screen, each shown while there are cards
    // beyond its end; a press scrolls the row by a screenful (dragging and the wheel scroll too).
    engine::Button* scrollLeftButton = nullptr;   // "ScrollLeftButton"
    engine::Button* scrollRightButton = nullptr;  // "ScrollRightButton"
    // Room kept at each end of the row for its arrow, canvas units.
    static constexpr float ArrowRoom = 260;
    bool canSelectCards = false;

    // Called with the panel's new state when the show/hide button folds it away or back.
    static inline std::function<void(bool shown)> onPanelToggled;

    std::string ScreenName() const override { return "DiscoverMenu"; }
    void Awake() override;
    void Update(float dt) override;

    void ShowDiscover(const std::vector<std::shared_ptr<Card>>& cardsToShow, int minChosen, int maxChosen,
                      std::function<void(const std::vector<int>&)> actionToPerformOnConfirm);
    void ClickedVisibleCard(VisibleCard* vc);
    void PressedContinue();
    void PressedShowHide();
    // Scrolls the row a screenful towards its end (direction 1) or its start (-1).
    void ScrollRow(int direction);

protected:
    void OnFirstActive() override;

private:
    // Heading, both labels, the none-chosen label on the button and whether clicks choose.
    void Prepare(const std::string& heading, const std::string& noneLabel, const std::string& someLabel, bool canSelect);
    void FitToScreen();
    void ArrangeRow();
    // Upright screens: the cards in rows of GridColumns, scrolled up and down.
    void ArrangeGrid();
    void RefreshConfirm();
    // How much wider the row is than its view, canvas units (0: it fits).
    float RowOverflow() const;
    void RefreshArrows();
    bool IsSinglePick() const { return minChosen == 1 && maxChosen == 1; }
    bool IsMine(const VisibleCard* vc) const;
    int observedCount_ = -1;
    float designViewWidth_ = 0;
    engine::Vec2 designViewSize_, designViewPos_, designHeadingPos_, designHeadingSize_, designConfirmPos_;
    bool grid_ = false;
    float gridCardScale_ = CardScale;

public:
    // Columns of the grid on upright screens, and how much larger its cards are than the row's.
    static constexpr int GridColumns = 3;
    static constexpr float MaxGridGrowth = 1.5f;
};

}  // namespace fb
