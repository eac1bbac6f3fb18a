// The card screens at phone and desktop shapes: controls whole and reachable, the pool cards and
// the offers large enough to read, the deck panel beside the pool on a landscape screen and
// below it on a portrait one; and the deck panel's cost axis.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/term_store.h"
#include "game/card.h"
#include "shell/all_cards_menu.h"
#include "shell/collection_menu.h"
#include "shell/draft_menu.h"
#include "shell/ui_events.h"
#include "shell/widgets/discover_menu.h"
#include "shell/widgets/visible_card.h"
#include "support/screen_pointer.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

using engine::Rect;

Rect ScreenRect(engine::Scene& scene, const engine::Node& n) {
    engine::Vec3 c[4];
    n.WorldCorners(c);
    engine::Vec2 a = scene.WorldToScreen(c[0]), b = scene.WorldToScreen(c[2]);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

struct Shape {
    int w, h;
};

// Half sizes of a 1080 x 2340 phone, a 1920 x 1080 desktop and a 1280 x 720 window.
const Shape kShapes[] = {{540, 1170}, {960, 540}, {640, 360}};

TEST(CardScreensFitting, CollectionEditorWholeAndItsPoolLegibleAtEveryShape) {
    for (Shape s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        ShellHarness h(true, false, s.w, s.h);
        h.RunUntil(0.5);
        ScreenPointer p(*h.app);
        auto* menu = h.control->GetMenu<CollectionMenu>();
        ASSERT_TRUE(menu);
        UIEventShowCollection open;
        engine::MessageBroker::Instance().Publish(open);
        p.Frames(2);
        VisibleDeck* create = nullptr;
        for (VisibleCard* vc : menu->ActiveGridWidgets())
            if (auto* vd = dynamic_cast<VisibleDeck*>(vc); vd && vd->createButton && vd->createButton->GetNode()->ActiveInHierarchy())
                create = vd;
        ASSERT_TRUE(create);
        p.Click(create->createButton->GetNode());
        ASSERT_TRUE(menu->editingDeck);
        auto pool = menu->ActiveGridWidgets();
        ASSERT_FALSE(pool.empty());
        p.Click(pool.front()->GetNode());  // a row in the deck panel
        p.MoveAway();
        p.Frames(2);

        auto& scene = h.app->GetScene();
        const Rect screen{0, 0, float(s.w), float(s.h)};
        for (engine::Button* b : {menu->collectionTabButtons[0], menu->collectionTabButtons[1], menu->collectionTabButtons[2],
                                  menu->helpButton, menu->backButton, menu->saveDeckButton}) {
            EXPECT_TRUE(Inside(ScreenRect(scene, *b->GetNode()), screen)) << b->GetNode()->Name();
            EXPECT_TRUE(p.Reaches(b->GetNode())) << b->GetNode()->Name();
        }
        EXPECT_TRUE(Inside(ScreenRect(scene, *menu->searchBar->GetNode()), screen));
        ASSERT_EQ(menu->deck.deckVCs.size(), 1u);
        EXPECT_TRUE(p.Reaches(menu->deck.deckVCs[0]->GetNode()));

        // A pool card is at least a fifth of the short side tall (a thumbnail, its name legible).
        const float shortSide = float(std::min(s.w, s.h));
        Rect card = ScreenRect(scene, *pool.front()->GetNode());
        EXPECT_GE(card.height, shortSide / 5);
        Rect grid = ScreenRect(scene, *menu->GetNode()->Find("CollectionScroll"));
        Rect panel = ScreenRect(scene, *menu->deckBuilderPanel);
        EXPECT_TRUE(Inside(panel, screen));
        if (s.h > s.w) {
            EXPECT_LE(panel.y + panel.height, grid.y + 0.5f) << "the deck panel below the pool";
        } else {
            EXPECT_LE(grid.x + grid.width, panel.x + 0.5f) << "the deck panel right of the pool";
        }
        engine::TermStore::Main().Clear();
    }
}

TEST(CardScreensFitting, DraftOffersAndGalleryWholeAtEveryShape) {
    for (Shape s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        ShellHarness h(true, false, s.w, s.h);
        h.RunUntil(0.5);
        ScreenPointer p(*h.app);
        auto& scene = h.app->GetScene();
        const Rect screen{0, 0, float(s.w), float(s.h)};
        const float shortSide = float(std::min(s.w, s.h));

        auto* draft = h.control->GetMenu<DraftMenu>();
        ASSERT_TRUE(draft);
        engine::MessageBroker::Instance().Publish(UIEventShowDraftMenu{});
        p.Frames(2);
        ASSERT_EQ(draft->choiceVCs.size(), 3u);
        // Before the first pick, with no deck panel yet, the offers stand in the screen's middle.
        EXPECT_FALSE(draft->deckPanel->ActiveInHierarchy());
        {
            const Rect middle = ScreenRect(scene, *draft->choiceVCs[1]->GetNode());
            EXPECT_NEAR(middle.x + middle.width / 2, s.w / 2.0f, s.w * 0.02f);
            if (s.h > s.w) {
                EXPECT_LT(middle.y, s.h * 0.4f) << "the offers use the lower half too";
            }
        }
        p.Click(draft->choiceVCs[0]->GetNode());
        p.MoveAway();
        p.Frames(2);
        Rect deckPanel = ScreenRect(scene, *draft->deckPanel);
        EXPECT_TRUE(Inside(deckPanel, screen));
        for (VisibleCard* vc : draft->choiceVCs) {
            Rect r = ScreenRect(scene, *vc->GetNode());
            EXPECT_TRUE(Inside(r, screen));
            EXPECT_GE(r.height, shortSide / 2.5f) << "an offer is large enough to read";
            EXPECT_TRUE(p.Reaches(vc->GetNode()));
            if (s.h > s.w)
                EXPECT_GE(r.y, deckPanel.y + deckPanel.height - 0.5f) << "the offers above the deck panel";
            else
                EXPECT_LE(r.x + r.width, deckPanel.x + 0.5f) << "the offers beside the deck panel";
        }
        EXPECT_TRUE(p.Reaches(draft->backButton->GetNode()));
        p.Click(draft->backButton->GetNode());
        p.Frames(30);

        auto* gallery = h.control->GetMenu<AllCardsMenu>();
        ASSERT_TRUE(gallery);
        engine::MessageBroker::Instance().Publish(UIEventShowAllCards{});
        p.Frames(2);
        ASSERT_FALSE(gallery->collectionVCs.empty());
        EXPECT_TRUE(Inside(ScreenRect(scene, *gallery->backButton->GetNode()), screen));
        EXPECT_TRUE(p.Reaches(gallery->backButton->GetNode()));
        EXPECT_GE(ScreenRect(scene, *gallery->collectionVCs.front()->GetNode()).height, shortSide / 5);
        engine::TermStore::Main().Clear();
    }
}

// How tall a text is drawn on the screen, in pixels (its font size after fitting its rectangle).
float TextPixels(engine::Scene& scene, engine::RichText& text) {
    const engine::Node& n = *text.GetNode();
    const engine::TextLayout& drawn = text.CurrentLayout();
    if (n.RectSize().y <= 0 || drawn.runs.empty()) return 0;
    float size = drawn.runs.front().size;
    for (const engine::GlyphRun& run : drawn.runs) size = std::min(size, run.size);
    return size * ScreenRect(scene, n).height / n.RectSize().y;
}

// From 1280 x 720 up the name and rules text of a pool card and of a reward card are about 10
// pixels tall or more (a smaller screen shows fewer, larger pool cards a row).
TEST(CardScreensFitting, PoolAndRewardCardsReadableFrom1280x720Up) {
    for (Shape s : {Shape{1280, 720}, Shape{1920, 1080}, Shape{2340, 1080}, Shape{3840, 2160}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        ShellHarness h;
        h.app->SetRendering(false);  // the screen keeps the size set here
        auto& scene = h.app->GetScene();
        scene.SetScreenSize({float(s.w), float(s.h)});
        h.RunUntil(0.5);
        ScreenPointer p(*h.app);
        auto* menu = h.control->GetMenu<CollectionMenu>();
        engine::MessageBroker::Instance().Publish(UIEventShowCollection{});
        p.Frames(2);
        p.Click(menu->collectionTabButtons[1]->GetNode());
        p.Frames(2);
        auto readable = [&](const std::vector<VisibleCard*>& cards, const char* where) {
            ASSERT_GE(cards.size(), 3u) << where;
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_GE(TextPixels(scene, *cards[i]->nameText), 9.5f) << where << " name " << cards[i]->nameText->Text();
                EXPECT_GE(TextPixels(scene, *cards[i]->descriptionText), 9.5f) << where << " rules of " << cards[i]->nameText->Text();
            }
        };
        readable(menu->ActiveGridWidgets(), "pool");
        p.Click(menu->backButton->GetNode());
        p.Frames(30);

        UIEventShowBattleRewards rewards;
        rewards.promptToShow = "New cards";
        for (const char* id : {"RedCreature01", "GreenCreature18", "RedSpell01", "YellowCreature22"})
            rewards.cardsToShow.push_back(Card::GetCardByUniqueID(id));
        engine::MessageBroker::Instance().Publish(rewards);
        p.Frames(30);
        readable(h.control->GetMenu<DiscoverMenu>()->visibleCards, "rewards");
        engine::TermStore::Main().Clear();
    }
}

// The cost axis under the bars names each bar's cost, the last one with "+" (it gathers every
// higher cost), in the editor and the draft alike.
TEST(CardScreensFitting, CostAxisNamesEveryBar) {
    ShellHarness h;
    h.RunUntil(0.5);
    for (const DeckListParts* parts : {&h.control->GetMenu<CollectionMenu>()->deck, &h.control->GetMenu<DraftMenu>()->deck}) {
        ASSERT_TRUE(parts->deckCostHolder && parts->deckBarHolder);
        const int bars = parts->deckBarHolder->ChildCount();
        ASSERT_GE(bars, 2);
        ASSERT_EQ(parts->deckCostHolder->ChildCount(), bars);
        auto label = [&](int i) { return parts->deckCostHolder->Child(i)->GetComponentInChildren<engine::RichText>(true)->Text(); };
        EXPECT_EQ(label(0), "0");
        EXPECT_EQ(label(bars - 2), std::to_string(bars - 2));
        EXPECT_EQ(label(bars - 1), std::to_string(bars - 1) + "+");
    }
    engine::TermStore::Main().Clear();
}

// The deck list's Edit and Delete buttons are pressed with a thumb on a phone (85 px of a
// 1080 px wide one), and follow a turn of the screen; a landscape screen keeps its small decks.
TEST(CardScreensFitting, DeckListButtonsThumbSizedOnAPhoneAndFollowATurn) {
    ShellHarness h(true, false, 540, 1170);
    h.RunUntil(0.5);
    ScreenPointer p(*h.app);
    auto& scene = h.app->GetScene();
    auto* menu = h.control->GetMenu<CollectionMenu>();
    ASSERT_TRUE(menu);
    engine::MessageBroker::Instance().Publish(UIEventShowCollection{});
    p.Frames(2);
    p.Click(menu->collectionTabButtons[0]->GetNode());
    p.Frames(2);
    std::vector<VisibleDeck*> decks;
    for (VisibleCard* vc : menu->ActiveGridWidgets())
        if (auto* vd = dynamic_cast<VisibleDeck*>(vc); vd && vd->editButton && vd->editButton->GetNode()->ActiveInHierarchy())
            decks.push_back(vd);
    ASSERT_FALSE(decks.empty());
    const Rect screen{0, 0, 540, 1170};
    for (engine::Button* b : {decks[0]->editButton, decks[0]->deleteButton}) {
        const Rect r = ScreenRect(scene, *b->GetNode());
        EXPECT_GE(r.height, 85.0f / 2) << b->GetNode()->Name();
        EXPECT_TRUE(Inside(r, screen)) << b->GetNode()->Name();
        EXPECT_TRUE(p.Reaches(b->GetNode())) << b->GetNode()->Name();
    }
    // The buttons stay inside their deck, clear of its faction counts.
    const Rect deck = ScreenRect(scene, *decks[0]->GetNode());
    EXPECT_TRUE(Inside(ScreenRect(scene, *decks[0]->editButton->GetNode()), deck));
    // Every tile's name band, the empty New Deck tile's too, lies inside its frame's border.
    for (VisibleCard* vc : menu->ActiveGridWidgets()) {
        const Rect tile = ScreenRect(scene, *vc->GetNode()), picture = ScreenRect(scene, *vc->GetNode()->Find("DeckImage"));
        const Rect band = ScreenRect(scene, *vc->GetNode()->Find("NameBand"));
        EXPECT_TRUE(Inside(band, tile));
        EXPECT_GE(band.x, picture.x - 0.5f);
        EXPECT_LE(band.x + band.width, picture.x + picture.width + 0.5f);
    }

    h.app->SetRendering(false);  // the screen keeps the size set here
    scene.SetScreenSize({960, 540});
    p.Frames(2);
    EXPECT_FLOAT_EQ(decks[0]->GetNode()->LocalScale().x, CollectionMenu::DeckScale);
    EXPECT_TRUE(p.Reaches(decks[0]->editButton->GetNode()));
    scene.SetScreenSize({540, 1170});
    p.Frames(3);
    EXPECT_FLOAT_EQ(decks[0]->GetNode()->LocalScale().x, CollectionMenu::UprightDeckScale);
    p.Click(decks[0]->editButton->GetNode());
    EXPECT_EQ(menu->editingDeck, decks[0]->deck) << "the Edit button opens its deck";
    engine::TermStore::Main().Clear();
}

}  // namespace
}  // namespace fb
