#pragma once
// CollectionMenu: the player's card pool and decks. It lists the decks and marks the one the
// next campaign battle uses, shows the pool by tab (creatures, spells) with the number of copies
// of each card and a search by name or faction, and hosts the deck editor: create a deck, open
// one, move cards between the pool and the deck by clicks, name it, save it or delete it.
//
// Opened by UIEventShowCollection: from the adventure screen for the current campaign run (the
// run's decks and the cards its battles have rewarded), or from the title's test button outside
// a run (the collection's own decks and every card three times).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"
#include "game/card.h"
#include "game/deck.h"
#include "shell/basic_menu.h"
#include "shell/deck_building.h"
#include "shell/widgets/deck_widgets.h"

namespace fb {

class CollectionMenu : public BasicMenu {
public:
    static constexpr float CardScale = 0.18f;
    // On a landscape screen the pool's cards grow from CardScale until their rules text is
    // LegiblePixels tall on the screen (a long text, shrunk to fit its box, stays about 10
    // pixels), up to MaxCardScale, four cards a row: a smaller screen shows fewer, larger cards a
    // row.
    static constexpr float LegiblePixels = 11.5f;
    static constexpr float MaxCardScale = 0.375f;
    static constexpr float DeckScale = 0.5f;
    // Held upright the deck list has room for two decks a row at nearly full size on a phone, and
    // their Edit and Delete buttons are pressed with a thumb; a less tall screen takes them smaller,
    // so that a whole deck fits the list's height.
    static constexpr float UprightDeckScale = 0.95f;

    // ---- state ----
    bool inRun = false;
    std::function<void()> actionOnExit;
    CollectionTab collectionTab = CollectionTab::Decks;
    CardList collectionCards;  // the pool
    std::shared_ptr<Deck> player1Deck;  // test mode: the first deck picked
    // The deck editor.
    std::shared_ptr<Deck> editingDeck;
    CardList deckCards;

    // ---- layout parts ----
    std::vector<engine::Button*> collectionTabButtons;  // "DecksTab", "CreaturesTab", "SpellsTab"
    engine::InputField* searchBar = nullptr;             // "SearchBar"
    engine::Node* collectionGrid = nullptr;              // "CollectionGrid"
    std::vector<VisibleCard*> collectionVCs;
    engine::Node* detailPanel = nullptr;                 // "DetailPanel"
    VisibleCard* detailVisibleCard = nullptr;
    VisibleDeck* detailVisibleDeck = nullptr;
    engine::Button* helpButton = nullptr;
    engine::Button* saveDeckButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* testTrialsBattleButton = nullptr;
    engine::Node* deckBuilderPanel = nullptr;  // "DeckBuilderPanel"
    engine::InputField* deckNameInput = nullptr;
    DeckListParts deck;  // rows, factions, cost curve and total of the edited deck

    static BasicMenu* Build(engine::Node& screenNode);
    std::string ScreenName() const override { return "CollectionMenu"; }
    void Awake() override;
    void Update(float dt) override;

    // ---- the collection ----
    void ShowCollection(bool inRun, std::function<void()> actionOnExit);
    void LoadCollectionCards();
    void RenderCollectionItems(CollectionTab tab, const std::string& filterText);
    void DecksPressed();
    void HighlightRunDeck();
    void RenderDetailedCard(Card* card);
    void RenderDetailedDeck(const std::shared_ptr<Deck>& deck);
    void ClickedVisibleCard(VisibleCard* vc);
    void BackPressed();
    void TestBattlePressed();
    void LaunchTestBattle(const std::shared_ptr<Deck>& deck1, const std::shared_ptr<Deck>& playerAIDeck);
    void HelpPressed();
    void TabPressed(int index);

    // ---- the deck editor ----
    void CreateDeckPressed();
    void ClickedEditVisibleDeck(VisibleDeck* vd);
    void ClickedDeleteVisibleDeck(VisibleDeck* vd);
    void DeleteDeck(const std::shared_ptr<Deck>& deck, const std::function<void()>& action);
    void SaveDeckPressed();
    void RenderDeck();
    bool CheckDeckValidity() const { return deck_building::CheckDeckValidity(deckCards); }

    // The decks the screen lists: PvE decks in a run, the collection's Normal decks outside one.
    std::vector<std::shared_ptr<Deck>> ListedDecks() const;
    // The widgets on the grid that are shown (card widgets or deck widgets).
    std::vector<VisibleCard*> ActiveGridWidgets() const;
    // The pool's number of copies of a card id.
    int PoolCount(const std::string& id) const { return deck_building::CountOfID(collectionCards, id); }

protected:
    void OnFirstActive() override;

private:
    void OnInteraction(const struct VisibleCardInteraction& m);
    // Hides every widget of the grid (both tabs' widgets stay for the next showing).
    void HideGrid();
    void WatchTab();
    bool IsGridWidget(const VisibleCard* vc) const;
    engine::Node* NewHolder();
    void SetGridCell(float scale, float width, float height);
    // The deck widgets' scale on this screen, and fitting the shown deck list to it (after a turn
    // of the screen).
    float DeckCellScale() const;
    void FitDeckList();
    // The pool's card scale on this screen, and fitting the shown pool to it.
    float PoolCardScale() const;
    void FitPool();
    // The grid's widgets, built once and reused: the card widgets of the pool tabs, the deck
    // widgets and the create-deck widget of the deck list (collectionVCs lists those of the tab
    // shown).
    std::vector<VisibleCard*> cardWidgets_;
    std::vector<VisibleDeck*> deckWidgets_;
    VisibleDeck* createDeckWidget_ = nullptr;
    CollectionTab lastSeenTab_ = CollectionTab::Decks;
    bool tabSeen_ = false;
    float deckListScale_ = 0;  // the scale the deck list was laid out at; 0 when not shown
    float poolScale_ = 0;      // the scale the pool was laid out at; 0 when not shown
};

}  // namespace fb
