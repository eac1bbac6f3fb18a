// The tour's second part, after the campaign battles: from the adventure the collection and its
// deck editor (a card moved into the deck, one moved out, the deck saved), the card gallery with
// a card inspected, the title, then a whole draft picked by pointer and its first battle.
#include <algorithm>
#include <cstdio>

#include "tour_steps.h"

#include "engine/core/vec.h"
#include "engine/sdl/app.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/ui_pointer.h"
#include "game/deck.h"
#include "game/run_data.h"
#include "shell/adventure_menu.h"
#include "shell/all_cards_menu.h"
#include "shell/collection_menu.h"
#include "shell/draft_menu.h"
#include "shell/main_menu.h"
#include "shell/menu_control.h"
#include "shell/settings_menu.h"
#include "shell/widgets/deck_widgets.h"
#include "shell/widgets/info_menu.h"
#include "shell/widgets/visible_card.h"

namespace fb::bot {

namespace {

// The screen point of the middle of a node's rectangle.
engine::Vec2 Middle(Session& s, const engine::Node& node) {
    engine::Vec3 c[4];
    node.WorldCorners(c);
    const engine::Vec3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
    return s.App().GetScene().WorldToScreen(mid);
}

// Whether a press at the middle of the node reaches it (not masked, covered or off screen).
bool Reachable(Session& s, const engine::Node& node) {
    const engine::Vec2 p = Middle(s, node);
    const engine::Vec2 size = s.App().GetScene().ScreenSize();
    if (p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y) return false;
    for (const engine::Node* n = s.App().Pointers().Raycast(s.App().GetScene(), p); n; n = n->Parent())
        if (n == &node) return true;
    return false;
}

void ClickMiddle(Session& s, const engine::Node& node) { s.Click(Middle(s, node)); }

// The pointer moved off the widgets (to the screen's lower left corner), so that a picture shows
// the screen without the inspector of whatever the last press left it over.
void Park(Session& s) {
    s.Script().MouseMove({2, 2});
    s.Frame();
}

class DraftTour {
public:
    DraftTour(TourSteps& t, AdventureMenu& adventure) : t_(t), s_(t.Sess()), mc_(s_.Controller()), adventure_(adventure) {}

    bool Play() {
        return Collection() && Gallery() && ToTitle() && Draft();
    }

private:
    // A click at the middle of the button (its pivot may sit on an edge).
    void Press(engine::Button* b) {
        if (b) ClickMiddle(s_, *b->GetNode());
    }

    // The deck builder from the adventure: the run's deck opened, a pool card moved in, a deck
    // card moved out, saved; then back to the adventure.
    bool Collection() {
        auto* collection = mc_.FindMenu<CollectionMenu>();
        if (!t_.WaitFor([&] { return adventure_.deckBuilderButton && adventure_.deckBuilderButton->IsInteractable(); }, 5,
                        "the adventure's deck builder button stays disabled"))
            return false;
        Press(adventure_.deckBuilderButton);
        if (!t_.WaitFor([&] { return collection && collection->IsOpen(); }, 5, "the collection did not open")) return false;
        Park(s_);
        t_.Wait(0.6);
        t_.Picture();

        RunData* run = s_.Run();
        VisibleDeck* runDeck = nullptr;
        for (VisibleCard* vc : collection->ActiveGridWidgets())
            if (auto* vd = dynamic_cast<VisibleDeck*>(vc); vd && vd->deck && run && vd->deck->saveID == run->currentDeckSaveID)
                runDeck = vd;
        if (!runDeck || !runDeck->editButton) return t_.Fail("the collection lists no widget for the run's deck");
        const std::shared_ptr<Deck> edited = runDeck->deck;
        Press(runDeck->editButton);
        if (!t_.WaitFor([&] { return collection->editingDeck == edited; }, 3, "the deck editor did not open")) return false;
        Park(s_);
        t_.Wait(0.4);
        t_.Picture();

        // Into the deck: the first pool card a press reaches.
        VisibleCard* poolCard = nullptr;
        for (VisibleCard* vc : collection->ActiveGridWidgets())
            if (vc->GetCard() && Reachable(s_, *vc->GetNode())) {
                poolCard = vc;
                break;
            }
        if (!poolCard) return t_.Fail("the deck editor shows no pool card to press");
        const std::string in = poolCard->GetCard()->GetUniqueID();
        const int poolBefore = collection->PoolCount(in);
        const size_t sizeBefore = collection->deckCards.size();
        ClickMiddle(s_, *poolCard->GetNode());
        if (!t_.WaitFor([&] { return collection->deckCards.size() == sizeBefore + 1 && collection->PoolCount(in) == poolBefore - 1; }, 2,
                        "a press on a pool card did not move it into the deck"))
            return false;
        Park(s_);
        t_.Wait(0.3);
        t_.Picture();

        // Out of the deck: the first row a press reaches, another card when there is one.
        DeckVisibleCard* row = nullptr;
        for (DeckVisibleCard* r : collection->deck.deckVCs)
            if (r && r->GetCard() && Reachable(s_, *r->GetNode()) && (!row || row->GetCard()->GetUniqueID() == in)) row = r;
        if (!row) return t_.Fail("the deck editor shows no deck row to press");
        const std::string out = row->GetCard()->GetUniqueID();
        const int outPoolBefore = collection->PoolCount(out);
        ClickMiddle(s_, *row->GetNode());
        if (!t_.WaitFor([&] { return collection->deckCards.size() == sizeBefore && collection->PoolCount(out) == outPoolBefore + 1; }, 2,
                        "a press on a deck row did not move its card back to the pool"))
            return false;
        Park(s_);
        t_.Wait(0.3);
        t_.Picture();

        std::vector<std::string> expected;
        for (const CardPtr& c : collection->deckCards) expected.push_back(c->GetUniqueID());
        Press(collection->saveDeckButton);
        if (!t_.WaitFor([&] { return !collection->editingDeck; }, 3, "the save button did not end the editing")) return false;
        if (edited->cardIDs != expected) return t_.Fail("the saved deck does not hold the edited cards");
        Park(s_);
        t_.Wait(0.3);
        t_.Picture();

        Press(collection->backButton);
        return t_.WaitFor([&] { return !collection->IsOpen() && adventure_.IsOpen(); }, 5,
                          "the collection's back button did not return to the adventure");
    }

    // The gallery is a test-mode tool of the settings screen: test mode is on for this visit only.
    bool Gallery() {
        auto* settings = mc_.FindMenu<SettingsMenu>();
        auto* gallery = mc_.FindMenu<AllCardsMenu>();
        auto* info = mc_.FindMenu<InfoMenu>();
        const bool testMode = mc_.testMode;
        mc_.testMode = true;
        Press(adventure_.settingsButton);
        if (!t_.WaitFor([&] { return settings && settings->IsOpen(); }, 5, "the settings did not open")) return false;
        Park(s_);
        t_.Wait(0.4);
        t_.Picture();
        Press(settings->showAllCardsButton);
        if (!t_.WaitFor([&] { return gallery && gallery->IsOpen(); }, 5, "the card gallery did not open")) return false;
        Park(s_);
        t_.Wait(0.6);
        t_.Picture();
        if (gallery->collectionVCs.size() != 150) return t_.Fail("the gallery shows " + std::to_string(gallery->collectionVCs.size()) + " cards, not 150");

        VisibleCard* card = nullptr;
        for (VisibleCard* vc : gallery->collectionVCs)
            if (vc && Reachable(s_, *vc->GetNode())) card = vc;  // the last one a pointer reaches
        if (!card) return t_.Fail("the gallery shows no card under the pointer's reach");
        s_.Script().MouseMove(Middle(s_, *card->GetNode()));
        auto zoomed = [&] {
            return info && info->zoomedCard && info->zoomedCard->GetNode()->ActiveInHierarchy() && info->zoomedCard->GetCard() &&
                   info->zoomedCard->GetCard()->GetUniqueID() == card->GetCard()->GetUniqueID();
        };
        if (!t_.WaitFor(zoomed, 3, "resting the pointer on a gallery card did not show it in the inspector")) return false;
        t_.Wait(0.5);
        t_.Picture();  // the inspector over the gallery
        s_.Script().MouseMove(Middle(s_, *gallery->backButton->GetNode()));
        t_.Wait(0.2);
        Press(gallery->backButton);
        if (!t_.WaitFor([&] { return !gallery->IsOpen(); }, 5, "the gallery's back button did not close it")) return false;
        mc_.testMode = testMode;
        return true;
    }

    // The settings over the adventure, their title button.
    bool ToTitle() {
        auto* settings = mc_.FindMenu<SettingsMenu>();
        auto* title = mc_.FindMenu<MainMenu>();
        if (!t_.WaitFor([&] { return adventure_.IsOpen(); }, 5, "the adventure is not shown after the gallery")) return false;
        Press(adventure_.settingsButton);
        if (!t_.WaitFor([&] { return settings && settings->IsOpen(); }, 5, "the settings did not open")) return false;
        t_.Wait(0.3);
        Press(settings->mainMenuButton);
        if (!t_.WaitFor([&] { return title && title->IsOpen(); }, 5, "the settings' title button did not open the title")) return false;
        Park(s_);
        t_.Wait(3.0);  // the buttons fade in
        t_.Picture();
        return true;
    }

    // A whole draft from the title's draft button, then its first battle.
    bool Draft() {
        auto* title = mc_.FindMenu<MainMenu>();
        auto* draft = mc_.FindMenu<DraftMenu>();
        Press(title->draftButton);
        if (!t_.WaitFor([&] { return draft && draft->IsOpen(); }, 5, "the draft screen did not open")) return false;
        Park(s_);
        t_.Wait(0.6);
        t_.Picture();
        for (int pick = 0; pick < DraftMenu::DeckSize; ++pick) {
            VisibleCard* choice = Choose(*draft);
            if (!choice) return t_.Fail("draft pick " + std::to_string(pick + 1) + ": no offered card a press reaches");
            ClickMiddle(s_, *choice->GetNode());
            const bool last = pick + 1 == DraftMenu::DeckSize;
            if (!t_.WaitFor([&] { return last ? !draft->IsOpen() : static_cast<int>(draft->deckCards.size()) == pick + 1; }, 3,
                            "a press on an offered card did not pick it"))
                return false;
            if (pick == 0 || pick == 19 || pick == DraftMenu::DeckSize - 2) {
                Park(s_);
                t_.Wait(0.3);
                t_.Picture();
            }
        }
        if (!t_.WaitFor([&] { return adventure_.IsOpen(); }, 5, "the adventure did not open for the draft run")) return false;
        RunData* run = s_.Run();
        if (!run || run->isPvE || !run->inRun) return t_.Fail("the draft did not start a draft run");
        Park(s_);
        t_.Wait(0.8);
        t_.Picture();
        t_.Sum().battlesWanted += 1;
        return t_.OneBattle(adventure_);
    }

    // The offer to pick: the cheapest card a press reaches (a draft deck wants a low curve).
    VisibleCard* Choose(DraftMenu& draft) {
        VisibleCard* best = nullptr;
        for (VisibleCard* vc : draft.choiceVCs) {
            if (!vc || !vc->GetCard() || !vc->GetNode()->ActiveInHierarchy() || !Reachable(s_, *vc->GetNode())) continue;
            if (!best || vc->GetCard()->GetCost() < best->GetCard()->GetCost()) best = vc;
        }
        return best;
    }

    TourSteps& t_;
    Session& s_;
    MenuControl& mc_;
    AdventureMenu& adventure_;
};

}  // namespace

bool TourCollectionAndDraft(TourSteps& tour, AdventureMenu& adventure) { return DraftTour(tour, adventure).Play(); }

}  // namespace fb::bot
