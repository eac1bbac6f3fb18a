/*
 * Shows one card enlarged near the pointer with its related cards and a keyword glossary, or a
 * short tooltip, driven by broker messages. A zoom request draws the card at once but reveals it
 * only when a delayed tween fires; a hide request kills that tween. ShowZoomedCard then fills the
 * texts, stacks the related panel and places the result, in that order, because placement uses the
 * height that stacking measured. LateUpdate repeats the placement, so the panels follow the
 * pointer. All of this works on node pointers that Awake finds by name, so the layout has to be
 * loaded first.
 */
#include "shell/widgets/info_menu.h"

#include <algorithm>

#include "engine/core/broker.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/tween_scene.h"
#include "game/card.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"
#include "shell/widgets/visible_card.h"

namespace fb {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPanelOffset = 600;    // the zoomed card's centre from the pointer
constexpr float kRelatedOffset = 900;  // the related cards' panel from the zoomed card
constexpr float kSlotPadding = 30;     // inside a slot of the related cards' panel, each side
constexpr float kSlotGap = 24;         // between two slots
constexpr float kTooltipMaxWidth = 1400;
constexpr float kTooltipPadding = 40;
constexpr float kTooltipRise = 0.6f;  // world units above the pointer

// Ignores null, so parts absent from the layout need no test at the call, and reaches the node
// only when its state really changes.
void SetActive(Node* n, bool active) {
    if (n && n->ActiveSelf() != active) n->SetActive(active);
}

// Without a menu control the term itself is returned, so the text shows the raw key instead of
// nothing.
std::string Term(const std::string& term) { return Mc() ? Mc()->GetLocalizedString(term) : term; }

}  // namespace

BasicMenu* InfoMenu::Build(Node& screenNode) {
    // A failed load returns before any component is added, so the caller gets null and no
    // half-built menu.
    if (!ScreenLayout::LoadScreen("InfoMenu", screenNode)) return nullptr;
    // Nothing on the overlay takes the pointer: hovering stays with the screen below.
    auto* group = screenNode.AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    // Added last, since Awake searches the loaded layout for its parts.
    return screenNode.AddComponent<InfoMenu>();
}

void InfoMenu::Awake() {
    Node& root = *GetNode();
    textPanel = FindNode(root, "TextPanel");
    relatedPanel = FindNode(root, "RelatedPanel");
    textHolder = FindNode(root, "TextHolder");
    infoPanel = FindNode(root, "InfoPanel");
    zoomedCardHolder_ = FindNode(root, "ZoomedCardHolder");
    keywordsPanel_ = FindNode(root, "KeywordsPanel");
    keywordsText = FindWidget<engine::RichText>(root, "KeywordsText");
    textShown = FindWidget<engine::RichText>(root, "TextShown");
    effectsPanels.clear();
    // Slots are numbered without gaps: the search ends at the first missing name, so EffectSlot0,
    // EffectSlot1 and EffectSlot3 give two slots.
    for (int i = 0;; ++i) {
        Node* slot = FindNode(root, "EffectSlot" + std::to_string(i));
        if (!slot) break;
        effectsPanels.push_back(slot);
    }
    defaultEffectSprite = engine::Resources::TryLoadSprite("Images/UI/DefaultCard");
    if (zoomedCardHolder_) {
        zoomedCard = VisibleCard::Create(zoomedCardHolder_);
        if (zoomedCard) {
            // The resting scale is read before any zoom runs, because ShowZoomedCard sets the
            // node's scale to zero and grows it back to this value.
            zoomedCardScale = zoomedCard->GetNode()->LocalScale();
            zoomedCard->GetNode()->SetActive(false);
        }
    }
    // Only logged: the methods below test these pointers themselves and leave out whatever is
    // missing.
    if (!textPanel || !relatedPanel || !infoPanel || !zoomedCard || !keywordsText || !textShown)
        engine::LogError("Card inspector: its layout lacks a part; zooms or tooltips will not show");
}

void InfoMenu::OnDestroy() {
    // The timer of ShowZoomedCard and the tween of RequestZoom both capture this object, so
    // neither may outlive it.
    engine::Timers::Main().CancelOwner(this);
    engine::Tweens::Main().KillId(ZoomTweenId);
    BasicMenu::OnDestroy();
}

void InfoMenu::OnFirstActive() {
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventShowZoomedCard>(this, [this](const UIEventShowZoomedCard& m) {
        RequestZoom(m.card, m.additionalText, m.displayHand, m.vc);
    });
    broker.Subscribe<UIEventHideZoomedCard>(this, [this](const UIEventHideZoomedCard&) { CancelAndHide(); });
    broker.Subscribe<UIEventVisibleCardDestroyed>(this, [this](const UIEventVisibleCardDestroyed& m) {
        // The zoomed card is itself a VisibleCard and sends this message when HideMenu disables
        // it; without the last test, hiding the zoom would call back into CancelAndHide.
        if (!m.vc || !zoomedCard || m.vc == zoomedCard) return;
        auto shown = zoomedCard->GetCard();
        // Compares cards, not widgets, so a second widget showing the same card also ends the zoom
        // when it goes away.
        if (shown && shown == m.vc->GetCard()) CancelAndHide();
    });
    broker.Subscribe<UIEventShowTooltip>(this, [this](const UIEventShowTooltip& m) { ShowToolTip(m.textToShow); });
    // HideMenu alone leaves a pending zoom running; CancelAndHide is what kills it.
    broker.Subscribe<UIEventHideTooltip>(this, [this](const UIEventHideTooltip&) { HideMenu(false); });
}

void InfoMenu::ShowMenu(bool) {
    Node* n = GetNode();
    n->SetLocalPosition({0, 0, 0});
    SetActive(n, true);
}

// Leaves infoPanel's own flag as it is: ShowToolTip turns it on and ShowZoomedCard turns it off.
// Clearing displayHand stops LateUpdate from placing the panel for a hand card.
void InfoMenu::HideMenu(bool) {
    SetActive(GetNode(), false);
    if (zoomedCard) SetActive(zoomedCard->GetNode(), false);
    SetActive(textPanel, false);
    SetActive(relatedPanel, false);
    displayHand = false;
}

void InfoMenu::CancelAndHide() {
    engine::Tweens::Main().KillId(ZoomTweenId);
    HideMenu(false);
}

// At most one zoom is pending, since each request kills the one before. With viewDelay at 0.35, a
// second card hovered 0.2 seconds after the first drops the first zoom and appears 0.35 seconds
// after its own request.
void InfoMenu::RequestZoom(const std::shared_ptr<Card>& card, const std::string& additionalText, bool hand, VisibleCard* vc) {
    if (disableZoom) return;
    // Drawn at once, so that a widget going away while the zoom waits is matched against it.
    if (zoomedCard) zoomedCard->RenderCard(card.get());
    auto& tweens = engine::Tweens::Main();
    tweens.KillId(ZoomTweenId);
    // The widget may be destroyed during the wait, so the call looks it up when it fires instead
    // of keeping the raw pointer. The card is held by its shared pointer.
    engine::ComponentRef<VisibleCard> widget(vc);
    tweens
        .DelayedCall(
            viewDelay,
            // ShowZoomedCard plays the hover sound: once per zoom.
            [this, card, additionalText, hand, widget] { ShowZoomedCard(card, additionalText, hand, widget.Get()); },
            this)
        .SetId(ZoomTweenId)
        .SetIgnoreTimeScale();
}

void InfoMenu::ShowZoomedCard(const std::shared_ptr<Card>& card, const std::string& additionalText, bool hand, VisibleCard* vc) {
    MenuControl* mc = Mc();
    if (mc) mc->PlaySound("SFX", "Hover");
    ShowMenu(false);
    displayHand = hand;
    // For a hand card the widget itself stands in for the zoom: the enlarged copy stays hidden and
    // PlaceTextPanel hangs the text from this node.
    displayCard = hand && vc ? vc->GetNode()->Ref() : engine::NodeRef();
    inPlace_ = engine::NodeRef();
    // Climbs the parents to learn whether the widget sits in a scrolling list. Only the upright
    // layout in PlaceAboveOrBelow reads the result.
    if (!hand && vc)
        for (Node* at = vc->GetNode()->Parent(); at; at = at->Parent())
            if (at->GetComponent<engine::ScrollView>()) {
                inPlace_ = vc->GetNode()->Ref();
                break;
            }
    if (zoomedCard) SetActive(zoomedCard->GetNode(), !hand);
    SetActive(textPanel, true);
    SetActive(infoPanel, false);
    if (!hand) {
        SetActive(relatedPanel, true);
    } else {
        SetActive(relatedPanel, false);
        // For a hand card the related cards wait a further viewDelay after the texts. The timer is
        // owned by this object, so OnDestroy cancels it.
        engine::Timers::Main().After(viewDelay, [this] { SetActive(relatedPanel, true); }, this);
    }
    if (!card || !zoomedCard) return;

    // Drawn again because the card may have changed since RequestZoom drew it, and because this
    // public method can be called without a request.
    zoomedCard->RenderCard(card.get());
    zoomedCard->StopHighlight();
    zoomedCard->DisplayCardType();
    Node* zn = zoomedCard->GetNode();
    zn->SetLocalScale(Vec3{0, 0, 0});
    // An earlier growth still running would write the same scale as the new one, so it is ended
    // first.
    engine::Tweens::Main().KillTarget(zn);
    engine::ScaleTo(zn, zoomedCardScale, 0.1f).SetEase(engine::Ease::OutQuad);

    // Gathers the raw texts whose keywords need explaining: the card's own, the caller's extra
    // text and, through FillRelatedCards, those of the related cards. It must be complete before
    // FormatKeywords runs.
    std::string glossarySource(1, '\n');
    glossarySource += Term(card->GetIDForText() + "ItemDescription");
    if (!additionalText.empty()) {
        glossarySource += "\n\n";
        glossarySource += additionalText;
    }
    FillRelatedCards(*card, glossarySource);

    std::string glossary = mc ? mc->FormatKeywords(glossarySource) : std::string();
    if (keywordsText) {
        if (!glossary.empty()) keywordsText->SetText(glossary);
        // The text's parent is what gets hidden, so that StackRelatedPanel, which skips inactive
        // children, reserves no room for an empty glossary.
        SetActive(keywordsText->GetNode()->Parent(), !glossary.empty());
    }
    StackRelatedPanel();
    PlaceTextPanel();
}

// Slots are filled in order, attached cards first, then the cards named in the text. Cards beyond
// the last slot are dropped, and their texts stay out of the glossary too: with four slots and six
// cards, the last two are ignored.
void InfoMenu::FillRelatedCards(Card& card, std::string& glossarySource) {
    MenuControl* mc = Mc();
    std::vector<CardPtr> related;
    for (const auto& r : card.GetRelatedCards()) {
        if (auto* e = r->Kinds().effect; e && e->isInvisible) continue;
        related.push_back(r);
    }
    for (const CardPtr& r : card.GetCardsReferencedForInspector())
        if (r) related.push_back(r);

    for (size_t i = 0; i < effectsPanels.size(); ++i) {
        Node* slot = effectsPanels[i];
        // Slots left over from a card with more relations are switched off, which also takes them
        // out of the stacking.
        if (i >= related.size()) {
            SetActive(slot, false);
            continue;
        }
        SetActive(slot, true);
        Card& rc = *related[i];
        std::string id = rc.GetUniqueID();
        std::string title = "<b>";
        title += Term(id + "ItemName");
        title += "</b>";
        if (rc.charges > 0) {
            title += '\n';
            title += Term("Charges");
            title += ": ";
            title += std::to_string(rc.charges);
        }
        std::string body(1, '\n');
        body += Term(id + "ItemDescription");
        // The description goes in before ReplaceKeywords has changed it; only the slot's own text
        // gets the replaced form.
        glossarySource += body;
        if (slot->ChildCount() > 0)
            if (auto* picture = slot->Child(0)->GetComponent<engine::Image>()) {
                std::shared_ptr<engine::Sprite> sprite;
                std::string file = rc.GetSpriteFilename();
                if (!file.empty()) sprite = mc ? mc->GetSpriteByName(file) : engine::Resources::TryLoadSprite("Images/" + file);
                picture->SetSprite(sprite ? sprite : defaultEffectSprite);
            }
        if (auto* text = slot->GetComponentInChildren<engine::RichText>(true))
            text->SetText(title + (mc ? mc->ReplaceKeywords(body, &rc) : body));
    }
}

// Stacks the shown slots and the glossary from the top down, centred on the panel.
void InfoMenu::StackRelatedPanel() {
    if (!relatedPanel) return;
    std::vector<std::pair<Node*, float>> shown;
    float total = 0;
    for (int i = 0; i < relatedPanel->ChildCount(); ++i) {
        Node* slot = relatedPanel->Child(i);
        if (!slot->ActiveSelf()) continue;
        float h = 0;
        if (auto* text = slot->GetComponentInChildren<engine::RichText>(true)) {
            Node* tn = text->GetNode();
            // Height follows from the text wrapped at its present width, plus padding above and
            // below.
            h = text->PreferredHeight(tn->RectSize().x) + 2 * kSlotPadding;
            // More than one child means a picture comes first, and the slot may not be lower than
            // it. A picture of 160 beside a text of 90 gives max(150, 220) = 220, and the text's
            // box becomes 160 high.
            if (slot->ChildCount() > 1) h = std::max(h, slot->Child(0)->RectSize().y + 2 * kSlotPadding);
            tn->SetRectHeight(h - 2 * kSlotPadding);
        }
        slot->SetRectHeight(h);
        shown.emplace_back(slot, h);
        total += h;
    }
    // The test matters: size() is unsigned, so subtracting one from an empty list would wrap to a
    // huge number.
    if (!shown.empty()) total += kSlotGap * static_cast<float>(shown.size() - 1);
    relatedHeight_ = total;
    // Heights of 200 and 100 with the gap of 24 make 324, so y starts at 162. The first slot is
    // centred at 62, y drops to -62, and the second is centred at -112, ending at -162.
    float y = total / 2;
    for (auto& [slot, h] : shown) {
        slot->SetAnchoredPosition({0, y - h / 2});
        y -= h + kSlotGap;
    }
}

Vec3 InfoMenu::PointerWorld() const {
    // An installed tracker takes precedence over the input's last position. With no current scene
    // the result is the world origin.
    Vec2 screen = pointerScreenPosition ? pointerScreenPosition() : engine::Input::Main().State().lastPointerPosition;
    engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->ScreenToWorld(screen) : Vec3{};
}

float InfoMenu::CanvasWidth() const { return GetNode()->RectSize().x; }
float InfoMenu::CanvasHeight() const { return GetNode()->RectSize().y; }

void InfoMenu::PlaceTextPanel() {
    if (!textPanel || !relatedPanel) return;
    Vec3 pointer = PointerWorld();
    float W = CanvasWidth(), H = CanvasHeight();
    if (H > W) {
        PlaceAboveOrBelow(pointer, W, H);
    } else {
        // Undoes the growth that PlaceAboveOrBelow may have left from an upright canvas.
        textPanel->SetLocalScale(1.0f);
        float px = pointer.x;
        // Set in world space, then read back in local space, to turn the pointer's x into the
        // units of the offsets.
        textPanel->SetWorldPosition({px, 0, 0});
        Vec3 at = textPanel->LocalPosition();
        float w = ZoomedCardSize().x;
        auto put = [&](float dx) { textPanel->SetLocalPosition({at.x + dx, at.y, at.z}); };
        if (px > 0) {
            put(kPanelOffset);
            relatedPanel->SetAnchoredPosition({-kRelatedOffset, 0});
            // The panel goes outward from the centre first and flips when its far edge would leave
            // the canvas. With W at 3840 and a card 800 wide, a centre at 1600 reaches 2000, past
            // 1920, so the panel moves to the pointer's other side, at 400.
            if (textPanel->AnchoredPosition().x + w / 2 > W / 2) put(-kPanelOffset);
        } else {
            put(-kPanelOffset);
            relatedPanel->SetAnchoredPosition({kRelatedOffset, 0});
            if (textPanel->AnchoredPosition().x - w / 2 < -W / 2) put(kPanelOffset);
        }
    }
    if (textHolder) {
        // If the hand card's widget has gone, the reference yields null and the holder falls back
        // to the world origin.
        Node* shown = displayHand ? displayCard.Get() : nullptr;
        textHolder->SetWorldPosition(shown ? shown->WorldPosition() - Vec3{0, 2, 0} : Vec3{0, 0, 0});
    }
}

engine::Vec2 InfoMenu::ZoomedCardSize() const {
    if (!zoomedCardHolder_) return {0, 0};
    // Uses the resting scale, not the node's current one, so the placement stays steady while the
    // card grows from zero. The text panel's own scale is left out; upright callers multiply by
    // it.
    float s = zoomedCardScale.x * zoomedCardHolder_->LocalScale().x;
    return {VisibleCard::Width * s, VisibleCard::Height * s};
}

// A screen held upright has no room beside the pointer: the inspector, grown for the small
// screen, goes centred above the pointer (below it when the pointer is in the upper half), with
// the related cards beyond it.
void InfoMenu::PlaceAboveOrBelow(Vec3 pointer, float W, float H) {
    // A canvas twice as high as wide gives 1.5; up to a ratio of 4:3 nothing grows, and beyond
    // about 2.13 the factor stays at 1.6.
    float grow = std::clamp(H / W * 0.75f, 1.0f, 1.6f);
    textPanel->SetLocalScale(grow);
    Vec2 card = ZoomedCardSize();
    if (Node* shown = inPlace_.Get(); shown && shown->ActiveInHierarchy()) {
        // The zoom's top on the card's top: it grows downwards, over the card and the gap below.
        Vec3 corners[4];
        shown->WorldCorners(corners);
        // The highest of the four corners is taken, so the top is right even for a rotated card.
        textPanel->SetWorldPosition({0, std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y}), 0});
        Vec3 at = textPanel->LocalPosition();
        const float top = card.y / 2 * grow, bottom = (card.y / 2 + kSlotGap + relatedHeight_) * grow;
        // Keeps the card's top and the related panel's bottom on the canvas. With H 3000, top 500
        // and bottom 780, y lies between -720 and 1000. If both cannot fit, the inner max makes
        // the bounds equal, since std::clamp needs them in order, and the bottom edge wins.
        const float y = std::clamp(at.y - top, -H / 2 + bottom, std::max(-H / 2 + bottom, H / 2 - top));
        textPanel->SetLocalPosition({0, y, at.z});
        relatedPanel->SetAnchoredPosition({0, -(card.y / 2 + kSlotGap + relatedHeight_ / 2)});
        return;
    }
    textPanel->SetWorldPosition({0, pointer.y, 0});
    Vec3 at = textPanel->LocalPosition();
    // Centre-to-pointer distance: half the card plus half the usual panel offset, both grown.
    float reach = (card.y / 2 + kPanelOffset / 2) * grow;
    bool above = at.y < 0;
    float y = above ? at.y + reach : at.y - reach;
    // Counts the related panel's height on both sides of the centre, so one symmetric range serves
    // whether it ends up above or below.
    float half = (card.y / 2 + relatedHeight_ + kSlotGap) * grow;
    y = std::clamp(y, -H / 2 + half, std::max(-H / 2 + half, H / 2 - half));
    textPanel->SetLocalPosition({0, y, at.z});
    float rel = card.y / 2 + kSlotGap + relatedHeight_ / 2;
    relatedPanel->SetAnchoredPosition({0, above ? rel : -rel});
}

void InfoMenu::ShowToolTip(const std::string& textToShow) {
    ShowMenu(false);
    SetActive(infoPanel, true);
    if (textShown) {
        textShown->SetText(textToShow);
        // Width is settled before height, since the wrapped height depends on it. A text that
        // would run to 2000 is cut to 1400 and wraps, in a panel 1480 wide.
        float width = std::min(textShown->PreferredWidth(), kTooltipMaxWidth);
        textShown->GetNode()->SetRectWidth(width);
        float height = textShown->PreferredHeight(width);
        textShown->GetNode()->SetRectHeight(height);
        if (infoPanel) infoPanel->SetRectSize({width + 2 * kTooltipPadding, height + 2 * kTooltipPadding});
    }
    // Comes after the resizing, because the clamping reads the panel's size.
    PositionToolTipAboveMouse();
}

void InfoMenu::PositionToolTipAboveMouse() {
    if (!infoPanel) return;
    Vec3 p = PointerWorld();
    infoPanel->SetWorldPosition({p.x, p.y + kTooltipRise, 0});
    Vec2 a = infoPanel->AnchoredPosition();
    Vec2 size = infoPanel->RectSize();
    float W = CanvasWidth(), H = CanvasHeight();
    // The band of a 16:9 canvas is 1080 below and 1000 above the centre; taller canvases
    // (portrait screens) keep the same margins from their own edges.
    float top = H / 2 - 80;
    // A panel 600 wide on a canvas of 3840 may be centred from -1620 to 1620. One wider than the
    // canvas gets equal bounds and keeps its left edge in view.
    a.x = std::clamp(a.x, size.x / 2 - W / 2, std::max(size.x / 2 - W / 2, W / 2 - size.x / 2));
    a.y = std::clamp(a.y, size.y / 2 - H / 2, std::max(size.y / 2 - H / 2, top - size.y / 2));
    infoPanel->SetAnchoredPosition(a);
}

void InfoMenu::LateUpdate(float) {
    if (!GetNode()->ActiveInHierarchy()) return;
    bool zoomShown = zoomedCard && zoomedCard->GetNode()->ActiveSelf() && textPanel && textPanel->ActiveSelf();
    // The second test covers hand cards, whose enlarged copy is inactive and so fails the first.
    if (zoomShown || displayHand) PlaceTextPanel();
    if (infoPanel && infoPanel->ActiveSelf()) PositionToolTipAboveMouse();
}

}  // namespace fb
