/*
 * Tests the inspector that shows an enlarged card, its related effects and keyword glossary, and
 * plain tooltips. Requests arrive as broker events: a zoom waits for viewDelay before it appears,
 * and a later request, a hide, or the loss of the widget it came from can end it in that time.
 * Tooltips share the same screen with the zoom, so an open screen alone does not prove that a card
 * is shown. The placement tests move the scripted pointer and compare positions in canvas units,
 * with the origin at the centre of the screen.
 */
#include "shell/widgets/info_menu.h"

#include <gtest/gtest.h>

#include "cards/register_cards.h"
#include "game/card.h"
#include "shell/ui_events.h"
#include "shell/widgets/visible_card.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

using engine::Node;
using engine::Vec2;

// Moves on by one character after each hit, so overlapping matches count too: "aa" occurs twice in
// "aaa".
int Occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

class InfoMenuTest : public ::testing::Test {
protected:
    ShellHarness h;
    engine::ScriptedInput script;
    InfoMenu* info = nullptr;

    void SetUp() override {
        RegisterAllCards();
        // Waits out the start-up sequence, whose hiding of every screen would otherwise close the
        // inspector as well.
        h.RunUntil(4);
        h.app->SetInputSource(&script);
        info = h.control->FindMenu<InfoMenu>();
        ASSERT_NE(info, nullptr);
    }
    // The script is destroyed before the harness, so the application must not keep pointing at it.
    void TearDown() override { h.app->SetInputSource(nullptr); }

    // Counts from the present time and ends on a whole frame, so a wait can run up to one frame
    // long.
    void Wait(double seconds) { h.RunUntil(h.app->Time() + seconds); }
    // Publishes the request a card widget would send; without a widget there is nothing whose
    // removal could end the zoom.
    void Zoom(const std::shared_ptr<Card>& card, VisibleCard* vc = nullptr) {
        UIEventShowZoomedCard m;
        m.card = card;
        m.vc = vc;
        engine::MessageBroker::Instance().Publish(m);
    }
    // A tooltip opens the same screen, so the card's own node has to be active too.
    bool ZoomShown() const { return info->IsOpen() && info->zoomedCard->GetNode()->ActiveInHierarchy(); }
    std::string ZoomedId() const {
        auto c = info->zoomedCard->GetCard();
        return c ? c->GetUniqueID() : "";
    }
    void PointAt(Vec2 screen) {
        script.MouseMove(screen);
        h.app->Frame(1.0 / 60);
    }
};

TEST_F(InfoMenuTest, OnlyTheLastRequestWithinTheDelayIsShownAndAHideCancelsIt) {
    auto first = Card::GetCardByUniqueID("RedCreature01");
    auto second = Card::GetCardByUniqueID("GreenCreature18");
    Zoom(first);
    Wait(info->viewDelay / 2);
    Zoom(second);
    // With a delay of d, this is a little after d: the first card would have been due by now,
    // while the second, asked for at d / 2, is due at 1.5 d.
    Wait(info->viewDelay / 2 + 0.02);
    EXPECT_FALSE(ZoomShown());  // the first was replaced before it came
    Wait(info->viewDelay);
    EXPECT_TRUE(ZoomShown());
    EXPECT_EQ(ZoomedId(), "GreenCreature18");
    int hovers = 0;
    for (const auto& e : h.audio.effects)
        if (e.clip.find("Hover") != std::string::npos) ++hovers;
    // The replaced request made no sound: it is the card appearing that plays it, not the asking.
    EXPECT_EQ(hovers, 1) << "one zoom, one hover sound";

    engine::MessageBroker::Instance().Publish(UIEventHideZoomedCard{});
    EXPECT_FALSE(info->IsOpen());
    Zoom(first);
    // This hide arrives while the zoom is still pending. Waiting two full delays afterwards shows
    // that it was cancelled and not just put off.
    Wait(info->viewDelay / 2);
    engine::MessageBroker::Instance().Publish(UIEventHideZoomedCard{});
    Wait(info->viewDelay * 2);
    EXPECT_FALSE(info->IsOpen());
}

TEST_F(InfoMenuTest, AWidgetOfTheSameCardGoingAwayHidesTheZoomButTheZoomedWidgetDoesNot) {
    auto card = Card::GetCardByUniqueID("RedCreature01");
    VisibleCard* hand = VisibleCard::Create(h.control->Root());
    hand->RenderCard(card.get());
    // While pending.
    Zoom(card, hand);
    Wait(info->viewDelay / 2);
    // Destroying the widget that asked cancels the request, so no zoom appears for a card that has
    // left the screen.
    Node::Destroy(hand->GetNode());
    Wait(info->viewDelay * 2);
    EXPECT_FALSE(info->IsOpen());

    // While shown; the inspector's own widget going away changes nothing.
    VisibleCard* other = VisibleCard::Create(h.control->Root());
    other->RenderCard(card.get());
    Zoom(card, other);
    Wait(info->viewDelay + 0.05);
    ASSERT_TRUE(ZoomShown());
    // The inspector's own widget shows the same card, so matching by card alone would make the
    // zoom close itself.
    engine::MessageBroker::Instance().Publish(UIEventVisibleCardDestroyed{info->zoomedCard});
    EXPECT_TRUE(ZoomShown());
    other->GetNode()->SetActive(false);  // disabling counts as going away
    EXPECT_FALSE(info->IsOpen());
}

TEST_F(InfoMenuTest, RelatedCardsAndTheGlossaryListEachKeywordOnce) {
    auto card = Card::GetCardByUniqueID("GreenCreature18");  // Invade, Etch
    auto deadly = std::dynamic_pointer_cast<RelatedCard>(Card::GetCardByUniqueID("DeadlyEOT"));
    auto invade = std::dynamic_pointer_cast<RelatedCard>(Card::GetCardByUniqueID("InvadeEOT"));
    auto hidden = std::dynamic_pointer_cast<Effect>(Card::GetCardByUniqueID("AssassinEOT"));
    ASSERT_TRUE(card && deadly && invade && hidden);
    deadly->charges = 2;
    hidden->isInvisible = true;
    // The invisible effect stands between the two others to show that panels are filled without
    // gaps: Invade takes panel 1, not 2.
    card->relatedCards = {deadly, hidden, invade};
    Zoom(card);
    Wait(info->viewDelay + 0.05);
    ASSERT_TRUE(ZoomShown());

    auto slotText = [&](int i) { return info->effectsPanels[static_cast<size_t>(i)]->GetComponentInChildren<engine::RichText>(true)->Text(); };
    ASSERT_GE(info->effectsPanels.size(), 3u);
    EXPECT_TRUE(info->effectsPanels[0]->ActiveSelf());
    EXPECT_NE(slotText(0).find("Deadly"), std::string::npos);
    EXPECT_NE(slotText(0).find(h.control->GetLocalizedString("Charges") + ": 2"), std::string::npos) << slotText(0);
    EXPECT_NE(slotText(1).find("Invade"), std::string::npos);
    // No charges were set on this effect, so its text has no line for them.
    EXPECT_EQ(slotText(1).find("Charges"), std::string::npos);
    EXPECT_FALSE(info->effectsPanels[2]->ActiveSelf());  // the invisible one is left out

    const std::string& glossary = info->keywordsText->Text();
    EXPECT_TRUE(info->keywordsText->GetNode()->Parent()->ActiveSelf());
    // Invade belongs both to the card and to a related effect, yet is listed once. Searching with
    // the closing colour tag counts the coloured keywords and not plain mentions in the
    // explanations.
    for (const char* k : {">Invade</color>", ">Etch</color>", ">Deadly</color>"}) EXPECT_EQ(Occurrences(glossary, k), 1) << k;
    EXPECT_EQ(Occurrences(glossary, "Assassin"), 0);
    // Line breaks only separate entries; none comes before the first.
    EXPECT_NE(glossary.front(), '\n');

    // A card without keywords has no glossary.
    Zoom(Card::GetCardByUniqueID("RedCreature01"));
    Wait(info->viewDelay + 0.05);
    EXPECT_FALSE(info->keywordsText->GetNode()->Parent()->ActiveSelf());
    EXPECT_FALSE(info->effectsPanels[0]->ActiveSelf());
}

TEST_F(InfoMenuTest, TheZoomSitsBesideThePointerAndFlipsAtTheEdges) {
    Zoom(Card::GetCardByUniqueID("RedCreature01"));
    Wait(info->viewDelay + 0.05);
    ASSERT_TRUE(ZoomShown());
    float W = info->GetNode()->RectSize().x;
    struct Case {
        float screenX;  // of 480
        bool cardRightOfPointer;
    } cases[] = {{300, true}, {470, false}, {180, false}, {10, true}};
    for (const Case& c : cases) {
        PointAt({c.screenX, 135});
        // Turns pixels into canvas units from the centre. With a width of 3840, pixel 300 is
        // (0.625 - 0.5) * 3840 = 480, and the card sits 600 to the right, at 1080. Pixel 470 is
        // 1840, where the right side has no room, so the card goes left to 1240.
        float pointer = (c.screenX / 480 - 0.5f) * W;
        float x = info->textPanel->AnchoredPosition().x;
        EXPECT_EQ(x > pointer, c.cardRightOfPointer) << "pointer at " << c.screenX;
        EXPECT_NEAR(std::abs(x - pointer), 600, 1) << "pointer at " << c.screenX;
    }
}

TEST_F(InfoMenuTest, TooltipsStayInsideTheScreen) {
    PointAt({240, 1});
    // Long enough to wrap over several lines, so that its lower half reaches below the screen.
    const std::string text =
        "The cards left in your draw pile. When it is empty at the end of your turn, or a fort of yours falls with none left, "
        "the battle is lost. Each hit on one of your forts reveals the first Fort Break card of the pile.";
    engine::MessageBroker::Instance().Publish(UIEventShowTooltip{text});
    ASSERT_TRUE(info->IsOpen());
    ASSERT_TRUE(info->infoPanel->ActiveSelf());
    EXPECT_EQ(info->textShown->Text(), text);
    Vec2 size = info->infoPanel->RectSize();
    // The pointer is one pixel above the bottom edge, so the panel is pushed up until its lower
    // edge rests at -1080. A panel 200 high would have its centre at -980.
    EXPECT_NEAR(info->infoPanel->AnchoredPosition().y, size.y / 2 - 1080, 1);
    PointAt({479, 269});
    Vec2 a = info->infoPanel->AnchoredPosition();
    EXPECT_NEAR(a.x, 1920 - size.x / 2, 1);
    // The right edge may reach the screen's side at 1920, but the top stops at 1000, 80 units
    // below the upper edge.
    EXPECT_NEAR(a.y, 1000 - size.y / 2, 1);

    // A tooltip shown during a zoom leaves the card; its hide hides both.
    Zoom(Card::GetCardByUniqueID("RedCreature01"));
    Wait(info->viewDelay + 0.05);
    // A zoom that appears puts away the tooltip that was open.
    EXPECT_FALSE(info->infoPanel->ActiveSelf());
    engine::MessageBroker::Instance().Publish(UIEventShowTooltip{"Mana"});
    EXPECT_TRUE(ZoomShown());
    engine::MessageBroker::Instance().Publish(UIEventHideTooltip{});
    EXPECT_FALSE(info->IsOpen());
}

}  // namespace
}  // namespace fb
