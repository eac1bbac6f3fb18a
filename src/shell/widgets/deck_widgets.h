#pragma once
// The two deck widgets: VisibleDeck, one deck in a list (its picture, name, three faction
// icons with their counts, and the edit, delete and create buttons), and DeckVisibleCard, one
// compact row of a deck (picture, cost, name, faction icon and count). Both are card widgets:
// they publish the pointer messages of VisibleCard, and the deck widget's buttons publish
// VisibleCardInteraction with EditDeck, DeleteDeck or CreateDeck.
//
// Their parts come from assets/layouts/VisibleDeck.json and DeckVisibleCard.json, found by node
// name when the widget wakes. Sizes at scale 1: a deck widget 1000 x 1300 canvas units, a row
// 1000 x 120.
#include <memory>
#include <vector>

#include "game/deck.h"
#include "shell/widgets/visible_card.h"

namespace fb {

class VisibleDeck : public engine::ComponentOf<VisibleDeck, VisibleCard> {
public:
    static constexpr float Width = 1000;
    static constexpr float Height = 1300;

    // A deck widget from the deck template under `parent`.
    static VisibleDeck* Create(engine::Node* parent);
    // The create-deck widget: an empty Normal deck, only its create button shown.
    static VisibleDeck* CreateNewDeckWidget(engine::Node* parent);

    engine::Image* deckImage = nullptr;         // "DeckImage"
    engine::RichText* deckNameText = nullptr;   // "DeckNameText"
    std::shared_ptr<Deck> deck;
    engine::Button* editButton = nullptr;       // "EditButton"
    engine::Button* deleteButton = nullptr;     // "DeleteButton"
    engine::Button* createButton = nullptr;     // "CreateButton"
    bool editable = false;
    std::vector<engine::Image*> affinityImages;         // "AffinityImage0".."2"
    std::vector<engine::RichText*> affinityCountTexts;  // "AffinityCount0".."2"

    void RenderDeck(const std::shared_ptr<Deck>& deck, bool editable);
    void RefreshText() override;
    void EditPressed();
    void DeletePressed();
    void CreatePressed();

    void Awake() override;

protected:
    void BindParts() override;
};

class DeckVisibleCard : public engine::ComponentOf<DeckVisibleCard, VisibleCard> {
public:
    static constexpr float Width = 1000;
    static constexpr float Height = 120;

    static DeckVisibleCard* Create(engine::Node* parent);

    engine::Image* factionImage = nullptr;  // "FactionImage"

    void RenderCard(Card* card) override;
    void RefreshText() override;
    // "x" and the count, without showing the text's holder.
    void UpdateCount(int count) override;

protected:
    void BindParts() override;
};

// The parts of a deck summary panel (the deck editor's and the draft's): the rows, the faction
// icons with their counts, the cost curve and the total. Render draws them for a list of cards.
struct DeckListParts {
    engine::Node* deckGrid = nullptr;          // "DeckGrid": parent of the rows
    std::vector<DeckVisibleCard*> deckVCs;     // the rows shown
    std::vector<engine::Image*> affinityImages;  // "AffinityImage0".. (as many as the layout has)
    std::vector<engine::RichText*> affinityCounts;  // "AffinityCount0"..
    engine::Node* deckCountHolder = nullptr;   // "DeckCountHolder": child i shows bar i's count
    engine::Node* deckBarHolder = nullptr;     // "DeckBarHolder": child i is the bar of cost i
    // "DeckCostHolder" (optional): child i names bar i's cost, the last one "N+".
    engine::Node* deckCostHolder = nullptr;
    engine::RichText* totalCardsText = nullptr;  // "TotalCardsText"

    // Finds the parts by name below `root`.
    void Bind(engine::Node& root);
    // Destroys the rows and draws them anew with the counts, the factions, the curve and the total.
    void Render(const CardList& cards);
    // The row showing a card of that id, or null.
    DeckVisibleCard* RowOf(const std::string& id) const;
    bool Owns(const VisibleCard* vc) const;
};

}  // namespace fb
