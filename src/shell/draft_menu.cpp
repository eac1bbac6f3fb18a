/*
 * Runs a draft as a loop between ShowNextChoice, which fills the offer widgets, and
 * ClickedVisibleCard, which adds the clicked card to the deck and asks for the next offer.
 * ResetDraft prepares the loop by drawing the colours and shuffling the schedule of rarities. Once
 * the deck is full, ShowNextChoice hands over to StartDraftGame, which turns the picks into a
 * saved run and opens the adventure screen. ShowDraftMenu is the way in, and it asks first when a
 * draft run is already under way.
 */
#include "shell/draft_menu.h"

#include <algorithm>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "game/deck.h"
#include "game/run_data.h"
#include "game/shuffle.h"
#include "shell/collection_portrait.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;

BasicMenu* DraftMenu::Build(Node& screenNode) {
    // Done before the layout is loaded, because Awake looks for a PortraitRect component on the
    // layout's "ChoiceArea".
    RegisterPortraitLayoutMembers();
    ScreenLayout::LoadScreen("DraftMenu", screenNode);
    return screenNode.AddComponent<DraftMenu>();
}

void DraftMenu::Awake() {
    Node& root = *GetNode();
    backButton = FindWidget<engine::Button>(root, "BackButton");
    deckPanel = FindNode(root, "DeckPanel");
    deck.Bind(root);
    choiceVCs.clear();
    for (int i = 0; i < 3; ++i) {
        Node* holder = FindNode(root, "Choice" + std::to_string(i));
        VisibleCard* vc = holder ? VisibleCard::Create(holder) : nullptr;
        if (!vc) {
            engine::LogWarning("Draft screen: no widget for offer " + std::to_string(i));
            // A skipped offer closes the gap in choiceVCs: without "Choice1", entry 1 is the
            // widget in "Choice2". Loops over the offers must use the vector's size, not 3.
            continue;
        }
        // Scales the card evenly to its holder's height; a holder half as high as
        // VisibleCard::Height gives 0.5.
        vc->GetNode()->SetLocalScale(holder->RectSize().y / VisibleCard::Height);
        choiceVCs.push_back(vc);
    }
    if (!backButton || !deckPanel) engine::LogWarning("Draft screen: the layout lacks BackButton or DeckPanel");
    if (Node* area = root.Find("ChoiceArea")) offers_ = area->GetComponent<PortraitRect>();
    if (offers_) {
        // The layout's own rectangles are copied before PlaceOffers first overwrites them. Each
        // orientation then borrows from the other the extent that the deck panel takes from it:
        // landscape borrows the width, portrait the height.
        besideDeck_[0] = offers_->landscape;
        besideDeck_[1] = offers_->portrait;
        // Alone, the offers take the screen's whole width (landscape) or height (portrait)
        // below the top bar, with the same margins.
        alone_[0] = besideDeck_[0];
        alone_[0].size.x = besideDeck_[1].size.x;
        alone_[0].pos.x = 0;
        alone_[1] = besideDeck_[1];
        alone_[1].anchorMin.y = 0;
        alone_[1].size.y = besideDeck_[0].size.y;
        alone_[1].pos.y = besideDeck_[0].pos.y;
    }
}

void DraftMenu::PlaceOffers() {
    if (!offers_ || !deckPanel) return;
    // The choice follows the panel's active flag, so callers must show or hide the panel before
    // calling this.
    const RectPlacement* placement = deckPanel->ActiveSelf() ? besideDeck_ : alone_;
    offers_->Set(placement[0], placement[1]);
}

void DraftMenu::OnFirstActive() {
    SetShown(deckPanel, false);
    if (backButton) backButton->onClick.Subscribe([this] { BackPressed(); }, this);
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventShowDraftMenu>(this, [this](const UIEventShowDraftMenu&) { ShowDraftMenu(); });
    broker.Subscribe<VisibleCardInteraction>(this, [this](const VisibleCardInteraction& m) {
        // Card messages are broadcast, so those from cards outside this screen, or arriving while
        // it is closed, are dropped. Hovering zooms both offers and deck rows, while a click on a
        // deck row passes here and is ignored in ClickedVisibleCard.
        if (!IsOpen() || !m.vc || (!IsChoice(m.vc) && !deck.Owns(m.vc))) return;
        switch (m.interactionType) {
            case UIInteractionType::PointerEnter: {
                UIEventShowZoomedCard z;
                z.card = m.vc->GetCard();
                Publish(z);
                break;
            }
            case UIInteractionType::PointerExit: Publish(UIEventHideZoomedCard{}); break;
            case UIInteractionType::PointerClick: ClickedVisibleCard(m.vc); break;
            default: break;
        }
    });
}

bool DraftMenu::IsChoice(const VisibleCard* vc) const { return std::find(choiceVCs.begin(), choiceVCs.end(), vc) != choiceVCs.end(); }

void DraftMenu::BackPressed() {
    Mc()->PlaySound("SFX", "PressButton");
    HideMenu(false);
    Mc()->ShowMainMenu();
}

void DraftMenu::ShowDraftMenu() {
    OpenMenu();
    MenuControl& mc = *Mc();
    auto run = mc.runData;
    // A draft run in progress is one that is active, not a campaign run, and already has its deck.
    // Unfinished picks never meet this test, because the deck joins a run only in StartDraftGame.
    if (run && !run->isPvE && !run->decks.empty() && run->inRun) {
        mc.ShowChoicePopup(mc.GetLocalizedString("DraftContinuePrompt"), mc.GetLocalizedString("Resume"), mc.GetLocalizedString("Restart"),
                           [this] { Resume(); }, [this] { Restart(); });
        return;
    }
    ResetDraft();
}

void DraftMenu::Resume() {
    HideMenu(false);
    MenuControl& mc = *Mc();
    RunData& run = *mc.runData;
    std::string error;
    bool loaded = false;
    // LoadRun can fail by returning false or by throwing; both end in the same fallback below,
    // with the reason in `error`.
    try {
        loaded = run.LoadRun(&error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!loaded) {
        // A saved battle that cannot be rebuilt is dropped; the run's deck and progress stay.
        engine::LogError("Draft: the saved run could not be loaded (" + error + "); opening the adventure without its battle");
        run.battle.reset();
    }
    // Without a fight to return to, or in a tutorial run, the adventure screen opens; otherwise
    // the saved battle is loaded.
    if (!run.battle || run.IsTutorial()) {
        engine::LogInfo("showing adv menu");
        Publish(UIEventShowAdventureMenu{});
        return;
    }
    Publish(UIEventLoadBattle{});
}

void DraftMenu::Restart() {
    Mc()->runData = std::make_shared<RunData>();
    ResetDraft();
}

void DraftMenu::ResetDraft() {
    SetShown(deckPanel, false);
    PlaceOffers();
    deckCards.clear();
    // The two counts must add up to DeckSize (31 + 9 = 40), or the schedule would end before the
    // deck is full. Shuffling spreads the legend picks at random over the draft.
    rarities.assign(BasicPicks, Rarity::Basic);
    rarities.insert(rarities.end(), LegendPicks, Rarity::Legend);
    Shuffle(rarities);
    std::vector<Faction> colours = {Faction::Black, Faction::Blue, Faction::Red, Faction::Green, Faction::Yellow};
    Shuffle(colours);
    // Taking the first three of a shuffled list of distinct colours gives three different ones.
    factions.assign(colours.begin(), colours.begin() + 3);
    ShowNextChoice();
}

void DraftMenu::ShowNextChoice() {
    // This test must come before the one for an empty schedule. An entry is removed when its offer
    // is shown, not when a card is picked, so the schedule is already empty while the fortieth
    // offer waits for its click.
    if (static_cast<int>(deckCards.size()) >= DeckSize) {
        StartDraftGame();
        return;
    }
    if (rarities.empty()) {  // cannot happen: one schedule entry per pick
        engine::LogError("Draft: the pick schedule ran out before the deck was complete");
        return;
    }
    Rarity rarity = rarities.front();
    // The pool is rebuilt for each offer and keeps cards already picked, so a later offer can
    // bring another copy of the same card.
    std::vector<CardPtr> pool;
    for (const CardPtr& c : CardList::GetAllCards())
        if (c && c->rarity == rarity && std::find(factions.begin(), factions.end(), c->faction) != factions.end()) pool.push_back(c);
    Shuffle(pool);
    for (size_t i = 0; i < choiceVCs.size(); ++i) {
        // Every colour has enough cards of each rarity for three offers; a shorter pool would
        // leave the missing offers hidden.
        bool offered = i < pool.size();
        SetShown(choiceVCs[i]->GetNode(), offered);
        if (offered) choiceVCs[i]->RenderCard(pool[i].get());
    }
    rarities.erase(rarities.begin());
}

void DraftMenu::ClickedVisibleCard(VisibleCard* vc) {
    if (!IsChoice(vc)) return;
    // The card is read before ShowNextChoice gives this widget a new one. Null cards are refused
    // here, which lets StartDraftGame use the picks unchecked.
    CardPtr card = vc->GetCard();
    if (!card) return;
    deckCards.push_back(card);
    RenderDeck();
    ShowNextChoice();
}

void DraftMenu::RenderDeck() {
    SetShown(deckPanel, true);
    PlaceOffers();
    deck.Render(deckCards);
}

void DraftMenu::StartDraftGame() {
    engine::LogInfo("Starting Draft Game!");
    MenuControl& mc = *Mc();
    mc.HideSubMenus();
    HideMenu(false);
    auto run = std::make_shared<RunData>();
    run->inRun = true;
    run->isPvE = false;
    mc.runData = run;
    auto draftDeck = std::make_shared<Deck>();
    draftDeck->deckType = DeckType::Draft;
    // One id per pick, in pick order: three copies of a card make three entries.
    for (const CardPtr& c : deckCards) draftDeck->cardIDs.push_back(c->GetUniqueID());
    run->decks.push_back(draftDeck);
    // The deck's id is assigned and made current before the save, so the stored run already points
    // to its deck.
    draftDeck->saveID = run->GetNextSaveID();
    run->currentDeckSaveID = draftDeck->saveID;
    mc.dataControl.SaveRunAndData();
    engine::LogInfo("showing adv menu");
    Publish(UIEventShowAdventureMenu{});
}

}  // namespace fb
