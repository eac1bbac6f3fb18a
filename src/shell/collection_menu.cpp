/*
 * Runs the collection screen, whose single grid shows either the player's decks or the card pool,
 * beside a detail panel or the deck editor. Two lists carry the editing state: collectionCards
 * holds the pool and deckCards the deck being edited, and a click moves a card object from one to
 * the other before both are drawn again. Nothing reaches the Deck object until SaveDeckPressed. A
 * set editingDeck means the editor is open, and DecksPressed is the common way back out of it.
 * Grid widgets are kept and reused, hidden through their holder nodes, while Update follows tab
 * changes and refits the scales when the screen changes.
 */
#include "shell/collection_menu.h"

#include "shell/input_words.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "cards/default_decks.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/layout.h"
#include "game/room.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/collection_portrait.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"
#include "shell/ui_helpers.h"

namespace fb {

using engine::Node;

namespace {

const engine::Color kRunDeckHighlight{0, 1, 1, 1};

// Without a scene this answers false, so callers fall back to the landscape sizes; a square screen
// counts as landscape too.
bool Upright() {
    engine::Scene* scene = engine::Scene::Current();
    return scene && scene->ScreenSize().x < scene->ScreenSize().y;
}

}  // namespace

// The order matters: the portrait members must be known before the layout is read, and the nodes
// must exist before the component looks them up by name in Awake.
BasicMenu* CollectionMenu::Build(Node& screenNode) {
    RegisterPortraitLayoutMembers();
    ScreenLayout::LoadScreen("CollectionMenu", screenNode);
    return screenNode.AddComponent<CollectionMenu>();
}

void CollectionMenu::Awake() {
    Node& root = *GetNode();
    const std::string me = ScreenName();
    // The position in this list doubles as the CollectionTab value (WatchTab, TabPressed and the
    // tooltips cast it), so the names must stay in the enum's order. A button that is not found
    // still takes its slot as null, which keeps the later ones aligned.
    collectionTabButtons.clear();
    for (const char* name : {"DecksTab", "CreaturesTab", "SpellsTab"})
        collectionTabButtons.push_back(FindWidget<engine::Button>(root, name, me));
    searchBar = FindWidget<engine::InputField>(root, "SearchBar", me);
    collectionGrid = FindNode(root, "CollectionGrid");
    detailPanel = FindNode(root, "DetailPanel");
    helpButton = FindWidget<engine::Button>(root, "HelpButton", me);
    saveDeckButton = FindWidget<engine::Button>(root, "SaveDeckButton", me);
    backButton = FindWidget<engine::Button>(root, "BackButton", me);
    testTrialsBattleButton = FindWidget<engine::Button>(root, "TestTrialsBattleButton", me);
    deckBuilderPanel = FindNode(root, "DeckBuilderPanel");
    deckNameInput = FindWidget<engine::InputField>(root, "DeckNameInput", me);
    deck.Bind(root);
    if (Node* holder = FindNode(root, "DetailCardHolder")) {
        // The detail card is scaled to its holder's height, the detail deck below to its holder's
        // width: a holder half as tall as VisibleCard::Height gives a scale of 0.5. The size is
        // read here only, so neither is refitted later.
        detailVisibleCard = VisibleCard::Create(holder);
        if (detailVisibleCard) detailVisibleCard->GetNode()->SetLocalScale(holder->RectSize().y / VisibleCard::Height);
    }
    if (Node* holder = FindNode(root, "DetailDeckHolder")) {
        detailVisibleDeck = VisibleDeck::Create(holder);
        if (detailVisibleDeck) detailVisibleDeck->GetNode()->SetLocalScale(holder->RectSize().x / VisibleDeck::Width);
    }
    if (!collectionGrid) engine::LogWarning("Collection screen: the layout has no CollectionGrid");
}

// Wires up the messages and buttons. Broker messages reach this screen whoever sent them and
// whether or not it is showing, so the pointer and tooltip handlers check IsOpen first.
void CollectionMenu::OnFirstActive() {
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<VisibleCardInteraction>(this, [this](const VisibleCardInteraction& m) { OnInteraction(m); });
    broker.Subscribe<UIEventShowCollection>(this, [this](const UIEventShowCollection& m) { ShowCollection(m.inRun, m.action); });
    broker.Subscribe<UIEventToolTipHovered>(this, [this](const UIEventToolTipHovered& m) {
        if (!IsOpen()) return;
        for (size_t i = 0; i < collectionTabButtons.size(); ++i)
            if (collectionTabButtons[i] && collectionTabButtons[i]->GetNode() == m.rectTrans) {
                UIEventShowTooltip t;
                // The text key is the tab's name followed by "Tooltip". The hovered node is
                // compared with the tab buttons, so hovering something else publishes nothing
                // here.
                t.textToShow = Mc()->GetLocalizedString(std::string(CollectionTabName(static_cast<CollectionTab>(i))) + "Tooltip");
                Publish(t);
            }
    });
    broker.Subscribe<UIEventToolTipUnhovered>(this, [this](const UIEventToolTipUnhovered&) {
        if (IsOpen()) Publish(UIEventHideTooltip{});
    });
    for (size_t i = 0; i < collectionTabButtons.size(); ++i)
        if (engine::Button* b = collectionTabButtons[i]) {
            if (!b->GetNode()->GetComponent<Tooltip>()) b->GetNode()->AddComponent<Tooltip>();
            b->onClick.Subscribe([this, i] { TabPressed(static_cast<int>(i)); }, this);
        }
    if (searchBar)
        searchBar->onValueChanged.Subscribe(
            [this](const std::string& text) {
                // RenderCollectionItems would replace the deck list with cards, so a text change
                // is ignored while the Decks tab is current.
                if (collectionTab != CollectionTab::Decks) RenderCollectionItems(collectionTab, text);
            },
            this);
    if (helpButton) helpButton->onClick.Subscribe([this] { HelpPressed(); }, this);
    if (saveDeckButton)
        saveDeckButton->onClick.Subscribe(
            [this] {
                Mc()->PlaySound("SFX", "PressButton");
                SaveDeckPressed();
            },
            this);
    if (backButton)
        backButton->onClick.Subscribe(
            [this] {
                Mc()->PlaySound("SFX", "PressButton");
                BackPressed();
            },
            this);
    if (testTrialsBattleButton) testTrialsBattleButton->onClick.Subscribe([this] { TestBattlePressed(); }, this);
    // Sets the tab buttons right away instead of waiting for the first Update.
    WatchTab();
}

void CollectionMenu::Update(float) {
    WatchTab();
    FitDeckList();
    FitPool();
}

// The scale for a deck in the list, worked out afresh at each call; FitDeckList compares it with
// the scale in use to notice a change.
float CollectionMenu::DeckCellScale() const {
    if (!Upright()) return DeckScale;
    // Held upright a deck is as large as the list lets it be, up to UprightDeckScale: a whole deck
    // (its Edit and Delete buttons at the bottom) in the list's height, two decks a row.
    Node* view = collectionGrid ? collectionGrid->Parent() : nullptr;
    auto* grid = collectionGrid ? collectionGrid->GetComponent<engine::GridLayoutGroup>() : nullptr;
    // With no measurable list there is nothing to fit into, so the upper limit is used. The same
    // goes below when the padding leaves no room and the result is zero or less.
    if (!view || !view->HasRect() || !grid) return UprightDeckScale;
    const engine::Vec2 room = view->RectSize();
    const float tall = (room.y - grid->padding.top - grid->padding.bottom) / VisibleDeck::Height;
    // Two decks share the row with one gap between them. In a list 1000 wide with 20 of padding on
    // both sides and a spacing of 40, 920 units remain, so a deck may be 460 wide and the scale is
    // 460 / VisibleDeck::Width.
    const float wide = (room.x - grid->padding.left - grid->padding.right - grid->spacing.x) / (2 * VisibleDeck::Width);
    const float fits = std::min(tall, wide);
    return fits > 0 ? std::min(UprightDeckScale, fits) : UprightDeckScale;
}

// On a landscape screen the cards grow just enough for their rules text to be LegiblePixels high,
// within CardScale and MaxCardScale. The font size is taken from the detail card, so without that
// card the pool stays at CardScale.
float CollectionMenu::PoolCardScale() const {
    // Held upright the pool keeps its cards at CardScale (the phone's rows of six).
    if (Upright()) return CardScale;
    Node* view = collectionGrid ? collectionGrid->Parent() : nullptr;
    engine::Scene* scene = engine::Scene::Current();
    const float rules = detailVisibleCard && detailVisibleCard->descriptionText ? detailVisibleCard->descriptionText->FontSize() : 0;
    if (!view || !view->HasRect() || !scene || view->RectSize().y <= 0 || rules <= 0) return CardScale;
    engine::Vec3 c[4];
    view->WorldCorners(c);
    // Corners 0 and 2 are opposite, so their distance in y is the view's full height in pixels,
    // whichever way the screen's y axis runs. A view 1000 units high that covers 250 pixels gives
    // 0.25 pixels per unit.
    const float pixelsPerUnit = std::abs(scene->WorldToScreen(c[2]).y - scene->WorldToScreen(c[0]).y) / view->RectSize().y;
    // Written as a negation so that a NaN is turned away as well as zero.
    if (!(pixelsPerUnit > 0)) return CardScale;
    // Rules text of 40 units at 0.25 pixels per unit is 10 pixels high on a card of scale 1, so
    // the scale wanted is LegiblePixels / 10, then clamped.
    return std::clamp(LegiblePixels / (rules * pixelsPerUnit), CardScale, MaxCardScale);
}

// A poolScale_ of 0 means the pool is not on show, and the grid's cell size must then be left to
// the deck list. The small tolerance is there because the scale comes from projected corners,
// where rounding alone could otherwise cause a refit in every frame.
void CollectionMenu::FitPool() {
    if (poolScale_ == 0 || std::abs(poolScale_ - PoolCardScale()) < 1e-4f) return;
    poolScale_ = PoolCardScale();
    SetGridCell(poolScale_, VisibleCard::Width, VisibleCard::Height);
    // Hidden widgets are scaled too, so those brought back later already match the cell size.
    for (VisibleCard* vc : cardWidgets_) vc->GetNode()->SetLocalScale(poolScale_);
}

void CollectionMenu::FitDeckList() {
    // After a turn of the screen the list takes its new size during the frame's late work, so the
    // decks follow it a frame later.
    if (deckListScale_ == 0 || deckListScale_ == DeckCellScale()) return;
    deckListScale_ = DeckCellScale();
    SetGridCell(deckListScale_, VisibleDeck::Width, VisibleDeck::Height);
    for (VisibleDeck* vd : deckWidgets_) vd->GetNode()->SetLocalScale(deckListScale_);
    if (createDeckWidget_) createDeckWidget_->GetNode()->SetLocalScale(deckListScale_);
}

// Compares the tab with the one seen last, so whoever changes collectionTab need not touch the tab
// buttons or the search bar. tabSeen_ forces the first pass, when there is no earlier tab to
// compare with.
void CollectionMenu::WatchTab() {
    if (tabSeen_ && collectionTab == lastSeenTab_) return;
    tabSeen_ = true;
    lastSeenTab_ = collectionTab;
    if (searchBar) searchBar->SetText("");
    for (size_t i = 0; i < collectionTabButtons.size(); ++i) {
        engine::Button* b = collectionTabButtons[i];
        if (!b) continue;
        auto tab = static_cast<CollectionTab>(i);
        // The button's first child marks the current tab.
        if (b->GetNode()->ChildCount() > 0) SetShown(b->GetNode()->Child(0), tab == collectionTab);
        // The current tab cannot be pressed again, and the Decks tab is closed while a deck is
        // edited, which leaves Back and Save as the ways out. This is worked out only on a tab
        // change, which is enough because editing starts from the deck list on the Decks tab and
        // ends there.
        b->interactable = tab != collectionTab && !(editingDeck && tab == CollectionTab::Decks);
    }
}

// ---- opening and the pool -----------------------------------------------------------------

void CollectionMenu::ShowCollection(bool openedInRun, std::function<void()> onExit) {
    // Must be set before the cards are loaded and the decks listed, since both choose their source
    // by it.
    inRun = openedInRun;
    ShowMenu(false);
    actionOnExit = std::move(onExit);
    collectionTab = CollectionTab::Creatures;
    LoadCollectionCards();
    MenuControl& mc = *Mc();
    if (!inRun && mc.decks.empty()) {
        engine::LogInfo("Adding default decks");
        for (auto& d : MainRun::GetDefaultDecks())
            if (d && d->deckType == DeckType::PvE) {
                // Outside a run ListedDecks shows Normal decks only, so the borrowed PvE deck is
                // retyped or it would never appear. Just the first one found is added.
                d->deckType = DeckType::Normal;
                mc.decks.push_back(d);
                break;
            }
    }
    // Draws the pool once even though DecksPressed then switches to the deck list. The card
    // widgets made here stay behind, hidden, for the Creatures and Spells tabs to reuse.
    RenderCollectionItems(CollectionTab::Creatures, "");
    editingDeck.reset();
    if (testTrialsBattleButton) {
        SetShown(testTrialsBattleButton->GetNode(), false);
        testTrialsBattleButton->interactable = true;
    }
    RenderDeck();
    DecksPressed();
    mc.LogEvent("ShowCollectionMenu");
}

// Fills the pool with three passes over the source list: 10 cards become 30 objects, and an id the
// source lists twice gets six. The source is the run's own collection during a run, and all cards
// in test mode or outside a run. Cards already in an edited deck are not taken out here;
// ClickedEditVisibleDeck does that afterwards.
void CollectionMenu::LoadCollectionCards() {
    collectionCards.clear();
    MenuControl& mc = *Mc();
    CardList once = (inRun && !mc.testMode && mc.runData) ? mc.runData->GetCollectionCards() : CardList::GetAllCards();
    collectionCards.reserve(once.size() * 3);
    for (int copy = 0; copy < 3; ++copy)
        for (const CardPtr& c : once) {
            if (!c) continue;
            // Fresh objects for every copy: a move takes one object out of the pool.
            CardPtr fresh = copy == 0 ? c : Card::GetCardByUniqueID(c->GetUniqueID());
            if (fresh) collectionCards.push_back(fresh);
        }
}

// Decks of the other type are filtered out, so run decks and ordinary decks never appear in one
// list.
std::vector<std::shared_ptr<Deck>> CollectionMenu::ListedDecks() const {
    std::vector<std::shared_ptr<Deck>> out;
    DeckType wanted = inRun ? DeckType::PvE : DeckType::Normal;
    for (auto& d : Mc()->GetDecks())
        if (d && d->deckType == wanted) out.push_back(d);
    return out;
}

// Each grid widget gets a holder of its own: the grid lays out and orders the holders, while the
// scale is set on the widget inside. Callers must have checked collectionGrid.
Node* CollectionMenu::NewHolder() {
    Node* holder = collectionGrid->AddRectChild("Holder");
    holder->SetLocalScale(1.0f);
    holder->SetLocalPosition({0, 0, 0});
    return holder;
}

void CollectionMenu::SetGridCell(float scale, float width, float height) {
    if (!collectionGrid) return;
    if (auto* grid = collectionGrid->GetComponent<engine::GridLayoutGroup>()) grid->cellSize = {width * scale, height * scale};
}

// Hides the holders rather than the widgets, so that they take no cell, and keeps the widgets for
// reuse. Both scales go to 0, which stops FitPool and FitDeckList until a list is drawn again.
void CollectionMenu::HideGrid() {
    auto hide = [](VisibleCard* vc) {
        if (vc && vc->GetNode()) SetShown(vc->GetNode()->Parent(), false);
    };
    for (VisibleCard* vc : cardWidgets_) hide(vc);
    for (VisibleDeck* vd : deckWidgets_) hide(vd);
    hide(createDeckWidget_);
    deckListScale_ = 0;
    poolScale_ = 0;
}

bool CollectionMenu::IsGridWidget(const VisibleCard* vc) const {
    return vc && std::find(collectionVCs.begin(), collectionVCs.end(), vc) != collectionVCs.end();
}

// collectionVCs also holds the spare widgets a search has hidden, so only those active in the
// hierarchy count as shown.
std::vector<VisibleCard*> CollectionMenu::ActiveGridWidgets() const {
    std::vector<VisibleCard*> out;
    for (VisibleCard* vc : collectionVCs)
        if (vc && vc->GetNode()->ActiveInHierarchy()) out.push_back(vc);
    return out;
}

void CollectionMenu::RenderCollectionItems(CollectionTab tab, const std::string& filterText) {
    collectionTab = tab;
    if (!collectionGrid) return;
    // Decks in the current list mean the grid is changing over to cards. From cards to cards,
    // hiding is skipped, since the loop at the end sets the visibility of each widget anyway.
    bool showsDecks = std::any_of(collectionVCs.begin(), collectionVCs.end(), [](VisibleCard* vc) { return dynamic_cast<VisibleDeck*>(vc) != nullptr; });
    if (showsDecks) HideGrid();
    // Must follow HideGrid, which resets poolScale_ to 0.
    poolScale_ = PoolCardScale();
    SetGridCell(poolScale_, VisibleCard::Width, VisibleCard::Height);

    MenuControl& mc = *Mc();
    deck_building::PoolNames names;
    names.itemName = [&mc](const std::string& id) { return mc.GetItemName(id); };
    names.factionName = [&mc](Faction f) { return mc.GetLocalizedString(std::string(ToString(f)) + "FactionType"); };
    CardList cards = deck_building::FilterPool(collectionCards, tab, filterText, names);

    // The copies of each id, counted once for the whole render.
    std::unordered_map<std::string, int> counts;
    // Counts the whole pool and not the filtered list, so the number on a card does not depend on
    // the search text. It falls by one when a copy moves into the deck.
    for (const CardPtr& c : collectionCards)
        if (c) ++counts[c->GetUniqueID()];

    // A widget that showed a card id shows it again when the id is listed: a keystroke in the
    // search then hides, shows and moves widgets, and draws no card anew.
    std::unordered_map<std::string, VisibleCard*> byID;
    for (VisibleCard* vc : cardWidgets_)
        if (auto shown = vc->GetCard()) byID.emplace(shown->GetUniqueID(), vc);
    std::vector<VisibleCard*> order(cards.size(), nullptr);
    std::unordered_set<VisibleCard*> taken;
    // First pass: cards whose id is already on a widget claim that widget. insert().second is
    // false when the widget is taken, so if an id were listed twice, the second entry would get a
    // widget of its own in the next pass.
    for (size_t i = 0; i < cards.size(); ++i)
        if (auto it = byID.find(cards[i]->GetUniqueID()); it != byID.end() && taken.insert(it->second).second) order[i] = it->second;
    // Second pass: the remaining cards take unclaimed widgets from the front, and new ones are
    // made once those run out. With widgets showing A, B, C and the list B, D, B keeps its widget,
    // D takes A's, and C's is hidden. This has to wait for the first pass, or D might take a
    // widget that a later card could have kept.
    size_t spare = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (order[i]) continue;
        while (spare < cardWidgets_.size() && taken.count(cardWidgets_[spare])) ++spare;
        VisibleCard* vc = nullptr;
        if (spare < cardWidgets_.size()) {
            vc = cardWidgets_[spare++];
        } else {
            vc = VisibleCard::Create(NewHolder());
            if (!vc) {
                order.resize(i);
                break;
            }
            vc->GetNode()->SetLocalScale(poolScale_);
        }
        taken.insert(vc);
        order[i] = vc;
    }
    // The listed widgets first, in the list's order (the grid places them by sibling order), then
    // the hidden ones.
    std::vector<VisibleCard*> all = order;
    for (VisibleCard* vc : cardWidgets_)
        if (!taken.count(vc)) all.push_back(vc);
    for (size_t i = 0; i < all.size(); ++i) {
        VisibleCard* vc = all[i];
        Node* holder = vc->GetNode()->Parent();
        vc->GetNode()->SetLocalScale(poolScale_);
        if (i < order.size()) {
            // Moving the holders to the end one after another leaves them in list order.
            holder->SetAsLastSibling();
            SetShown(holder, true);
            vc->RenderCard(cards[i].get());
            vc->UpdateCount(counts[cards[i]->GetUniqueID()]);
        } else {
            SetShown(holder, false);
        }
    }
    cardWidgets_ = all;
    // The listed widgets stand first here, so the first active one shows the first card of the
    // list, which the detail panel then displays.
    collectionVCs = all;
    if (!editingDeck) {
        auto shown = ActiveGridWidgets();
        if (!shown.empty())
            if (auto card = shown.front()->GetCard()) RenderDetailedCard(card.get());
    }
}

// Switches the grid to the deck list and ends any editing. Edits not yet saved are dropped,
// because deckCards is not written back here.
void CollectionMenu::DecksPressed() {
    collectionTab = CollectionTab::Decks;
    HideGrid();
    collectionVCs.clear();
    if (!collectionGrid) return;
    deckListScale_ = DeckCellScale();
    SetGridCell(deckListScale_, VisibleDeck::Width, VisibleDeck::Height);
    auto listed = ListedDecks();
    for (size_t i = 0; i < listed.size(); ++i) {
        // deckWidgets_ only grows: the widget at position i is reused for the i-th deck, and one
        // is made when the list is longer than ever before. Widgets beyond the list stay hidden by
        // HideGrid.
        if (i == deckWidgets_.size()) {
            VisibleDeck* made = VisibleDeck::Create(NewHolder());
            if (!made) break;
            deckWidgets_.push_back(made);
        }
        VisibleDeck* vd = deckWidgets_[i];
        vd->GetNode()->SetLocalScale(deckListScale_);
        Node* holder = vd->GetNode()->Parent();
        holder->SetAsLastSibling();
        SetShown(holder, true);
        // A reused widget may still be highlighted from the run deck it showed last time.
        vd->StopHighlight();
        vd->RenderDeck(listed[i], true);
        collectionVCs.push_back(vd);
    }
    if (!createDeckWidget_) {
        createDeckWidget_ = VisibleDeck::CreateNewDeckWidget(NewHolder());
    }
    if (createDeckWidget_) {
        createDeckWidget_->GetNode()->SetLocalScale(deckListScale_);
        Node* holder = createDeckWidget_->GetNode()->Parent();
        // Moved last, after the decks, so the tile for a new deck ends the list.
        holder->SetAsLastSibling();
        SetShown(holder, true);
        collectionVCs.push_back(createDeckWidget_);
    }
    editingDeck.reset();
    RenderDeck();
    // The first deck fills the detail panel; during a run HighlightRunDeck then replaces it with
    // the run's current deck, if that is listed.
    if (!listed.empty()) RenderDetailedDeck(listed.front());
    if (inRun) HighlightRunDeck();
    if (testTrialsBattleButton) SetShown(testTrialsBattleButton->GetNode(), Mc()->testMode && !inRun);
}

void CollectionMenu::HighlightRunDeck() {
    auto run = Mc()->runData;
    for (VisibleCard* vc : collectionVCs) {
        auto* vd = dynamic_cast<VisibleDeck*>(vc);
        // The tile for a new deck may carry no deck, so it is passed over here.
        if (!vd || !vd->deck || vd->deck->deckType != DeckType::PvE) continue;
        if (run && vd->deck->saveID == run->currentDeckSaveID) {
            RenderDetailedDeck(vd->deck);
            vd->ShowHighlighted(kRunDeckHighlight);
        } else {
            vd->StopHighlight();
        }
    }
}

void CollectionMenu::RenderDetailedCard(Card* card) {
    // During editing the detail panel is hidden in favour of the deck builder, so hovering must
    // not bring it back.
    if (editingDeck) return;
    SetShown(detailPanel, true);
    if (detailVisibleCard) {
        SetShown(detailVisibleCard->GetNode(), true);
        detailVisibleCard->RenderCard(card);
    }
    if (detailVisibleDeck) SetShown(detailVisibleDeck->GetNode(), false);
}

void CollectionMenu::RenderDetailedDeck(const std::shared_ptr<Deck>& d) {
    SetShown(detailPanel, true);
    if (detailVisibleDeck) {
        SetShown(detailVisibleDeck->GetNode(), true);
        detailVisibleDeck->RenderDeck(d, false);
    }
    if (detailVisibleCard) SetShown(detailVisibleCard->GetNode(), false);
}

// ---- pointer messages -------------------------------------------------------------------------

void CollectionMenu::OnInteraction(const VisibleCardInteraction& m) {
    if (!IsOpen() || !m.vc) return;
    VisibleCard* vc = m.vc;
    bool grid = IsGridWidget(vc);
    // Card widgets elsewhere send the same message, so only the grid's, the editor's and the
    // detail card's own are handled.
    if (!grid && !deck.Owns(vc) && vc != detailVisibleCard) return;
    auto* vd = dynamic_cast<VisibleDeck*>(vc);
    switch (m.interactionType) {
        case UIInteractionType::PointerEnter:
            // While editing, or over a card outside the grid, a card is shown zoomed, as the
            // detail panel is either hidden or already showing it. Otherwise hovering fills the
            // detail panel, except for a deck without cards, which leaves the panel as it was.
            if (editingDeck || !grid) {
                if (!vd) {
                    UIEventShowZoomedCard z;
                    z.card = vc->GetCard();
                    Publish(z);
                }
            } else if (vd) {
                if (vd->deck && !vd->deck->cardIDs.empty()) RenderDetailedDeck(vd->deck);
            } else if (auto card = vc->GetCard()) {
                RenderDetailedCard(card.get());
            }
            break;
        case UIInteractionType::PointerExit:
            if (!vd) Publish(UIEventHideZoomedCard{});
            break;
        case UIInteractionType::PointerClick: ClickedVisibleCard(vc); break;
        case UIInteractionType::EditDeck:
            Mc()->PlaySound("SFX", "PressButton");
            if (vd) ClickedEditVisibleDeck(vd);
            break;
        case UIInteractionType::DeleteDeck:
            Mc()->PlaySound("SFX", "PressButton");
            if (vd) ClickedDeleteVisibleDeck(vd);
            break;
        case UIInteractionType::CreateDeck:
            Mc()->PlaySound("SFX", "PressButton");
            CreateDeckPressed();
            break;
        default: break;
    }
}

// A click means one of three things: picking decks for a test battle, choosing the run's deck, or
// moving a card while editing. Outside these it does nothing but play the sound.
void CollectionMenu::ClickedVisibleCard(VisibleCard* vc) {
    MenuControl& mc = *Mc();
    mc.PlaySound("SFX", "SelectItem");
    if (auto* vd = dynamic_cast<VisibleDeck*>(vc)) {
        // The test button being visible but not pressable is itself the sign that decks are being
        // picked. The first deck clicked goes to player1Deck, the second becomes the opponent and
        // ends the picking. A tile without a deck leaves player1Deck null, so the next click still
        // counts as the first.
        if (testTrialsBattleButton && testTrialsBattleButton->GetNode()->ActiveInHierarchy() && !testTrialsBattleButton->interactable) {
            if (!player1Deck) {
                player1Deck = vd->deck;
            } else {
                LaunchTestBattle(player1Deck, vd->deck);
                testTrialsBattleButton->interactable = true;
            }
            return;
        }
        if (!inRun || !vd->deck || !mc.runData) return;
        if (vd->deck->deckType != DeckType::PvE || vd->deck->cardIDs.empty()) return;
        mc.runData->currentDeckSaveID = vd->deck->saveID;
        HighlightRunDeck();
        // The deck is chosen all the same; this only tells the player. It appears at 9 cards and
        // not at 10.
        if (vd->deck->cardIDs.size() <= 9) mc.ShowCentreNotification(mc.GetLocalizedString("NotEnoughCardsInDeckPrompt"), nullptr);
        return;
    }
    if (!editingDeck) return;
    CardPtr card = vc->GetCard();
    if (!card) return;
    // Copies in the deck are interchangeable, so the first with the same id is moved. From the
    // pool it is the very object on the widget that moves, found by pointer.
    if (deck.Owns(vc)) {
        // Back to the pool: the first deck card of that id.
        auto it = std::find_if(deckCards.begin(), deckCards.end(), [&](const CardPtr& c) { return c && c->GetUniqueID() == card->GetUniqueID(); });
        if (it == deckCards.end()) return;
        CardPtr moved = *it;
        deckCards.erase(it);
        collectionCards.push_back(moved);
    } else if (IsGridWidget(vc)) {
        auto it = std::find(collectionCards.begin(), collectionCards.end(), card);
        if (it == collectionCards.end()) return;
        collectionCards.erase(it);
        deckCards.push_back(card);
    } else {
        return;
    }
    // Keeps the tab and search text in force, so the player can go on picking from the same
    // filtered list.
    RenderCollectionItems(collectionTab, searchBar ? searchBar->Text() : std::string());
    RenderDeck();
}

// ---- buttons ----------------------------------------------------------------------------------

void CollectionMenu::TabPressed(int index) {
    Mc()->PlaySound("SFX", "SelectItem");
    // Index 0 is the Decks tab. The card tabs open unfiltered, in step with WatchTab clearing the
    // search bar.
    if (index == 0) DecksPressed();
    else RenderCollectionItems(static_cast<CollectionTab>(index), "");
}

void CollectionMenu::HelpPressed() {
    MenuControl& mc = *Mc();
    mc.PlaySound("SFX", "PressButton");
    mc.ShowCentreNotification(WithInputWords(mc.GetLocalizedString("DeckRulesPrompt")), nullptr);
}

void CollectionMenu::BackPressed() {
    Mc()->PlaySound("SFX", "PressButton");
    // The first press only leaves the editor, without saving; the screen itself closes when no
    // deck is being edited.
    if (editingDeck) {
        editingDeck.reset();
        DecksPressed();
        return;
    }
    HideMenu(false);
    if (actionOnExit) {
        // Runs a copy, because the action may open this screen again, and ShowCollection would
        // then replace actionOnExit while it is running.
        auto action = actionOnExit;
        action();
    }
}

// Starts the picking that ClickedVisibleCard carries on, and forgets the first deck of an earlier
// battle.
void CollectionMenu::TestBattlePressed() {
    if (testTrialsBattleButton) testTrialsBattleButton->interactable = false;
    player1Deck.reset();
}

void CollectionMenu::LaunchTestBattle(const std::shared_ptr<Deck>& deck1, const std::shared_ptr<Deck>& playerAIDeck) {
    MenuControl& mc = *Mc();
    mc.PlaySound("SFX", "PressButton");
    if (!deck1 || !playerAIDeck) return;
    // The room is made before anything is closed or replaced, so a failure leaves the screen open
    // and the present run untouched.
    auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create("TestDeckBuilderBattle"));
    if (!room) {
        engine::LogError("Collection: the test battle room TestDeckBuilderBattle is not available");
        return;
    }
    mc.HideSubMenus();
    HideMenu(true);
    auto run = std::make_shared<RunData>();
    mc.runData = run;
    run->isPvE = false;
    run->inRun = true;
    run->decks.push_back(deck1);
    // The run finds its deck by save id, so the deck takes one from the new run before
    // currentDeckSaveID is set to it.
    deck1->saveID = run->GetNextSaveID();
    run->currentDeckSaveID = deck1->saveID;
    room->enemyCards = playerAIDeck->GetCardsInDeck();
    // Comes last, once the run has its deck and the room its enemy cards.
    run->EnterNewRoom(room);
}

// ---- the deck editor --------------------------------------------------------------------------

void CollectionMenu::CreateDeckPressed() {
    MenuControl& mc = *Mc();
    editingDeck = std::make_shared<Deck>();
    editingDeck->collectionName = mc.GetLocalizedString("My New Deck");
    if (inRun && mc.runData) {
        editingDeck->deckType = DeckType::PvE;
        editingDeck->saveID = mc.runData->GetNextSaveID();
        // The deck joins the list at once and not on saving, so going Back leaves it listed
        // without the cards picked.
        mc.runData->decks.push_back(editingDeck);
    } else {
        editingDeck->deckType = DeckType::Normal;
        mc.decks.push_back(editingDeck);
    }
    deckCards.clear();
    if (deckNameInput) deckNameInput->SetText(editingDeck->collectionName.value_or(""));
    RenderDeck();
    LoadCollectionCards();
    RenderCollectionItems(CollectionTab::Creatures, "");
    if (testTrialsBattleButton) SetShown(testTrialsBattleButton->GetNode(), false);
    Publish(UIEventCreatePvEDeck{});
}

// Opens a deck in the editor and takes its cards out of a freshly filled pool, so that the pool
// and the deck together never hold more copies than the pool began with.
void CollectionMenu::ClickedEditVisibleDeck(VisibleDeck* vd) {
    if (!vd || !vd->deck) return;
    editingDeck = vd->deck;
    deckCards = editingDeck->GetCardsInDeck();
    LoadCollectionCards();
    CardList kept;
    for (const CardPtr& c : deckCards) {
        std::string id = c->GetUniqueID();
        // Each match is erased, so a later card of the same id needs another copy. With three
        // copies in the pool and four in the deck, the fourth finds none and is left out. The Deck
        // itself changes only on saving.
        auto it = std::find_if(collectionCards.begin(), collectionCards.end(), [&](const CardPtr& p) { return p && p->GetUniqueID() == id; });
        if (it == collectionCards.end()) continue;  // the pool has no copy left: the card leaves the deck
        collectionCards.erase(it);
        kept.push_back(c);
    }
    deckCards = kept;
    if (deckNameInput) deckNameInput->SetText(editingDeck->collectionName.value_or(""));
    RenderDeck();
    RenderCollectionItems(CollectionTab::Creatures, "");
    if (testTrialsBattleButton) SetShown(testTrialsBattleButton->GetNode(), false);
}

void CollectionMenu::ClickedDeleteVisibleDeck(VisibleDeck* vd) {
    if (!vd || !vd->deck) return;
    MenuControl& mc = *Mc();
    // The popup answers later, when the widget may show another deck, so the action holds the deck
    // itself and not the widget.
    std::shared_ptr<Deck> target = vd->deck;
    mc.ShowChoicePopup(mc.GetLocalizedString("DeleteDeckPrompt"), mc.GetLocalizedString("Confirm"), mc.GetLocalizedString("Cancel"),
                       [this, target] { DeleteDeck(target, [this] { DecksPressed(); }); }, nullptr);
}

void CollectionMenu::DeleteDeck(const std::shared_ptr<Deck>& d, const std::function<void()>& action) {
    MenuControl& mc = *Mc();
    // Compares pointers, so a different deck with the same name or cards stays. The deck may be in
    // the menu's list, the run's list or both, and is dropped from each.
    auto drop = [&d](std::vector<std::shared_ptr<Deck>>& list) { list.erase(std::remove(list.begin(), list.end(), d), list.end()); };
    drop(mc.decks);
    if (auto run = mc.runData) {
        drop(run->decks);
        // A run never keeps pointing at a deck it no longer holds: the first remaining PvE deck
        // with cards takes its place, or none.
        if (d && run->currentDeckSaveID == d->saveID && d->saveID != 0) {
            run->currentDeckSaveID = 0;
            for (auto& other : run->decks)
                if (other && other->deckType == DeckType::PvE && !other->cardIDs.empty()) {
                    run->currentDeckSaveID = other->saveID;
                    break;
                }
        }
    }
    mc.dataControl.SaveData();
    // Runs after the deck is gone from the lists, so the redrawn deck list no longer shows it.
    if (action) action();
}

void CollectionMenu::SaveDeckPressed() {
    if (!editingDeck) return;
    // Everything is written to the deck before DecksPressed, which clears editingDeck.
    editingDeck->SaveCards(deckCards);
    editingDeck->collectionName = deckNameInput ? deckNameInput->Text() : editingDeck->collectionName.value_or("");
    Mc()->dataControl.SaveData();
    DecksPressed();
}

// Shows the editor or hides it, depending on editingDeck alone, so callers set or reset that
// first. It does not bring the detail panel back; the RenderDetailed methods do.
void CollectionMenu::RenderDeck() {
    if (!editingDeck) {
        SetShown(deckBuilderPanel, false);
        return;
    }
    SetShown(deckBuilderPanel, true);
    SetShown(detailPanel, false);
    deck.Render(deckCards);
}

}  // namespace fb
