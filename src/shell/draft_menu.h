#pragma once
// DraftMenu: builds a 40-card deck one pick at a time. Each pick offers three different cards of
// the pick's rarity from the draft's three colours; the panel beside the offer shows the deck so
// far (one row per card with its count, the cards per colour, the cost curve and the total).
// After the fortieth pick it starts a draft run with that deck, whose three battles the
// adventure screen then offers. A draft run in progress can be resumed or restarted.
//
// The picks, the pick schedule and the colours live only in this screen and are not saved; the
// deck is saved once, when the run starts.
#include <string>
#include <vector>

#include "engine/sdl/controls.h"
#include "game/card.h"
#include "game/enums.h"
#include "shell/basic_menu.h"
#include "shell/collection_portrait.h"
#include "shell/widgets/deck_widgets.h"

namespace fb {

class DraftMenu : public BasicMenu {
public:
    static constexpr int DeckSize = 40;
    static constexpr int BasicPicks = 31;
    static constexpr int LegendPicks = 9;

    engine::Button* backButton = nullptr;    // "BackButton"
    engine::Node* deckPanel = nullptr;       // "DeckPanel"
    std::vector<VisibleCard*> choiceVCs;     // in "Choice0".."Choice2"
    CardList deckCards;                      // the picks, in pick order
    DeckListParts deck;                      // rows, colours, cost curve, total
    std::vector<Rarity> rarities;            // the rarity of each remaining pick, next first
    std::vector<Faction> factions;           // the draft's three colours

    static BasicMenu* Build(engine::Node& screenNode);
    std::string ScreenName() const override { return "DraftMenu"; }
    void Awake() override;

    void ShowDraftMenu();
    void ResetDraft();
    void ShowNextChoice();
    void ClickedVisibleCard(VisibleCard* vc);
    void RenderDeck();
    void StartDraftGame();
    void BackPressed();

protected:
    void OnFirstActive() override;

private:
    void Resume();
    void Restart();
    bool IsChoice(const VisibleCard* vc) const;
    // Centres the offers on the screen while the deck panel is hidden (before the first pick)
    // and puts them beside it once it shows.
    void PlaceOffers();

    PortraitRect* offers_ = nullptr;  // "ChoiceArea"
    RectPlacement besideDeck_[2];     // landscape, portrait: the layout's own
    RectPlacement alone_[2];
};

}  // namespace fb
