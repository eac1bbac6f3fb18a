/*
 * Works the card collection and deck editor with a pointer and keyboard, as a player would, and
 * checks the decks, the run and the save file behind them. The fixture offers two ways in: outside
 * a run, where the menu control owns the decks, and inside a campaign run built with decks of
 * given sizes. Grid widgets are looked up again by card id or deck, because clicks change what the
 * grid shows. Prompts are read and answered through the control's current popup.
 */
#include "shell/collection_menu.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "engine/core/term_store.h"
#include "game/unit.h"
#include "shell/adventure_menu.h"
#include "shell/file_io.h"
#include "shell/popup.h"
#include "shell/ui_events.h"
#include "support/screen_pointer.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

// The shell after its opening, with the collection opened the way a player reaches it.
struct CollectionFixture : ::testing::Test {
    CollectionFixture() {
        h.RunUntil(0.5);
        menu = mc().GetMenu<CollectionMenu>();
    }
    ~CollectionFixture() override {
        // Other tests must not meet the term tables made up here.
        engine::TermStore::Main().Clear();
    }
    MenuControl& mc() { return *h.control; }

    void Open(bool inRun) {
        UIEventShowCollection m;
        m.inRun = inRun;
        engine::MessageBroker::Instance().Publish(m);
        p.Frame();
    }
    // A campaign run between battles, with these PvE decks (card ids repeated from the Yellow deck).
    std::shared_ptr<RunData> CampaignRun(int battlesCompleted, std::vector<int> deckSizes) {
        // The run is filled in by hand and not begun, so it holds just the decks asked for. No
        // deck is chosen yet: a test that needs a current one sets currentDeckSaveID itself.
        auto run = std::make_shared<RunData>();
        run->isPvE = true;
        run->inRun = true;
        run->battlesCompleted = battlesCompleted;
        for (int size : deckSizes) {
            auto d = std::make_shared<Deck>();
            d->deckType = DeckType::PvE;
            d->saveID = run->GetNextSaveID();
            d->collectionName = "Deck " + std::to_string(d->saveID);
            // Goes round the ids YellowCreature01 to YellowCreature05, so a deck of 40 holds eight
            // of each and one of 12 has three of the first two and two of the others.
            for (int i = 0; i < size; ++i) d->cardIDs.push_back("YellowCreature0" + std::to_string(1 + i % 5));
            run->decks.push_back(d);
        }
        mc().runData = run;
        return run;
    }
    // Deck widgets are visible cards too, so they are left out here. The result is null once the
    // pool has no copy left to show.
    VisibleCard* GridCard(const std::string& id) {
        for (VisibleCard* vc : menu->ActiveGridWidgets())
            if (auto c = vc->GetCard(); c && c->GetUniqueID() == id && !dynamic_cast<VisibleDeck*>(vc)) return vc;
        return nullptr;
    }
    // The widget for creating a deck is one of these as well, so the count is one more than the
    // number of decks.
    std::vector<VisibleDeck*> GridDecks() {
        std::vector<VisibleDeck*> out;
        for (VisibleCard* vc : menu->ActiveGridWidgets())
            if (auto* vd = dynamic_cast<VisibleDeck*>(vc)) out.push_back(vd);
        return out;
    }
    // Compares the deck object itself, not its id or contents. After a load from file the decks
    // are new objects, and an older pointer finds nothing.
    VisibleDeck* GridDeck(const std::shared_ptr<Deck>& d) {
        for (VisibleDeck* vd : GridDecks())
            if (vd->deck == d) return vd;
        return nullptr;
    }
    // Empty when there is no popup, no label, or the popup is hidden, so comparing with a prompt
    // also checks that it is on show.
    std::string PopupBody() {
        Popup* pp = mc().currentPopup;
        return pp && !pp->labelTexts.empty() && pp->GetNode()->ActiveInHierarchy() ? pp->labelTexts[0]->Text() : "";
    }
    // The button is pressed only after the popup has faded in, and the later frames let the answer
    // take effect before the caller goes on. The assertion leaves this helper alone, not the test
    // that called it.
    void AnswerPopup(bool yes) {
        Popup* pp = mc().currentPopup;
        ASSERT_NE(pp, nullptr);
        p.Frames(40);  // the popup fades in
        p.Click((yes ? pp->buttonTrue : pp->buttonFalse)->GetNode());
        p.Frames(40);
    }
    // The click gives the field the focus that typing needs. Text already there is kept: typing
    // "!" after "My New Deck" gives "My New Deck!".
    void TypeInto(engine::InputField* field, const std::string& text) {
        p.Click(field->GetNode());
        p.Type(text);
    }

    ShellHarness h;
    // Refers to the application inside h, so it has to be declared after h.
    ScreenPointer p{*h.app};
    CollectionMenu* menu = nullptr;
};

TEST_F(CollectionFixture, OutsideARunAddsTheYellowDeckOnceAndShowsThreeCopiesOfEveryCard) {
    ASSERT_NE(menu, nullptr);
    Open(false);
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->collectionTab, CollectionTab::Decks);
    ASSERT_EQ(mc().decks.size(), 1u);
    EXPECT_EQ(mc().decks[0]->collectionName.value_or(""), "Yellow Mono");
    EXPECT_EQ(mc().decks[0]->deckType, DeckType::Normal);
    EXPECT_EQ(GridDecks().size(), 2u);  // the deck and the create-deck widget
    // Opening a second time must find the deck added by the first and not add another.
    menu->BackPressed();
    Open(false);
    EXPECT_EQ(mc().decks.size(), 1u);

    // Button 0 is Decks, 1 is Creatures and 2 is Spells.
    p.Click(menu->collectionTabButtons[1]->GetNode());
    EXPECT_EQ(menu->collectionTab, CollectionTab::Creatures);
    auto shown = menu->ActiveGridWidgets();
    ASSERT_FALSE(shown.empty());
    for (VisibleCard* vc : shown) EXPECT_EQ(vc->additionalText->Text(), "x3") << vc->GetCard()->GetUniqueID();
}

TEST_F(CollectionFixture, SearchFindsAFactionByItsLocalizedNameInAnyCase) {
    struct Case {
        int language;
        const char* languageName;
        const char* yellowName;
        const char* typed;
    };
    // What is typed is a part of the name in capitals. The Russian and Polish rows need case
    // folding beyond ASCII, since Ж, Ё and Ż lie outside it. The number and the name of a language
    // must belong together, as the term is stored by name and the language chosen by number.
    const Case cases[] = {
        {0, "English", "Yellow", "YELL"},
        {3, "Russian", "Жёлтые", "ЖЁЛТ"},
        {8, "Polish", "Żółte", "ŻÓŁ"},
    };
    Open(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languageName);
        engine::TermStore::Main().SetTerm(c.languageName, "YellowFactionType", c.yellowName);
        mc().SetLanguage(c.language);
        // Drops texts already looked up, so the term set just above is the one the search compares
        // with.
        mc().text.ClearCache();
        p.Click(menu->collectionTabButtons[1]->GetNode());
        p.Frame();
        TypeInto(menu->searchBar, c.typed);
        auto shown = menu->ActiveGridWidgets();
        ASSERT_FALSE(shown.empty());
        for (VisibleCard* vc : shown) EXPECT_EQ(vc->GetCard()->faction, Faction::Yellow);
        // A change of tab empties the search.
        p.Click(menu->collectionTabButtons[2]->GetNode());
        p.Frame();
        EXPECT_EQ(menu->searchBar->Text(), "");
        EXPECT_EQ(menu->collectionTab, CollectionTab::Spells);
        // One card of another faction is enough to show that the filter is gone and not just the
        // text in the field.
        bool otherFaction = false;
        for (VisibleCard* vc : menu->ActiveGridWidgets()) otherFaction |= vc->GetCard()->faction != Faction::Yellow;
        EXPECT_TRUE(otherFaction);
    }
    mc().SetLanguage(0);
}

TEST_F(CollectionFixture, InARunThePoolIsTheRewardsAndACardRewardedTwiceShowsSix) {
    // The first count of completed campaign battles after which some card has been rewarded twice.
    auto battles = RoomBattle::GetAllBattles();
    std::map<std::string, int> rewarded;
    int done = 0;
    std::string twice;
    // The step runs once more after the card is found, so done ends as a count and not an index: a
    // second reward from the battle at index 4 leaves done at 5.
    for (; done < static_cast<int>(battles.size()) && twice.empty(); ++done)
        for (const CardPtr& c : battles[static_cast<size_t>(done)]->GetRewardedCards())
            if (++rewarded[c->GetUniqueID()] == 2) twice = c->GetUniqueID();
    ASSERT_FALSE(twice.empty());
    CampaignRun(done, {40});
    Open(true);
    // Each reward entry puts three copies into the pool, so a card rewarded twice has 2 x 3 = 6.
    EXPECT_EQ(static_cast<int>(menu->collectionCards.size()), 3 * static_cast<int>(mc().runData->GetCollectionCards().size()));
    EXPECT_EQ(menu->PoolCount(twice), 6);
    menu->RenderCollectionItems(CollectionTab::Creatures, twice);
    // The card may be a creature or a spell, so the second tab is tried when the first shows
    // nothing for its id.
    if (menu->ActiveGridWidgets().empty()) menu->RenderCollectionItems(CollectionTab::Spells, twice);
    VisibleCard* vc = GridCard(twice);
    ASSERT_NE(vc, nullptr);
    EXPECT_EQ(vc->additionalText->Text(), "x6");
}

TEST_F(CollectionFixture, ChoosingTheRunDeckWarnsAboutSmallDecksButKeepsTheChoice) {
    struct Case {
        int size;
        bool chosen;
        bool notice;
    };
    // Ten cards are the limit for the warning: 9 are chosen with a notice, 10 without one. An
    // empty deck is refused, and silently.
    const Case cases[] = {{9, true, true}, {10, true, false}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto run = CampaignRun(6, {40, c.size});
        // Starts on the first deck, so that both a change and a refusal can be seen in the id.
        run->currentDeckSaveID = run->decks[0]->saveID;
        Open(true);
        EXPECT_TRUE(GridDeck(run->decks[0])->highlightImage->GetNode()->ActiveSelf());
        p.Click(GridDeck(run->decks[1])->GetNode());
        EXPECT_EQ(run->currentDeckSaveID, c.chosen ? run->decks[1]->saveID : run->decks[0]->saveID);
        EXPECT_EQ(PopupBody() == mc().GetLocalizedString("NotEnoughCardsInDeckPrompt"), c.notice);
        EXPECT_EQ(GridDeck(run->decks[1])->highlightImage->GetNode()->ActiveSelf(), c.chosen);
        // Closed here so that it does not lie over the decks in the next row.
        if (c.notice) AnswerPopup(true);
        menu->BackPressed();
    }
}

TEST_F(CollectionFixture, EditorMovesCardsBothWaysSavesDropsAndDeletes) {
    const std::string save = h.dir.path + "/SaveData.txt";
    Open(false);
    ASSERT_EQ(GridDecks().size(), 2u);
    // The widget for a new deck comes last in the grid.
    p.Click(GridDecks().back()->createButton->GetNode());
    ASSERT_NE(menu->editingDeck, nullptr);
    std::shared_ptr<Deck> created = menu->editingDeck;
    EXPECT_EQ(mc().decks.back(), created);
    EXPECT_EQ(menu->collectionTab, CollectionTab::Creatures);
    EXPECT_TRUE(menu->deckBuilderPanel->ActiveSelf());
    // The Decks tab is locked while a deck is being edited; Save or Back leads out.
    EXPECT_FALSE(menu->collectionTabButtons[0]->interactable);

    // Three copies move into the deck; the pool entry then disappears.
    VisibleCard* first = menu->ActiveGridWidgets().front();
    const std::string id = first->GetCard()->GetUniqueID();
    for (int copy = 1; copy <= 3; ++copy) {
        // Found again for every copy, as each click changes the pool. The count goes 2, 1, 0, and
        // with the last copy the entry leaves the grid.
        ASSERT_NE(GridCard(id), nullptr) << copy;
        p.Click(GridCard(id)->GetNode());
        EXPECT_EQ(menu->PoolCount(id), 3 - copy);
    }
    EXPECT_EQ(GridCard(id), nullptr);
    ASSERT_EQ(menu->deck.deckVCs.size(), 1u);
    EXPECT_EQ(menu->deck.deckVCs[0]->additionalText->Text(), "x3");
    // One goes back.
    p.Click(menu->deck.deckVCs[0]->GetNode());
    EXPECT_EQ(menu->PoolCount(id), 1);
    ASSERT_NE(GridCard(id), nullptr);
    EXPECT_EQ(GridCard(id)->additionalText->Text(), "x1");
    EXPECT_EQ(menu->deck.deckVCs[0]->additionalText->Text(), "x2");

    // A dear card, found by searching its id, counts in the last bar of the curve.
    CardPtr dear;
    // Keeps the last unit that costs 8 or more without a player to alter its price; which one it
    // is does not matter.
    for (const CardPtr& c : CardList::GetAllCards())
        if (dynamic_cast<Unit*>(c.get()) && c->GetCost(nullptr) >= 8) dear = c;
    ASSERT_NE(dear, nullptr);
    TypeInto(menu->searchBar, dear->GetUniqueID());
    ASSERT_NE(GridCard(dear->GetUniqueID()), nullptr);
    p.Click(GridCard(dear->GetUniqueID())->GetNode());
    engine::Node* bars = menu->deck.deckBarHolder;
    engine::Node* counts = menu->deck.deckCountHolder;
    // The curve's last bar stands for the highest costs, so its index comes from the number of
    // bars.
    int last = bars->ChildCount() - 1;
    ASSERT_GE(last, 1);
    EXPECT_EQ(counts->Child(last)->GetComponentInChildren<engine::RichText>(true)->Text(), "1");
    EXPECT_FLOAT_EQ(bars->Child(last)->LocalScale().y, 0.5f);  // 1 of the 2 copies of the highest bar
    EXPECT_EQ(menu->deck.totalCardsText->Text(), "Total: 3");

    // Saving stores the cards in their order and the typed name, and writes the file.
    TypeInto(menu->deckNameInput, "!");
    p.Click(menu->saveDeckButton->GetNode());
    EXPECT_EQ(menu->editingDeck, nullptr);
    EXPECT_EQ(menu->collectionTab, CollectionTab::Decks);
    // The two copies left after one went back come first, then the dear card, in the order they
    // were added.
    EXPECT_EQ(created->cardIDs, (std::vector<std::string>{id, id, dear->GetUniqueID()}));
    EXPECT_EQ(created->collectionName.value_or(""), "My New Deck!");
    ASSERT_TRUE(FileExists(save));
    // Emptied before loading, so what is found afterwards can only have come from the file.
    mc().decks.clear();
    ASSERT_TRUE(mc().dataControl.LoadData());
    ASSERT_EQ(mc().decks.size(), 2u);
    EXPECT_EQ(mc().decks[1]->cardIDs, created->cardIDs);
    // Loading makes new deck objects, so the pointer is taken again, and the grid is drawn anew to
    // show widgets for them.
    created = mc().decks[1];
    menu->DecksPressed();

    // Back drops the edits.
    p.Click(GridDeck(created)->editButton->GetNode());
    ASSERT_EQ(menu->editingDeck, created);
    EXPECT_EQ(menu->deckCards.size(), 3u);
    p.Click(menu->ActiveGridWidgets().front()->GetNode());
    // The editor works on its own list: it grows to four here, while the deck keeps its three ids
    // until Save.
    EXPECT_EQ(menu->deckCards.size(), 4u);
    // During editing Back leaves only the editor; the collection stays open.
    p.Click(menu->backButton->GetNode());
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->editingDeck, nullptr);
    EXPECT_EQ(created->cardIDs.size(), 3u);

    // Deleting asks first; Cancel keeps the deck, Confirm removes it and saves.
    p.Click(GridDeck(created)->deleteButton->GetNode());
    EXPECT_EQ(PopupBody(), mc().GetLocalizedString("DeleteDeckPrompt"));
    AnswerPopup(false);
    EXPECT_EQ(mc().decks.size(), 2u);
    p.Click(GridDeck(created)->deleteButton->GetNode());
    AnswerPopup(true);
    EXPECT_EQ(mc().decks.size(), 1u);
    EXPECT_EQ(GridDeck(created), nullptr);
    // Loads once more to show that the deletion reached the file and not just the list in memory.
    mc().decks.clear();
    ASSERT_TRUE(mc().dataControl.LoadData());
    EXPECT_EQ(mc().decks.size(), 1u);
}

TEST_F(CollectionFixture, DeletingTheRunDeckMovesTheRunToAnotherPlayableDeck) {
    auto run = CampaignRun(6, {40, 0, 12});
    auto current = run->decks[0], empty = run->decks[1], other = run->decks[2];
    run->currentDeckSaveID = current->saveID;
    Open(true);
    // Calls the deletion directly, without the question a click on the button would ask first.
    menu->DeleteDeck(current, nullptr);
    EXPECT_EQ(run->GetCurrentDeck(), other);  // the empty deck is passed over
    menu->DeleteDeck(other, nullptr);
    EXPECT_EQ(run->GetCurrentDeck(), nullptr);
    // The empty deck is still in the run but cannot be chosen, so the id falls to 0, which stands
    // for no deck.
    EXPECT_EQ(run->currentDeckSaveID, 0);
    // Deleting a deck that is not the current one leaves the choice alone.
    auto run2 = CampaignRun(6, {40, 12});
    run2->currentDeckSaveID = run2->decks[1]->saveID;
    menu->DeleteDeck(run2->decks[0], nullptr);
    // The list closes up after the deletion, so the deck that was at index 1 is now at 0. The
    // choice holds because it is kept by save id and not by position.
    EXPECT_EQ(run2->GetCurrentDeck(), run2->decks[0]);
}

TEST_F(CollectionFixture, WithNoPlayableDeckLeftTheNextBattleAsksForADeck) {
    // Six completed battles lie inside a realm, so no realm animation covers the Start button
    // clicked below.
    auto run = CampaignRun(6, {12});
    run->currentDeckSaveID = run->decks[0]->saveID;
    Open(true);
    menu->DeleteDeck(run->decks[0], nullptr);
    menu->BackPressed();
    auto* adventure = mc().GetMenu<AdventureMenu>();
    engine::MessageBroker::Instance().Publish(UIEventShowAdventureMenu{});
    p.Frames(30);
    ASSERT_TRUE(adventure->IsOpen());
    p.Click(adventure->startBattleButton->GetNode());
    EXPECT_EQ(PopupBody(), mc().GetLocalizedString("NotEnoughCardsInDeckPrompt"));
    EXPECT_TRUE(adventure->IsOpen());
    // The prompt takes the place of the battle: the run must not have entered one.
    EXPECT_FALSE(run->IsInBattle());
}

}  // namespace
}  // namespace fb
