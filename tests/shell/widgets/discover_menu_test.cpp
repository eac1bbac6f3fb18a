/*
 * Drives the card choice panel the way the game does: a test publishes a UI event on the message
 * broker, runs frames, clicks with scripted mouse input, then reads the panel's state and the
 * choice handed to the callback. The cases share a fixture with a fresh shell and four known
 * cards; they cover mulligan, end-of-turn discard, pile lists, rewards and a scrolling row. The
 * last case builds its own tall harness, because the fixture's screen is wider than high. A
 * published event is followed by at least one frame before the panel is clicked.
 */
#include "shell/widgets/discover_menu.h"

#include <gtest/gtest.h>

#include "cards/register_cards.h"
#include "game/card.h"
#include "shell/ui_events.h"
#include "shell/widgets/info_menu.h"
#include "shell/widgets/visible_card.h"
#include "support/screen_pointer.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

using engine::Vec2;

class DiscoverMenuTest : public ::testing::Test {
protected:
    ShellHarness h;
    // Declared after the harness, so it is destroyed before the application that reads from it;
    // TearDown has to detach it first.
    engine::ScriptedInput script;
    DiscoverMenu* panel = nullptr;
    std::vector<std::shared_ptr<Card>> cards;
    // One entry per callback call, so its size also shows how often a choice was confirmed.
    std::vector<std::vector<int>> confirmed;
    int zooms = 0;

    // The cards must be registered before they are looked up by ID, and the shell gets four
    // seconds of frames before the panel is fetched from it.
    void SetUp() override {
        RegisterAllCards();
        h.RunUntil(4);
        h.app->SetInputSource(&script);
        panel = h.control->FindMenu<DiscoverMenu>();
        ASSERT_NE(panel, nullptr);
        // The positions in this list are the numbers the callback reports: choosing
        // "YellowCreature22" yields 3.
        for (const char* id : {"RedCreature01", "GreenCreature18", "RedSpell01", "YellowCreature22"})
            cards.push_back(Card::GetCardByUniqueID(id));
        engine::MessageBroker::Instance().Subscribe<UIEventShowZoomedCard>(this, [this](const UIEventShowZoomedCard&) { ++zooms; });
    }
    void TearDown() override {
        h.app->SetInputSource(nullptr);
        // The hook is static and one test stores a lambda holding a reference to its own local
        // vector, so it must not outlive that test.
        DiscoverMenu::onPanelToggled = nullptr;
    }
    ChoiceCallback Record() {
        return [this](const std::vector<int>& chosen) { confirmed.push_back(chosen); };
    }
    void Frame() { h.app->Frame(1.0 / 60); }
    // Aims at the node's world position, not at the computed centre of its rectangle.
    Vec2 At(engine::Node* n) { return h.app->GetScene().WorldToScreen(n->WorldPosition()); }
    // The move gets a frame of its own, so the panel sees the hover before the press. One click
    // therefore advances two frames.
    void Click(engine::Node* n) {
        script.MouseMove(At(n));
        Frame();
        script.Click(At(n));
        Frame();
    }
    void ClickCard(int i) { Click(panel->visibleCards[static_cast<size_t>(i)]->GetNode()); }
    void ClickConfirm() { Click(panel->confirmButton->GetNode()); }
    std::string Label() const { return panel->confirmLabel->Text(); }
    // Both conditions count: the button can be hidden altogether, or visible but not interactable.
    bool ConfirmUsable() const { return panel->confirmButton->GetNode()->ActiveInHierarchy() && panel->confirmButton->interactable; }
    std::string T(const char* term) { return h.control->GetLocalizedString(term); }
};

TEST_F(DiscoverMenuTest, MulliganKeepsAllOrRedrawsTheChosenInTheOrderChosen) {
    engine::MessageBroker::Instance().Publish(UIEventShowMulligan(cards, 0, 4, Record()));
    Frame();
    ASSERT_TRUE(panel->IsOpen());
    ASSERT_EQ(panel->visibleCards.size(), 4u);
    EXPECT_EQ(panel->headingText->Text(), T("MulliganPrompt"));
    EXPECT_EQ(Label(), "Keep All");
    EXPECT_TRUE(ConfirmUsable());
    ClickCard(2);
    EXPECT_EQ(Label(), "Redraw");
    // A second click on a chosen card takes it back, which returns the label to its state for an
    // empty choice.
    ClickCard(2);
    EXPECT_EQ(Label(), "Keep All");
    ClickCard(3);
    ClickCard(0);
    EXPECT_EQ(Label(), "Redraw");
    ClickConfirm();
    EXPECT_FALSE(panel->IsOpen());
    ASSERT_EQ(confirmed.size(), 1u);
    // Click order is kept and not sorted: card 3 was clicked before card 0.
    EXPECT_EQ(confirmed[0], (std::vector<int>{3, 0}));
}

TEST_F(DiscoverMenuTest, EndOfTurnDiscardBounds) {
    // One card: no confirm button, the first click discards it.
    engine::MessageBroker::Instance().Publish(UIEventShowEndTurnDiscard(cards, 1, 1, Record()));
    Frame();
    EXPECT_FALSE(panel->confirmButton->GetNode()->ActiveSelf());
    // The count replaces the {{X}} placeholder in the heading, so the digit must be there and the
    // placeholder gone.
    EXPECT_NE(panel->headingText->Text().find('1'), std::string::npos);
    EXPECT_EQ(panel->headingText->Text().find("{{X}}"), std::string::npos);
    ClickCard(1);
    EXPECT_FALSE(panel->IsOpen());
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0], (std::vector<int>{1}));

    // Two cards: usable with exactly two chosen.
    engine::MessageBroker::Instance().Publish(UIEventShowEndTurnDiscard(cards, 2, 2, Record()));
    Frame();
    EXPECT_EQ(Label(), "Discard");
    EXPECT_FALSE(ConfirmUsable());
    ClickCard(0);
    Frame();
    EXPECT_FALSE(ConfirmUsable());
    ClickCard(3);
    Frame();
    EXPECT_TRUE(ConfirmUsable());
    // A click beyond the limit is still accepted, and the button locks instead. The choice goes 0;
    // 0, 3; 0, 3, 2; then clicking 0 again leaves 3, 2, which is what gets confirmed.
    ClickCard(2);
    Frame();
    EXPECT_FALSE(ConfirmUsable());  // three chosen
    ClickCard(0);
    Frame();
    EXPECT_TRUE(ConfirmUsable());
    ClickConfirm();
    ASSERT_EQ(confirmed.size(), 2u);
    EXPECT_EQ(confirmed[1], (std::vector<int>{3, 2}));
}

TEST_F(DiscoverMenuTest, PileListsAreOnlyLookedAtAndWaitWhileAChoiceIsOpen) {
    UIEventShowCardList list;
    list.promptToShow = "Draw pile";
    list.cardsToShow = cards;
    engine::MessageBroker::Instance().Publish(list);
    Frame();
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->headingText->Text(), "Draw pile");
    EXPECT_EQ(Label(), "Back");
    ClickCard(1);  // hovering it zooms, clicking chooses nothing
    EXPECT_GE(zooms, 1);
    EXPECT_TRUE(panel->cardsChosen.empty());
    EXPECT_TRUE(panel->IsOpen());
    ClickConfirm();
    EXPECT_FALSE(panel->IsOpen());

    // A mulligan open and folded away: the pile list is dropped.
    std::vector<bool> toggles;
    DiscoverMenu::onPanelToggled = [&](bool shown) { toggles.push_back(shown); };
    engine::MessageBroker::Instance().Publish(UIEventShowMulligan(cards, 0, 4, Record()));
    Frame();
    Click(panel->showHideButton->GetNode());
    EXPECT_FALSE(panel->discoverPanel->ActiveSelf());
    // Folding hides the inner panel only; the menu still counts as open, and that is the state in
    // which the pile list arrives.
    EXPECT_TRUE(panel->IsOpen());
    list.promptToShow = "Discard pile";
    engine::MessageBroker::Instance().Publish(list);
    EXPECT_EQ(panel->headingText->Text(), T("MulliganPrompt"));
    Click(panel->showHideButton->GetNode());
    EXPECT_TRUE(panel->discoverPanel->ActiveSelf());
    // The hook was set before the mulligan was published, so this also shows that opening the
    // panel does not call it; only folding and unfolding do.
    EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
}

TEST_F(DiscoverMenuTest, RewardsContinueWithAnEmptyChoice) {
    UIEventShowBattleRewards rewards;
    rewards.promptToShow = "New cards";
    rewards.cardsToShow = {cards[0], cards[3]};
    rewards.actionToPerform = Record();
    engine::MessageBroker::Instance().Publish(rewards);
    Frame();
    EXPECT_EQ(Label(), "Continue");
    // Clicking a reward must choose nothing, yet the button still runs the callback, with an empty
    // list.
    ClickCard(0);
    ClickConfirm();
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_TRUE(confirmed[0].empty());
}

// A row longer than the screen shows an arrow at each end it runs past: pressing one scrolls a
// screenful, the wheel scrolls too, and at the end its arrow goes; a row that fits has none.
TEST_F(DiscoverMenuTest, ALongRowShowsArrowsAtTheEndsItRunsPast) {
    auto shown = [](engine::Button* b) { return b && b->GetNode()->ActiveInHierarchy(); };
    UIEventShowBattleRewards rewards;
    rewards.promptToShow = "New cards";
    // Six copies of the four cards make a row of 24.
    for (int i = 0; i < 6; ++i) rewards.cardsToShow.insert(rewards.cardsToShow.end(), cards.begin(), cards.end());
    rewards.actionToPerform = Record();
    engine::MessageBroker::Instance().Publish(rewards);
    Frame();
    Frame();
    ASSERT_TRUE(panel->scrollLeftButton && panel->scrollRightButton);
    EXPECT_FALSE(shown(panel->scrollLeftButton));
    EXPECT_TRUE(shown(panel->scrollRightButton));
    Click(panel->scrollRightButton->GetNode());
    const float afterPress = panel->scrollView->HorizontalNormalizedPosition();
    EXPECT_GT(afterPress, 0.05f);
    EXPECT_TRUE(shown(panel->scrollLeftButton));
    // The last click left the pointer on the arrow, so it is brought over the row before the wheel
    // turns.
    script.MouseMove(At(panel->scrollView->GetNode()));
    Frame();
    script.Wheel(-3);
    Frame();
    EXPECT_NE(panel->scrollView->HorizontalNormalizedPosition(), afterPress) << "the wheel still scrolls";
    // The limit of 20 presses makes an arrow that never goes away fail the next check instead of
    // looping forever.
    for (int i = 0; i < 20 && shown(panel->scrollRightButton); ++i) Click(panel->scrollRightButton->GetNode());
    EXPECT_FALSE(shown(panel->scrollRightButton));
    EXPECT_FLOAT_EQ(panel->scrollView->HorizontalNormalizedPosition(), 1);
    ClickConfirm();

    // Prompt and callback are reused. The previous row ended scrolled fully right with its left
    // arrow showing, so this also checks that no arrow is left over.
    rewards.cardsToShow = {cards[0], cards[1]};
    engine::MessageBroker::Instance().Publish(rewards);
    Frame();
    Frame();
    EXPECT_FALSE(shown(panel->scrollLeftButton));
    EXPECT_FALSE(shown(panel->scrollRightButton));
}

// Held upright, a hovered card of the reward grid zooms over itself with its keywords below it,
// so that the card above it stays in view.
TEST(DiscoverMenuUpright, AHoveredGridCardLeavesTheCardAboveItInView) {
    RegisterAllCards();
    ShellHarness h(true, false, 540, 1170);
    h.RunUntil(4);
    // Declared after the harness so that it is destroyed first: its destructor still needs the
    // application.
    ScreenPointer p(*h.app);
    UIEventShowBattleRewards rewards;
    rewards.promptToShow = "New cards";
    for (int i = 0; i < 3; ++i)
        for (const char* id : {"RedCreature01", "GreenCreature18", "RedSpell01"}) rewards.cardsToShow.push_back(Card::GetCardByUniqueID(id));
    engine::MessageBroker::Instance().Publish(rewards);
    p.Frames(30);
    auto* panel = h.control->FindMenu<DiscoverMenu>();
    auto* info = h.control->FindMenu<InfoMenu>();
    ASSERT_TRUE(panel && info && info->zoomedCard);
    ASSERT_EQ(panel->visibleCards.size(), 9u);
    p.MoveTo(panel->visibleCards[4]->GetNode());  // the middle of the second row
    p.Frames(40);                                 // past the inspector's delay
    ASSERT_TRUE(info->zoomedCard->GetNode()->ActiveInHierarchy());
    auto& scene = h.app->GetScene();
    // Built from two opposite corners; the minimum and absolute difference make it independent of
    // which corner comes first.
    auto rect = [&](const engine::Node& n) {
        engine::Vec3 c[4];
        n.WorldCorners(c);
        const Vec2 a = scene.WorldToScreen(c[0]), b = scene.WorldToScreen(c[2]);
        return engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    };
    // Allows one pixel of overlap: a rectangle ending at 100 is apart from one starting at 99, but
    // not from one starting at 98.
    auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x + a.width <= b.x + 1 || b.x + b.width <= a.x + 1 || a.y + a.height <= b.y + 1 || b.y + b.height <= a.y + 1;
    };
    // With three cards to a row, index 1 sits directly above the hovered index 4.
    const engine::Rect above = rect(*panel->visibleCards[1]->GetNode());
    EXPECT_TRUE(apart(rect(*info->zoomedCard->GetNode()), above)) << "the zoom leaves the card above it";
    ASSERT_TRUE(info->keywordsText && info->keywordsText->GetNode()->Parent()->ActiveInHierarchy()) << "its keywords shown";
    // Measures the parent of the text, the same node whose visibility was just required, rather
    // than the text alone.
    EXPECT_TRUE(apart(rect(*info->keywordsText->GetNode()->Parent()), above)) << "so do its keywords";
    engine::TermStore::Main().Clear();
}

}  // namespace
}  // namespace fb
