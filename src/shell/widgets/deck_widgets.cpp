/*
 * Builds the deck panel's widgets by cloning one template per widget class, loaded from a layout
 * file on first use, and fills the clones from decks and card lists. Binding looks the parts up by
 * node name, and a part the layout lacks stays null, so the rendering code tests parts before
 * using them. DeckListParts draws a whole card list: it creates a DeckVisibleCard for each row,
 * then sets the faction slots, the cost bars and the total. VisibleDeck shows one deck and leaves
 * the work of its buttons to whoever receives the VisibleCardInteraction messages it publishes.
 * Names, labels and pictures come from the controller that Mc() returns, and are skipped while
 * there is none.
 */
#include "shell/widgets/deck_widgets.h"

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/layout_file.h"
#include "game/card.h"
#include "shell/deck_building.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"

namespace fb {

using engine::Node;

namespace {

// The deck templates, built once from their layouts under a holder that is never drawn.
Node* TemplateHolder() {
    static Node* holder = new Node("DeckWidgetTemplates");  // reachable for the whole run
    return holder;
}

// Returns a clone of the template for W under `parent`, or null when there is no parent or the
// layout cannot be read. `tmpl` is a reference to the caller's static pointer, so the layout is
// loaded once per widget class; after a failed load it stays null, and the next call tries and
// logs again.
template <class W>
W* FromTemplate(Node*& tmpl, const char* layout, Node* parent) {
    if (!parent) return nullptr;
    if (!tmpl) {
        tmpl = engine::LoadLayout(std::string("layouts/") + layout, TemplateHolder());
        if (!tmpl) {
            engine::LogError(std::string("Deck widgets: the layout ") + layout + " cannot be read");
            return nullptr;
        }
        // The template's texts that name a term show its text (and follow the language with
        // every other text under the controller).
        if (MenuControl* mc = Mc()) ScreenLayout::RefreshTexts(*tmpl, [mc](const std::string& term) { return mc->GetLocalizedString(term); });
        // Added to the template rather than to each clone: GetComponent<W> below expects the
        // instantiated copy to carry it already.
        tmpl->AddComponent<W>();
    }
    Node* n = Node::Instantiate(*tmpl, parent);
    if (!n) return nullptr;
    n->SetActive(true);
    return n->GetComponent<W>();
}

using fb::SetShown;
// Overload for components, which accepts null so that callers need not test optional parts. The
// using-declaration above is required: this template would otherwise hide the node overload that
// its own body calls.
template <class C>
void SetShown(C* c, bool shown) {
    if (c) SetShown(c->GetNode(), shown);
}

std::shared_ptr<engine::Sprite> FactionIcon(Faction f) { return Mc() ? Mc()->GetFactionIcon(f) : nullptr; }

}  // namespace

// ---- VisibleDeck ----------------------------------------------------------------------------

VisibleDeck* VisibleDeck::Create(Node* parent) {
    static Node* tmpl = nullptr;
    return FromTemplate<VisibleDeck>(tmpl, "VisibleDeck", parent);
}

// The tile that offers a new deck: it holds an empty Normal deck and shows the create button in
// place of edit and delete. The faction slots and the name are blanked because no RenderDeck call
// fills them here.
VisibleDeck* VisibleDeck::CreateNewDeckWidget(Node* parent) {
    VisibleDeck* w = Create(parent);
    if (!w) return nullptr;
    w->deck = std::make_shared<Deck>();
    w->deck->deckType = DeckType::Normal;
    w->editable = false;
    SetShown(w->editButton, false);
    SetShown(w->deleteButton, false);
    SetShown(w->createButton, true);
    for (auto* i : w->affinityImages) SetShown(i, false);
    for (auto* t : w->affinityCountTexts) SetShown(t, false);
    if (w->deckNameText) w->deckNameText->SetText("");
    return w;
}

void VisibleDeck::BindParts() {
    VisibleCard::BindParts();
    Node& root = *GetNode();
    deckImage = FindWidget<engine::Image>(root, "DeckImage");
    deckNameText = FindWidget<engine::RichText>(root, "DeckNameText");
    editButton = FindWidget<engine::Button>(root, "EditButton");
    deleteButton = FindWidget<engine::Button>(root, "DeleteButton");
    createButton = FindWidget<engine::Button>(root, "CreateButton");
    // Cleared first so that binding again does not append a second set. Null results are pushed
    // too, which keeps index i the same slot in both lists.
    affinityImages.clear();
    affinityCountTexts.clear();
    for (int i = 0; i < 3; ++i) {
        affinityImages.push_back(FindWidget<engine::Image>(root, "AffinityImage" + std::to_string(i)));
        affinityCountTexts.push_back(FindWidget<engine::RichText>(root, "AffinityCount" + std::to_string(i)));
    }
}

void VisibleDeck::Awake() {
    VisibleCard::Awake();
    if (editButton) editButton->onClick.Subscribe([this] { EditPressed(); }, this);
    if (deleteButton) deleteButton->onClick.Subscribe([this] { DeletePressed(); }, this);
    if (createButton) createButton->onClick.Subscribe([this] { CreatePressed(); }, this);
}

// Shows `d`, which may be null: the faction slots are then hidden, while the name and picture keep
// what they showed before. `deck` is assigned first because RefreshText reads it.
void VisibleDeck::RenderDeck(const std::shared_ptr<Deck>& d, bool isEditable) {
    deck = d;
    RefreshText();
    SetShown(editButton, isEditable);
    SetShown(deleteButton, isEditable);
    SetShown(createButton, false);
    editable = isEditable;
    std::vector<Faction> factions = deck ? deck->GetDeckFactions() : std::vector<Faction>{};
    std::vector<int> counts = deck ? deck->GetDeckFactionCounts() : std::vector<int>{};
    // Example: factions {Red, Blue} with counts {12, 8} fill slots 0 and 1 and hide slot 2. A
    // fourth faction would have no slot. `counts` is read at the faction's index without a check,
    // so it must be at least as long as `factions`.
    for (size_t i = 0; i < 3; ++i) {
        engine::Image* icon = i < affinityImages.size() ? affinityImages[i] : nullptr;
        engine::RichText* count = i < affinityCountTexts.size() ? affinityCountTexts[i] : nullptr;
        bool shown = factions.size() > i;
        SetShown(icon, shown);
        SetShown(count, shown);
        if (!shown) continue;
        if (icon) icon->SetSprite(FactionIcon(factions[i]));
        if (count) count->SetText(std::to_string(counts[i]));
    }
    // The first card's picture stands for the deck. An empty deck or a missing sprite leaves the
    // current picture in place.
    if (deck && deckImage && Mc()) {
        CardList cards = deck->GetCardsInDeck();
        if (!cards.empty())
            if (auto sprite = Mc()->GetSpriteByName(cards.front()->GetUniqueID())) deckImage->SetSprite(sprite);
    }
}

void VisibleDeck::RefreshText() {
    MenuControl* mc = Mc();
    if (!mc) return;
    if (deck && deckNameText) {
        // An unnamed deck counts as "", so its key is plain "DeckName"; a deck called "Starter"
        // looks up "DeckNameStarter".
        std::string name = deck->collectionName.value_or("");
        deckNameText->SetText(mc->GetTranslatedString("DeckName" + name, name));
    }
    if (editButton)
        if (auto* label = editButton->GetNode()->GetComponentInChildren<engine::RichText>(true)) label->SetText(mc->GetLocalizedString("Edit"));
}

// The three handlers change no deck themselves. They send this widget's pointer, from which a
// receiver can read `deck`.
void VisibleDeck::EditPressed() { engine::MessageBroker::Instance().Publish(VisibleCardInteraction{this, UIInteractionType::EditDeck, false}); }
void VisibleDeck::DeletePressed() { engine::MessageBroker::Instance().Publish(VisibleCardInteraction{this, UIInteractionType::DeleteDeck, false}); }
void VisibleDeck::CreatePressed() { engine::MessageBroker::Instance().Publish(VisibleCardInteraction{this, UIInteractionType::CreateDeck, false}); }

// ---- DeckVisibleCard ------------------------------------------------------------------------

DeckVisibleCard* DeckVisibleCard::Create(Node* parent) {
    static Node* tmpl = nullptr;
    return FromTemplate<DeckVisibleCard>(tmpl, "DeckVisibleCard", parent);
}

void DeckVisibleCard::BindParts() {
    VisibleCard::BindParts();
    factionImage = FindWidget<engine::Image>(*GetNode(), "FactionImage");
}

void DeckVisibleCard::RenderCard(Card* card) {
    if (!card) return;
    Remember(card);
    MenuControl* mc = Mc();
    if (nameText && mc) nameText->SetText(mc->GetItemName(card->GetIDForText()));
    if (manaCost) manaCost->SetText(std::to_string(card->GetCost(nullptr)));
    if (cardImage) {
        auto sprite = mc ? mc->GetSpriteByName(card->GetUniqueID()) : nullptr;
        // Rows are given their sprite on every render, falling back to the default, so a card
        // without a picture does not keep an earlier one.
        cardImage->SetSprite(sprite ? sprite : defaultCardSprite);
    }
    if (factionImage) factionImage->SetSprite(FactionIcon(card->faction));
    if (manaImage && mc) manaImage->SetColor(mc->GetColorForFaction(card->faction));
}

void DeckVisibleCard::RefreshText() {
    auto card = GetCard();
    if (card && nameText && Mc()) nameText->SetText(Mc()->GetItemName(card->GetIDForText()));
}

void DeckVisibleCard::UpdateCount(int count) {
    if (additionalText) additionalText->SetText(std::string("x").append(std::to_string(count)));
}

// ---- DeckListParts --------------------------------------------------------------------------

void DeckListParts::Bind(Node& root) {
    deckGrid = FindNode(root, "DeckGrid");
    deckCountHolder = FindNode(root, "DeckCountHolder");
    deckBarHolder = FindNode(root, "DeckBarHolder");
    totalCardsText = FindWidget<engine::RichText>(root, "TotalCardsText");
    deckCostHolder = FindNode(root, "DeckCostHolder");
    if (deckCostHolder && deckBarHolder) {
        // The axis under the bars: the last bar gathers every higher cost.
        const int bars = deckBarHolder->ChildCount();
        // With 8 bars the labels run "0" to "6" and then "7+". Label nodes beyond the number of
        // bars are emptied.
        for (int i = 0; i < deckCostHolder->ChildCount(); ++i)
            if (auto* t = deckCostHolder->Child(i)->GetComponentInChildren<engine::RichText>(true))
                t->SetText(i < bars ? std::to_string(i) + (i == bars - 1 ? "+" : "") : std::string());
    }
    affinityImages.clear();
    affinityCounts.clear();
    // The layout decides how many slots there are: the search stops at the first missing number,
    // so images 0, 1 and 3 give two slots. Every stored image is therefore non-null, which Render
    // relies on, while a count text may be null.
    for (int i = 0;; ++i) {
        auto* icon = FindWidget<engine::Image>(root, "AffinityImage" + std::to_string(i));
        if (!icon) break;
        affinityImages.push_back(icon);
        affinityCounts.push_back(FindWidget<engine::RichText>(root, "AffinityCount" + std::to_string(i)));
    }
    // Only a warning, since Render skips whichever of these parts is missing.
    if (!deckGrid || !deckBarHolder || !deckCountHolder || !totalCardsText)
        engine::LogWarning("Deck panel: the layout lacks some of DeckGrid, DeckBarHolder, DeckCountHolder, TotalCardsText");
}

// Rebuilds the panel from scratch. Row pointers obtained earlier, for instance from RowOf, must
// not be used after this call.
void DeckListParts::Render(const CardList& cards) {
    for (DeckVisibleCard* row : deckVCs)
        if (row) Node::Destroy(row->GetNode());
    deckVCs.clear();
    if (deckGrid)
        for (const auto& row : deck_building::DeckRows(cards)) {
            DeckVisibleCard* vc = DeckVisibleCard::Create(deckGrid);
            // A failed clone ends the loop, as the remaining rows would need the same template and
            // log the same error again.
            if (!vc) break;
            vc->RenderCard(row.card.get());
            vc->UpdateCount(row.count);
            deckVCs.push_back(vc);
        }

    auto factions = deck_building::FactionCounts(cards);
    for (size_t i = 0; i < affinityImages.size(); ++i) {
        bool shown = i < factions.size();
        SetShown(affinityImages[i], shown);
        if (shown) affinityImages[i]->SetSprite(FactionIcon(factions[i].faction));
        if (engine::RichText* t = affinityCounts[i]) t->SetText(shown ? std::to_string(factions[i].count) : "");
    }

    // Without a bar holder this is 0 and the loop below does not run. Otherwise CostCurve must
    // return at least `bars` entries, because they are indexed unchecked.
    int bars = deckBarHolder ? deckBarHolder->ChildCount() : 0;
    std::vector<int> curve = deck_building::CostCurve(cards, bars);
    int most = 0;
    for (int c : curve) most = std::max(most, c);
    for (int i = 0; i < bars; ++i) {
        int count = curve[static_cast<size_t>(i)];
        // Heights are relative to the fullest bar: counts 2, 8 and 4 give 0.25, 1 and 0.5. With no
        // cards `most` is 0, and the test avoids dividing by it.
        float h = most > 0 ? static_cast<float>(count) / static_cast<float>(most) : 0.0f;
        deckBarHolder->Child(i)->SetLocalScale(engine::Vec3{1, h, 1});
        if (deckCountHolder && i < deckCountHolder->ChildCount())
            if (auto* t = deckCountHolder->Child(i)->GetComponentInChildren<engine::RichText>(true)) t->SetText(std::to_string(count));
    }

    // Counts the entries of `cards`, not the rows, which may each stand for several copies.
    if (totalCardsText && Mc()) totalCardsText->SetText(Mc()->GetLocalizedString("Total") + ": " + std::to_string(cards.size()));
}

// Finds the row by the card's unique ID; null when no row shows that card.
DeckVisibleCard* DeckListParts::RowOf(const std::string& id) const {
    for (DeckVisibleCard* row : deckVCs) {
        auto card = row ? row->GetCard() : nullptr;
        if (card && card->GetUniqueID() == id) return row;
    }
    return nullptr;
}

// Compares addresses and never reads through `vc`.
bool DeckListParts::Owns(const VisibleCard* vc) const {
    for (DeckVisibleCard* row : deckVCs)
        if (row == vc) return true;
    return false;
}

}  // namespace fb
