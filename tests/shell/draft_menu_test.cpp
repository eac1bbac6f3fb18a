/*
 * Plays drafts with the pointer and follows the result into the run, the save file and the message
 * that opens the next screen. The fixture records the adventure, battle-load and card-zoom
 * messages; the tests open the draft by message, click offers, and answer the popup that appears
 * while a draft run is in progress. The first offer is already showing when Open returns, so a
 * test that needs repeatable offers seeds the rules generator before it.
 */
#include "shell/draft_menu.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/battle.h"
#include "shell/deck_building.h"
#include "shell/file_io.h"
#include "shell/popup.h"
#include "shell/ui_events.h"
#include "support/screen_pointer.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

struct DraftFixture : ::testing::Test {
    DraftFixture() {
        h.RunUntil(0.5);
        draft = h.control->GetMenu<DraftMenu>();
        auto& broker = engine::MessageBroker::Instance();
        broker.Subscribe<UIEventShowAdventureMenu>(this, [this](const UIEventShowAdventureMenu&) { received.push_back("adventure"); });
        broker.Subscribe<UIEventLoadBattle>(this, [this](const UIEventLoadBattle&) { received.push_back("load battle"); });
        // `zoomed` holds the card now shown enlarged and is null while none is, so it can be
        // compared directly with the card under the pointer.
        broker.Subscribe<UIEventShowZoomedCard>(this, [this](const UIEventShowZoomedCard& m) { zoomed = m.card; });
        broker.Subscribe<UIEventHideZoomedCard>(this, [this](const UIEventHideZoomedCard&) { zoomed.reset(); });
    }
    // Drops the four subscriptions by owner. Their handlers write to members of this fixture,
    // while the broker lives on after it.
    ~DraftFixture() override { engine::MessageBroker::Instance().UnsubscribeOwner(this); }
    MenuControl& mc() { return *h.control; }
    void Open() {
        engine::MessageBroker::Instance().Publish(UIEventShowDraftMenu{});
        p.Frame();
    }
    std::string PopupBody() {
        Popup* pp = mc().currentPopup;
        // No popup, a popup without labels and an inactive popup all give an empty text. The
        // activity check matters where a popup from an earlier case has closed but may still be
        // the current one.
        return pp && !pp->labelTexts.empty() && pp->GetNode()->ActiveInHierarchy() ? pp->labelTexts[0]->Text() : "";
    }
    void AnswerPopup(bool yes) {
        Popup* pp = mc().currentPopup;
        ASSERT_NE(pp, nullptr);
        // The frames before the click let the popup open; those after it let the answer take
        // effect before the test looks at the result.
        p.Frames(40);
        p.Click((yes ? pp->buttonTrue : pp->buttonFalse)->GetNode());
        p.Frames(40);
    }
    // A draft run in progress, as the draft leaves it.
    std::shared_ptr<RunData> DraftRun() {
        auto run = std::make_shared<RunData>();
        run->inRun = true;
        auto d = std::make_shared<Deck>();
        d->deckType = DeckType::Draft;
        d->saveID = run->GetNextSaveID();
        // Cycles through nine ids: i = 0 gives RedCreature01, i = 8 gives RedCreature09 and i = 9
        // starts again at 01. Forty cards make four full rounds and four more, so the first four
        // ids occur five times and the others four.
        for (int i = 0; i < 40; ++i) d->cardIDs.push_back("RedCreature0" + std::to_string(1 + i % 9));
        run->decks.push_back(d);
        // The run finds its current deck by this id, so it has to be the id just given to the
        // deck.
        run->currentDeckSaveID = d->saveID;
        mc().runData = run;
        return run;
    }

    ShellHarness h;
    ScreenPointer p{*h.app};
    DraftMenu* draft = nullptr;
    std::vector<std::string> received;
    CardPtr zoomed;
};

TEST_F(DraftFixture, FortyPicksByPointerMakeADraftRunOfThreeBattles) {
    ASSERT_NE(draft, nullptr);
    // A fixed seed makes the offers repeatable. The shuffle check further down needs that, since
    // by pure chance a fair shuffle could put the nine Legends last.
    engine::RulesRandom().Seed(11);
    Open();
    ASSERT_TRUE(draft->IsOpen());
    EXPECT_FALSE(draft->deckPanel->ActiveSelf());
    // A set drops repeats, so a size of 3 means three different factions.
    std::set<Faction> colours(draft->factions.begin(), draft->factions.end());
    ASSERT_EQ(colours.size(), 3u);
    ASSERT_EQ(draft->choiceVCs.size(), 3u);

    std::vector<Rarity> offered;
    for (int pick = 0; pick < 40; ++pick) {
        SCOPED_TRACE(pick);
        // Both sets start empty for each offer. Afterwards three ids mean three different cards,
        // and one rarity means that the whole offer shares it.
        std::set<std::string> ids;
        std::set<Rarity> rarities;
        for (VisibleCard* vc : draft->choiceVCs) {
            CardPtr c = vc->GetCard();
            ASSERT_NE(c, nullptr);
            ids.insert(c->GetUniqueID());
            rarities.insert(c->rarity);
            EXPECT_TRUE(colours.count(c->faction));
        }
        EXPECT_EQ(ids.size(), 3u);
        ASSERT_EQ(rarities.size(), 1u);
        offered.push_back(*rarities.begin());
        // The second pick is the earliest point at which the deck panel has a row to click,
        // because the first pick put one card in the deck.
        if (pick == 1) {
            // Hovering an offer shows it enlarged; leaving it hides it; a deck row does not pick.
            p.MoveTo(draft->choiceVCs[1]->GetNode());
            EXPECT_EQ(zoomed, draft->choiceVCs[1]->GetCard());
            p.MoveAway();
            EXPECT_EQ(zoomed, nullptr);
            ASSERT_FALSE(draft->deck.deckVCs.empty());
            p.Click(draft->deck.deckVCs[0]->GetNode());
            // Still one card: the click on the row neither added a card nor took one away.
            EXPECT_EQ(draft->deckCards.size(), 1u);
        }
        // Takes the left, middle and right offers in turn, so each of the three widgets is used
        // for picking.
        p.Click(draft->choiceVCs[static_cast<size_t>(pick % 3)]->GetNode());
        // The fortieth pick ends the draft and closes the menu, so the deck under construction is
        // checked only up to the thirty-ninth.
        if (pick < 39) {
            EXPECT_EQ(static_cast<int>(draft->deckCards.size()), pick + 1);
            EXPECT_TRUE(draft->deckPanel->ActiveSelf());
        }
    }
    EXPECT_EQ(std::count(offered.begin(), offered.end(), Rarity::Legend), 9);
    // The order of Basic and Legend offers is shuffled, not nine Legends at the end.
    EXPECT_NE(std::vector<Rarity>(offered.end() - 9, offered.end()), std::vector<Rarity>(9, Rarity::Legend));

    EXPECT_FALSE(draft->IsOpen());
    EXPECT_EQ(received, std::vector<std::string>{"adventure"});
    auto run = mc().runData;
    ASSERT_TRUE(run->inRun);
    EXPECT_FALSE(run->isPvE);
    auto d = run->GetCurrentDeck();
    ASSERT_NE(d, nullptr);
    // The draft makes a new run, and its deck gets the first save id of that run.
    EXPECT_EQ(d->saveID, 1);
    EXPECT_EQ(d->deckType, DeckType::Draft);
    CardList cards = d->GetCardsInDeck();
    ASSERT_EQ(cards.size(), 40u);
    int legends = 0;
    for (const CardPtr& c : cards) {
        legends += c->rarity == Rarity::Legend;
        EXPECT_TRUE(colours.count(c->faction));
    }
    // An offer holds a single rarity, so the number of Legends in the deck does not depend on
    // which card was picked: nine Legend offers give nine Legends.
    EXPECT_EQ(legends, 9);
    EXPECT_EQ(run->GetAllBattles().size(), 3u);
    // The adventure names the draft's opponents in words, not by their terms.
    for (const auto& battle : run->GetAllBattles()) {
        const std::string id = battle->GetUniqueID();
        for (const std::string& term : {id + "ItemName", id + "ItemDescription"}) EXPECT_NE(mc().GetLocalizedString(term), term);
    }

    // The run reached the save file.
    mc().runData = std::make_shared<RunData>();
    ASSERT_TRUE(mc().dataControl.LoadData());
    ASSERT_NE(mc().runData->GetCurrentDeck(), nullptr);
    // `d` keeps the deck of the replaced run alive, so this compares the cards read from the file
    // with those that were in memory.
    EXPECT_EQ(mc().runData->GetCurrentDeck()->cardIDs, d->cardIDs);
}

TEST_F(DraftFixture, DeckPanelRowsCountsAndCurve) {
    engine::RulesRandom().Seed(3);
    Open();
    // The same offer widget twice: picks of one id make one row.
    for (int pick = 0; pick < 6; ++pick) p.Click(draft->choiceVCs[0]->GetNode());
    DeckListParts& parts = draft->deck;
    int rows = 0, total = 0;
    std::set<std::string> ids;
    for (const CardPtr& c : draft->deckCards) ids.insert(c->GetUniqueID());
    for (DeckVisibleCard* row : parts.deckVCs) {
        ++rows;
        CardPtr c = row->GetCard();
        int n = deck_building::CountOfID(draft->deckCards, c->GetUniqueID());
        // The total reaches 6 only if no id has two rows and none is missing. Two rows for an id
        // picked twice, for instance, would add 2 twice.
        total += n;
        EXPECT_EQ(row->additionalText->Text(), "x" + std::to_string(n));
    }
    EXPECT_EQ(rows, static_cast<int>(ids.size()));
    EXPECT_EQ(total, 6);
    for (size_t i = 1; i < parts.deckVCs.size(); ++i) {
        CardPtr a = parts.deckVCs[i - 1]->GetCard(), b = parts.deckVCs[i]->GetCard();
        // Rows go by cost and, at equal cost, by id. The pair compares the cost first and looks at
        // the id only on a tie.
        EXPECT_LE(std::make_pair(a->GetCost(nullptr), a->GetUniqueID()), std::make_pair(b->GetCost(nullptr), b->GetUniqueID()));
    }
    EXPECT_EQ(parts.totalCardsText->Text(), "Total: 6");
    int curveSum = 0;
    for (int i = 0; i < parts.deckCountHolder->ChildCount(); ++i)
        curveSum += std::stoi(parts.deckCountHolder->Child(i)->GetComponentInChildren<engine::RichText>(true)->Text());
    // Each bar is labelled with its number of cards, so the labels have to add up to the six
    // picks. A card counted in two bars, or in none, would change the sum.
    EXPECT_EQ(curveSum, 6);
}

TEST_F(DraftFixture, ADraftInProgressOffersResumeOrRestart) {
    struct Case {
        const char* what;
        bool inBattle;
        bool resume;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"resume between battles", false, true, {"adventure"}},
        {"resume in a battle", true, true, {"load battle"}},
        {"restart", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        auto run = DraftRun();
        // Entering a room puts the run into a battle, and that makes Resume load the battle
        // instead of opening the adventure. The deck's own cards serve as the enemy's here.
        if (c.inBattle) {
            auto room = std::make_shared<RoomBattle>();
            room->enemyCards = run->decks[0]->GetCardsInDeck();
            run->EnterNewRoom(room);
            room->SetupRestOfBattle();
        }
        // LoadRun works on the saved form.
        run->SaveRun();
        Open();
        EXPECT_EQ(PopupBody(), mc().GetLocalizedString("DraftContinuePrompt"));
        AnswerPopup(c.resume);
        EXPECT_EQ(received, c.expected);
        if (c.resume) {
            EXPECT_FALSE(draft->IsOpen());
            // Resuming goes on with the very same run object and does not replace it.
            EXPECT_EQ(mc().runData, run);
        } else {
            EXPECT_TRUE(draft->IsOpen());
            EXPECT_NE(mc().runData, run);
            // Restarting drops the old run for an empty one that is not in progress. It stays so
            // while the picks go on, since a run begins only with the finished draft.
            EXPECT_FALSE(mc().runData->inRun);
            EXPECT_TRUE(draft->deckCards.empty());
            EXPECT_EQ(draft->rarities.size(), 39u);  // the first offer is showing
        }
        // Closes the menu left open by the restart, so the next Open starts from a closed one.
        draft->HideMenu(true);
    }
    // An adventure run or a finished draft starts a new draft at once.
    auto finished = DraftRun();
    finished->inRun = false;
    Open();
    EXPECT_EQ(PopupBody(), "");
    // Forty rarities are laid out for a draft and one is used up by the offer on screen, which
    // leaves 39 and shows that the draft has begun without a question.
    EXPECT_EQ(draft->rarities.size(), 39u);
}

}  // namespace
}  // namespace fb
