#include "shell/widgets/discover_menu.h"

#include <algorithm>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/layout.h"
#include "game/card.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/ui_events.h"
#include "shell/widgets/visible_card.h"

namespace fb {

using engine::Node;

namespace {

constexpr engine::Color kChosen{0, 1, 1, 1};

MenuControl* Mc() { return MenuControl::Instance; }

std::string Term(const std::string& term) { return Mc() ? Mc()->GetLocalizedString(term) : term; }

void Sound(const char* name) {
    if (Mc()) Mc()->PlaySound("SFX", name);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

BasicMenu* DiscoverMenu::Build(Node& screenNode) {
    if (!ScreenLayout::LoadScreen("DiscoverMenu", screenNode)) return nullptr;
    return screenNode.AddComponent<DiscoverMenu>();
}

void DiscoverMenu::Awake() {
    Node& root = *GetNode();
    if (Node* n = root.Find("ScrollView")) designViewWidth_ = n->RectSize().x;
    discoverPanel = root.Find("DiscoverPanel");
    vCHolder = root.Find("VCHolder");
    if (Node* n = root.Find("ScrollView")) scrollView = n->GetComponent<engine::ScrollView>();
    if (Node* n = root.Find("HeadingText")) headingText = n->GetComponent<engine::RichText>();
    if (Node* n = root.Find("ConfirmButton")) {
        confirmButton = n->GetComponent<engine::Button>();
        confirmLabel = n->GetComponentInChildren<engine::RichText>(true);
    }
    if (Node* n = root.Find("ShowHideButton")) {
        showHideButton = n->GetComponent<engine::Button>();
        showHideLabel = n->GetComponentInChildren<engine::RichText>(true);
    }
    if (!discoverPanel || !vCHolder || !headingText || !confirmButton || !showHideButton)
        engine::LogError("Card-choice panel: its layout lacks a part");
}

void DiscoverMenu::OnFirstActive() {
    if (showHideButton) showHideButton->onClick.Subscribe([this] { PressedShowHide(); }, this);
    if (confirmButton)
        confirmButton->onClick.Subscribe(
            [this] {
                Sound("PressButton");
                PressedContinue();
            },
            this);

    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<VisibleCardInteraction>(this, [this](const VisibleCardInteraction& m) {
        if (!IsOpen() || !IsMine(m.vc)) return;
        switch (m.interactionType) {
            case UIInteractionType::PointerEnter: {
                UIEventShowZoomedCard zoom;
                zoom.card = m.vc->GetCard();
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
        Prepare(ReplaceAll(Term("EndOfTurnDiscardPrompt"), "{{X}}", std::to_string(m.minChosen)), Term("Discard"), Term("Discard"), true);
        ShowDiscover(m.cardsToShow, m.minChosen, m.maxChosen, m.actionToPerformOnConfirm);
    });
    broker.Subscribe<UIEventShowCardList>(this, [this](const UIEventShowCardList& m) {
        if (IsOpen()) return;
        Prepare(m.promptToShow, Term("Back"), Term("Back"), false);
        ShowDiscover(m.cardsToShow, 0, 0, nullptr);
    });
    broker.Subscribe<UIEventShowBattleRewards>(this, [this](const UIEventShowBattleRewards& m) {
        if (IsOpen()) return;
        Prepare(m.promptToShow, Term("Continue"), Term("Continue"), false);
        ShowDiscover(m.cardsToShow, 0, 0, m.actionToPerform);
    });
    broker.Subscribe<UIEventShowDiscover>(this, [this](const UIEventShowDiscover& m) {
        std::string heading = Term(m.promptID);
        if (Mc()) heading = Mc()->ReplaceCardIDsWithNames(heading);
        Prepare(heading, Term("Confirm"), Term("Confirm"), true);
        ShowDiscover(m.cardsToShow, m.minChosen, m.maxChosen, m.actionToPerformOnConfirm);
    });
}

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

void DiscoverMenu::ShowDiscover(const std::vector<std::shared_ptr<Card>>& cardsToShow, int minC, int maxC,
                                std::function<void(const std::vector<int>&)> action) {
    if (discoverPanel) discoverPanel->SetActive(true);
    if (showHideLabel) showHideLabel->SetText(Term("DiscoverHidePanel"));
    ShowMenu(false);
    actionToPerformOnConfirm = std::move(action);
    minChosen = minC;
    maxChosen = maxC;
    cardsChosen.clear();
    if (confirmButton) {
        confirmButton->GetNode()->SetActive(!IsSinglePick());
        confirmButton->interactable = minChosen <= 0 && 0 <= maxChosen;
    }
    observedCount_ = 0;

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
    ArrangeRow();
    if (scrollView) {
        scrollView->StopMovement();
        scrollView->SetHorizontalNormalizedPosition(0);
    }
}

// On a canvas taller than 16:9 (a phone held upright) the panel grows, up to 1.8 times, so that
// the cards stay legible; the row then scrolls within the screen's width.
void DiscoverMenu::FitToScreen() {
    if (!discoverPanel) return;
    engine::Vec2 canvas = GetNode()->RectSize();
    if (canvas.x <= 0 || canvas.y <= 0) return;
    float s = std::clamp((canvas.y / canvas.x) / (2160.0f / 3840.0f), 1.0f, 1.8f);
    discoverPanel->SetLocalScale(s);
    if (scrollView && designViewWidth_ > 0)
        scrollView->GetNode()->SetRectWidth(std::min(designViewWidth_, (canvas.x - 2 * CardGap) / s));
    if (showHideButton) {
        Node* b = showHideButton->GetNode();
        b->SetLocalScale(s);
        float halfWidth = b->RectSize().x / 2 * s;
        b->SetAnchoredPosition({std::min(1400.0f, canvas.x / 2 - halfWidth - CardGap), -660 * s});
    }
}

// The cards side by side from the left of the row; a row narrower than the view is centred.
void DiscoverMenu::ArrangeRow() {
    const float cardW = VisibleCard::Width * CardScale;
    const float n = static_cast<float>(visibleCards.size());
    float needed = n * cardW + (n + 1) * CardGap;
    Node* view = scrollView && scrollView->viewport ? scrollView->viewport : (scrollView ? scrollView->GetNode() : vCHolder->Parent());
    float viewW = view ? view->RectSize().x : needed;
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

void DiscoverMenu::Update(float) {
    if (!confirmButton) return;
    int count = static_cast<int>(cardsChosen.size());
    if (count != observedCount_) {
        observedCount_ = count;
        RefreshConfirm();
    }
}

void DiscoverMenu::RefreshConfirm() {
    if (!confirmButton) return;
    int count = static_cast<int>(cardsChosen.size());
    confirmButton->interactable = minChosen <= count && count <= maxChosen;
}

void DiscoverMenu::ClickedVisibleCard(VisibleCard* vc) {
    if (!canSelectCards || !vc) return;
    std::shared_ptr<Card> card = vc->GetCard();
    if (IsSinglePick()) {
        cardsChosen = {card};
        for (VisibleCard* other : visibleCards)
            if (other != vc) other->StopHighlight();
        vc->ShowHighlighted(kChosen);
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
    HideMenu(false);
    if (!actionToPerformOnConfirm) return;
    std::vector<int> indices;
    indices.reserve(cardsChosen.size());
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

void DiscoverMenu::PressedShowHide() {
    Sound("PressButton");
    if (!discoverPanel) return;
    bool shown = !discoverPanel->ActiveSelf();
    discoverPanel->SetActive(shown);
    if (showHideLabel) showHideLabel->SetText(Term(shown ? "DiscoverHidePanel" : "DiscoverShowPanel"));
    if (onPanelToggled) onPanelToggled(shown);
}

}  // namespace fb
