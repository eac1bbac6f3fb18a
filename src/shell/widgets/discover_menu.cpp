/*
 * Turns choice and look-only requests from the message broker into one reusable card panel. A
 * request sets the texts and the selection mode through Prepare, then ShowDiscover resets the
 * chosen cards, rebuilds the card widgets, and has FitToScreen pick row or grid before the
 * matching arrange step places them. Card clicks come back through the same broker and edit
 * cardsChosen, whose size decides whether the confirm button can be pressed. PressedContinue hides
 * the menu and hands the chosen positions to the stored action. The layout's own sizes are saved
 * once on waking, because FitToScreen starts from them again on each request.
 */
#include "shell/widgets/discover_menu.h"

#include <algorithm>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/layout.h"
#include "game/card.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"
#include "shell/widgets/visible_card.h"

namespace fb {

using engine::Node;

namespace {

constexpr engine::Color kChosen{0, 1, 1, 1};

// Falls back to the term itself when there is no menu control, so the labels still get some text.
std::string Term(const std::string& term) { return Mc() ? Mc()->GetLocalizedString(term) : term; }

void Sound(const char* name) {
    if (Mc()) Mc()->PlaySound("SFX", name);
}

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty match would be found at each step and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Returns null when the layout fails to load, and then no component is added to the node.
BasicMenu* DiscoverMenu::Build(Node& screenNode) {
    if (!ScreenLayout::LoadScreen("DiscoverMenu", screenNode)) return nullptr;
    return screenNode.AddComponent<DiscoverMenu>();
}

// The design sizes and positions must be read here, before the first request, because FitToScreen
// overwrites them on the nodes. Missing required parts are only logged, which is why the later
// methods test their pointers before use.
void DiscoverMenu::Awake() {
    Node& root = *GetNode();
    if (Node* n = FindNode(root, "ScrollView")) {
        designViewWidth_ = n->RectSize().x;
        designViewSize_ = n->SizeDelta();
        designViewPos_ = n->AnchoredPosition();
    }
    if (Node* n = FindNode(root, "HeadingText")) {
        designHeadingPos_ = n->AnchoredPosition();
        designHeadingSize_ = n->SizeDelta();
    }
    if (Node* n = FindNode(root, "ConfirmButton")) designConfirmPos_ = n->AnchoredPosition();
    discoverPanel = FindNode(root, "DiscoverPanel");
    vCHolder = FindNode(root, "VCHolder");
    scrollView = FindWidget<engine::ScrollView>(root, "ScrollView");
    headingText = FindWidget<engine::RichText>(root, "HeadingText");
    if (Node* n = FindNode(root, "ConfirmButton")) {
        confirmButton = n->GetComponent<engine::Button>();
        confirmLabel = n->GetComponentInChildren<engine::RichText>(true);
    }
    if (Node* n = FindNode(root, "ShowHideButton")) {
        showHideButton = n->GetComponent<engine::Button>();
        showHideLabel = n->GetComponentInChildren<engine::RichText>(true);
    }
    if (Node* n = root.Find("ScrollLeftButton")) scrollLeftButton = n->GetComponent<engine::Button>();
    if (Node* n = root.Find("ScrollRightButton")) scrollRightButton = n->GetComponent<engine::Button>();
    if (!discoverPanel || !vCHolder || !headingText || !confirmButton || !showHideButton)
        engine::LogError("Card-choice panel: its layout lacks a part");
}

void DiscoverMenu::OnFirstActive() {
    if (showHideButton) showHideButton->onClick.Subscribe([this] { PressedShowHide(); }, this);
    // The direction is captured by an explicit copy because a structured binding cannot be
    // captured by plain name in every C++ standard, and the handler outlives the loop.
    for (auto [arrow, direction] : {std::pair{scrollLeftButton, -1}, std::pair{scrollRightButton, 1}})
        if (arrow)
            arrow->onClick.Subscribe(
                [this, direction = direction] {
                    Sound("PressButton");
                    ScrollRow(direction);
                },
                this);
    if (confirmButton)
        confirmButton->onClick.Subscribe(
            [this] {
                Sound("PressButton");
                PressedContinue();
            },
            this);

    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<VisibleCardInteraction>(this, [this](const VisibleCardInteraction& m) {
        // The broker delivers interactions of card widgets from other places too, so only those of
        // widgets in the current row are acted on, and only while the menu is open.
        if (!IsOpen() || !IsMine(m.vc)) return;
        switch (m.interactionType) {
            case UIInteractionType::PointerEnter: {
                UIEventShowZoomedCard zoom;
                zoom.card = m.vc->GetCard();
                zoom.vc = m.vc;
                engine::MessageBroker::Instance().Publish(zoom);
                break;
            }
            case UIInteractionType::PointerExit: engine::MessageBroker::Instance().Publish(UIEventHideZoomedCard{}); break;
            case UIInteractionType::PointerClick:
                Sound("SelectItem");
                ClickedVisibleCard(m.vc);
                break;
            default: break;
        }
    });
    broker.Subscribe<UIEventShowMulligan>(this, [this](const UIEventShowMulligan& m) {
        Prepare(Term("MulliganPrompt"), Term("Keep All"), Term("Redraw"), true);
        ShowDiscover(m.cardsToShow, m.minChosen, m.maxChosen, m.actionToPerformOnConfirm);
    });
    broker.Subscribe<UIEventShowEndTurnDiscard>(this, [this](const UIEventShowEndTurnDiscard& m) {
        // The prompt carries the number to discard: with minChosen 2, "{{X}}" becomes "2". Both
        // labels are the same, so the button text does not change with the selection.
        Prepare(ReplaceAll(Term("EndOfTurnDiscardPrompt"), "{{X}}", std::to_string(m.minChosen)), Term("Discard"), Term("Discard"), true);
        ShowDiscover(m.cardsToShow, m.minChosen, m.maxChosen, m.actionToPerformOnConfirm);
    });
    broker.Subscribe<UIEventShowCardList>(this, [this](const UIEventShowCardList& m) {
        if (IsOpen()) return;
        Prepare(m.promptToShow, Term("Back"), Term("Back"), false);
        // Bounds 0 and 0 leave the confirm button enabled with nothing chosen, so it serves as the
        // way out. The null action makes PressedContinue do no more than close the panel.
        ShowDiscover(m.cardsToShow, 0, 0, nullptr);
    });
    broker.Subscribe<UIEventShowBattleRewards>(this, [this](const UIEventShowBattleRewards& m) {
        if (IsOpen()) return;
        Prepare(m.promptToShow, Term("Continue"), Term("Continue"), false);
        ShowDiscover(m.cardsToShow, 0, 0, m.actionToPerform);
    });
    broker.Subscribe<UIEventShowDiscover>(this, [this](const UIEventShowDiscover& m) {
        std::string heading = Term(m.promptID);
        // Card ids are replaced after the lookup, as they stand in the localized text rather than
        // in the prompt's key.
        if (Mc()) heading = Mc()->ReplaceCardIDsWithNames(heading);
        Prepare(heading, Term("Confirm"), Term("Confirm"), true);
        ShowDiscover(m.cardsToShow, m.minChosen, m.maxChosen, m.actionToPerformOnConfirm);
    });
}

// Call it before ShowDiscover: it puts the none-chosen label on the button, which matches the
// empty selection ShowDiscover starts with.
void DiscoverMenu::Prepare(const std::string& heading, const std::string& noneLabel, const std::string& someLabel, bool canSelect) {
    if (headingText) headingText->SetText(heading);
    noSelectedItemsButtonLabel = noneLabel;
    selectedItemsButtonLabel = someLabel;
    if (confirmLabel) confirmLabel->SetText(noSelectedItemsButtonLabel);
    canSelectCards = canSelect;
}

bool DiscoverMenu::IsMine(const VisibleCard* vc) const {
    return vc && std::find(visibleCards.begin(), visibleCards.end(), vc) != visibleCards.end();
}

// Starts a request from a clean state, whatever the last one left behind. The cards must exist
// before FitToScreen, which counts them to size the grid, and FitToScreen must run before the
// arrange step, which reads grid_ and gridCardScale_.
void DiscoverMenu::ShowDiscover(const std::vector<std::shared_ptr<Card>>& cardsToShow, int minC, int maxC,
                                std::function<void(const std::vector<int>&)> action) {
    // The previous request may have been closed or replaced while the panel was folded away, so
    // the panel and the button's label are both put back to the unfolded state.
    if (discoverPanel) discoverPanel->SetActive(true);
    if (showHideLabel) showHideLabel->SetText(Term("DiscoverHidePanel"));
    ShowMenu(false);
    actionToPerformOnConfirm = std::move(action);
    minChosen = minC;
    maxChosen = maxC;
    cardsChosen.clear();
    if (confirmButton) {
        confirmButton->GetNode()->SetActive(!IsSinglePick());
        // The same test as RefreshConfirm with a count of 0. Bounds 0 to 3 enable the button at
        // once; bounds 2 to 2 keep it disabled until two cards are chosen.
        confirmButton->interactable = minChosen <= 0 && 0 <= maxChosen;
    }
    observedCount_ = 0;

    // The pointers are dropped before their nodes are destroyed, so the list never refers to
    // widgets of the earlier request. The loop runs backwards so that the remaining indices stay
    // valid if a child leaves the holder at once.
    visibleCards.clear();
    if (!vCHolder) return;
    for (int i = vCHolder->ChildCount() - 1; i >= 0; --i) Node::Destroy(vCHolder->Child(i));
    for (const auto& card : cardsToShow) {
        VisibleCard* vc = VisibleCard::Create(vCHolder);
        if (!vc) continue;
        vc->RenderCard(card.get());
        visibleCards.push_back(vc);
        vc->GetNode()->SetLocalScale(CardScale);
        vc->DisplayCardType();
    }
    FitToScreen();
    if (grid_) ArrangeGrid();
    else ArrangeRow();
    // Done after arranging, since the normalized position depends on the new content size.
    // Stopping first keeps leftover motion from carrying the new cards away from the start.
    if (scrollView) {
        scrollView->StopMovement();
        scrollView->SetNormalizedPosition({0, 1});
    }
}

// On a canvas taller than 16:9 the panel grows, up to 1.8 times, so that the cards stay legible;
// the row then scrolls within the screen's width. On a canvas taller than wide the cards stand
// in a grid as wide as the screen, with the heading above and the buttons below it.
void DiscoverMenu::FitToScreen() {
    if (!discoverPanel) return;
    engine::Vec2 canvas = GetNode()->RectSize();
    if (canvas.x <= 0 || canvas.y <= 0) return;
    // The height-to-width ratio relative to 16:9. A 3840 x 2160 canvas gives 1, 3840 x 2880 gives
    // 0.75 / 0.5625 = 1.33, and 2160 x 3840 gives 3.16, which is cut to 1.8.
    float s = std::clamp((canvas.y / canvas.x) / (2160.0f / 3840.0f), 1.0f, 1.8f);
    discoverPanel->SetLocalScale(s);
    grid_ = canvas.y > canvas.x && scrollView;
    Node* view = scrollView ? scrollView->GetNode() : nullptr;
    Node* heading = headingText ? headingText->GetNode() : nullptr;
    Node* confirm = confirmButton ? confirmButton->GetNode() : nullptr;
    float buttonsY = -660;
    // Back to the design placement first, so that a request shown after the screen changed shape
    // does not inherit the grid's sizes, or the other way round.
    if (view) {
        view->SetSizeDelta(designViewSize_);
        view->SetAnchoredPosition(designViewPos_);
        scrollView->horizontal = !grid_;
        scrollView->vertical = grid_;
    }
    if (heading) {
        heading->SetAnchoredPosition(designHeadingPos_);
        heading->SetSizeDelta(designHeadingSize_);
    }
    if (confirm) confirm->SetAnchoredPosition(designConfirmPos_);
    if (grid_) {
        // The grid's width in the panel's units, its cards as large as three columns allow.
        const float width = (canvas.x - 2 * CardGap) / s;
        const float column = width / GridColumns;
        gridCardScale_ = std::min(CardScale * MaxGridGrowth, (column - CardGap) / VisibleCard::Width);
        const float rowH = VisibleCard::Height * gridCardScale_ + CardGap;
        const int n = static_cast<int>(visibleCards.size());
        // Division rounded up: 7 cards give (7 + 2) / 3 = 3 rows. An empty list still counts as
        // one row, so the view keeps a height.
        const int rows = std::max(1, (n + GridColumns - 1) / GridColumns);
        // Heading and buttons keep 700 units between them and the screen's edges.
        const float most = std::max(canvas.y / s - 2 * 700, rowH);
        // Rows beyond the limit are reached by scrolling. On a 2160 x 3840 canvas at s = 1.8 the
        // limit is 2133 - 1400 = 733 units, but never less than one row.
        const float height = std::min(rows * rowH + CardGap, most);
        view->SetSizeDelta({width, height});
        view->SetAnchoredPosition({0, 0});
        if (heading) {
            heading->SetSizeDelta({width, designHeadingSize_.y});
            heading->SetAnchoredPosition({0, height / 2 + 200});
        }
        buttonsY = -height / 2 - 160;
        if (confirm) confirm->SetAnchoredPosition({0, buttonsY});
    } else if (scrollView && designViewWidth_ > 0) {
        // The view shrinks to leave the arrows their room. At canvas width 3840 and s = 1 at most
        // 3840 - 120 - 520 = 3200 units remain, and a view that wide puts the arrows at 1730
        // either side of the middle.
        const float width = std::min(designViewWidth_, (canvas.x - 2 * CardGap) / s - 2 * ArrowRoom);
        view->SetRectWidth(width);
        const float arrowX = width / 2 + ArrowRoom / 2;
        if (scrollLeftButton) scrollLeftButton->GetNode()->SetAnchoredPosition({-arrowX, designViewPos_.y});
        if (scrollRightButton) scrollRightButton->GetNode()->SetAnchoredPosition({arrowX, designViewPos_.y});
    }
    if (showHideButton) {
        Node* b = showHideButton->GetNode();
        // This button gets the scale itself and its position is multiplied by s, so it is placed
        // in canvas units. The x limit keeps its scaled right edge a CardGap inside the canvas.
        b->SetLocalScale(s);
        float halfWidth = b->RectSize().x / 2 * s;
        if (grid_) buttonsY -= 200;  // below the confirm button, which takes the middle
        b->SetAnchoredPosition({std::min(1400.0f, canvas.x / 2 - halfWidth - CardGap), buttonsY * s});
    }
}

// Rows of GridColumns from the top; a short last row is centred.
void DiscoverMenu::ArrangeGrid() {
    Node* view = scrollView->viewport ? scrollView->viewport : scrollView->GetNode();
    const float viewW = view->RectSize().x;
    const float cardH = VisibleCard::Height * gridCardScale_;
    const int n = static_cast<int>(visibleCards.size());
    const int rows = std::max(1, (n + GridColumns - 1) / GridColumns);
    const float rowH = cardH + CardGap;
    vCHolder->SetAnchors({0, 1}, {1, 1});
    vCHolder->SetPivot({0.5f, 1});
    // At least as tall as the view, so a short grid stays at the top instead of leaving the
    // content smaller than its window.
    vCHolder->SetSizeDelta({0, std::max(rows * rowH + CardGap, view->RectSize().y)});
    vCHolder->SetAnchoredPosition({0, 0});
    const float column = viewW / GridColumns;
    for (int i = 0; i < n; ++i) {
        const int row = i / GridColumns, col = i % GridColumns;
        const int inRow = std::min(GridColumns, n - row * GridColumns);
        // The last term shifts a short row by half of its empty columns. With 7 cards the seventh
        // is alone in its row and lands at 0.5 + 1 = 1.5 columns, the middle; two cards would
        // stand at 1 and 2 columns.
        const float x = column * (static_cast<float>(col) + 0.5f + static_cast<float>(GridColumns - inRow) / 2);
        Node* node = visibleCards[static_cast<size_t>(i)]->GetNode();
        node->SetLocalScale(gridCardScale_);
        node->SetAnchors({0, 1}, {0, 1});
        node->SetAnchoredPosition({x, -(CardGap + rowH * static_cast<float>(row) + cardH / 2)});
    }
    engine::Layout::Rebuild(vCHolder);
}

// The cards side by side from the left of the row; a row narrower than the view is centred.
void DiscoverMenu::ArrangeRow() {
    const float cardW = VisibleCard::Width * CardScale;
    const float n = static_cast<float>(visibleCards.size());
    float needed = n * cardW + (n + 1) * CardGap;
    Node* view = scrollView && scrollView->viewport ? scrollView->viewport : (scrollView ? scrollView->GetNode() : vCHolder->Parent());
    float viewW = view ? view->RectSize().x : needed;
    // The content is never narrower than the view, and the spare space is split on both sides. If
    // the cards need 1000 units in a view of 1600, the first card's left edge is at 300 + 60 =
    // 360.
    float width = std::max(needed, viewW);
    vCHolder->SetAnchors({0, 0}, {0, 1});
    vCHolder->SetPivot({0, 0.5f});
    vCHolder->SetSizeDelta({width, 0});
    vCHolder->SetAnchoredPosition({0, 0});
    float x = (width - needed) / 2 + CardGap + cardW / 2;
    for (VisibleCard* vc : visibleCards) {
        Node* n = vc->GetNode();
        n->SetAnchors({0, 0.5f}, {0, 0.5f});
        n->SetAnchoredPosition({x, 0});
        x += cardW + CardGap;
    }
    engine::Layout::Rebuild(vCHolder);
}

// The arrows are checked each frame because dragging and the wheel move the row without calling
// ScrollRow. The confirm button is refreshed only when the number of chosen cards differs from the
// last one seen.
void DiscoverMenu::Update(float) {
    RefreshArrows();
    if (!confirmButton) return;
    int count = static_cast<int>(cardsChosen.size());
    if (count != observedCount_) {
        observedCount_ = count;
        RefreshConfirm();
    }
}

float DiscoverMenu::RowOverflow() const {
    if (!scrollView || !vCHolder || grid_) return 0;
    const Node* view = scrollView->viewport ? scrollView->viewport : scrollView->GetNode();
    return std::max(0.0f, vCHolder->RectSize().x - view->RectSize().x);
}

void DiscoverMenu::RefreshArrows() {
    const float more = RowOverflow();
    const float at = scrollView ? scrollView->HorizontalNormalizedPosition() : 0;
    // The state is compared first, so SetActive runs only on a real change and not on each frame.
    auto show = [](engine::Button* arrow, bool shown) {
        if (arrow && arrow->GetNode()->ActiveSelf() != shown) arrow->GetNode()->SetActive(shown);
    };
    // The small margins absorb rounding: an overflow of 1 unit or less counts as fitting, and a
    // position within 0.001 of an end counts as being there. In the grid the overflow is 0, so
    // both arrows stay hidden.
    show(scrollLeftButton, more > 1 && at > 0.001f);
    show(scrollRightButton, more > 1 && at < 0.999f);
}

void DiscoverMenu::ScrollRow(int direction) {
    const float more = RowOverflow();
    if (more <= 1) return;
    const Node* view = scrollView->viewport ? scrollView->viewport : scrollView->GetNode();
    // A screenful less one card, so that the card cut at the edge shows whole next.
    const float card = VisibleCard::Width * CardScale + CardGap;
    const float step = std::max(card, view->RectSize().x - card);
    // The normalized position runs from 0 to 1 over the overflow, so the step is divided by it.
    // With 1000 units of overflow and a step of 600, the first press moves from 0 to 0.6 and the
    // second reaches 1.2, clamped to 1. The early return above keeps the divisor greater than 1.
    const float at = scrollView->HorizontalNormalizedPosition() + static_cast<float>(direction) * step / more;
    scrollView->SetHorizontalNormalizedPosition(std::clamp(at, 0.0f, 1.0f));
    RefreshArrows();
}

void DiscoverMenu::RefreshConfirm() {
    if (!confirmButton) return;
    int count = static_cast<int>(cardsChosen.size());
    confirmButton->interactable = minChosen <= count && count <= maxChosen;
}

// Selects or deselects a card. Nothing stops a click beyond maxChosen: with a maximum of 3 a
// fourth card is still added, and the confirm button stays disabled until one is taken out.
void DiscoverMenu::ClickedVisibleCard(VisibleCard* vc) {
    if (!canSelectCards || !vc) return;
    std::shared_ptr<Card> card = vc->GetCard();
    if (IsSinglePick()) {
        cardsChosen = {card};
        for (VisibleCard* other : visibleCards)
            if (other != vc) other->StopHighlight();
        vc->ShowHighlighted(kChosen);
        // The action run in here may already have shown the next request and replaced the row, so
        // vc must not be touched afterwards. The lines below read only members, which then
        // describe the new request.
        PressedContinue();
    } else if (auto it = std::find(cardsChosen.begin(), cardsChosen.end(), card); it == cardsChosen.end()) {
        vc->ShowHighlighted(kChosen);
        cardsChosen.push_back(card);
    } else {
        cardsChosen.erase(it);
        vc->StopHighlight();
    }
    Sound("SelectItem");
    if (confirmLabel) confirmLabel->SetText(cardsChosen.empty() ? noSelectedItemsButtonLabel : selectedItemsButtonLabel);
    RefreshConfirm();
}

void DiscoverMenu::PressedContinue() {
    Sound("PressButton");
    // Hiding comes before the action, since an action that opens the next request would otherwise
    // have its panel closed again right away.
    HideMenu(false);
    if (!actionToPerformOnConfirm) return;
    std::vector<int> indices;
    indices.reserve(cardsChosen.size());
    // The outer loop follows the order of choosing, so picking the third card and then the first
    // yields {2, 0}. The break keeps it to one position per chosen card.
    for (const auto& chosen : cardsChosen)
        for (size_t i = 0; i < visibleCards.size(); ++i)
            if (visibleCards[i]->GetCard() == chosen) {
                indices.push_back(static_cast<int>(i));
                break;
            }
    // A copy: the action may open the next request, which replaces the stored one.
    auto action = actionToPerformOnConfirm;
    action(indices);
}

// Only the panel node is switched. HideMenu is not called and the selection is kept, so unfolding
// shows the same request with its chosen cards.
void DiscoverMenu::PressedShowHide() {
    Sound("PressButton");
    if (!discoverPanel) return;
    bool shown = !discoverPanel->ActiveSelf();
    discoverPanel->SetActive(shown);
    if (showHideLabel) showHideLabel->SetText(Term(shown ? "DiscoverHidePanel" : "DiscoverShowPanel"));
    if (onPanelToggled) onPanelToggled(shown);
}

}  // namespace fb
