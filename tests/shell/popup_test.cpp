/*
 * Raises popups through the menu control of a test shell and checks which callbacks run, which
 * sounds play and how large the frame and buttons come out. A test shows a popup, picks it up from
 * currentPopup, presses its buttons and then looks at counters and at the recorded audio. A popup
 * that starts to close leaves currentPopup at once but lives on until its fade ends, so tests that
 * look at a closing popup keep their own pointer to it. The screen shape test starts a new shell
 * for each size instead of sharing the fixture's.
 */
#include "shell/popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shell/main_menu.h"
#include "support/screen_pointer.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

struct PopupFixture : ::testing::Test {
    PopupFixture() { h.RunUntil(0.5); }
    MenuControl& mc() { return *h.control; }
    // Matches any part of the clip name and counts from the start of the shell, so the totals
    // build up over a whole test.
    int Sounds(const std::string& part) {
        int n = 0;
        for (const auto& e : h.audio.effects) n += e.clip.find(part) != std::string::npos;
        return n;
    }
    ShellHarness h;
};

TEST_F(PopupFixture, NewPopupDropsTheOldOnesAction) {
    int first = 0, yes = 0, no = 0;
    mc().ShowCentreNotification("First", [&] { ++first; });
    Popup* notification = mc().currentPopup;
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->labelTexts.size(), 1u);
    mc().ShowChoicePopup("Second?", "Yes", "No", [&] { ++yes; }, [&] { ++no; });
    Popup* choice = mc().currentPopup;
    ASSERT_NE(choice, notification);
    EXPECT_TRUE(notification->isClosing);
    // The labels run body, No, Yes, the reverse of the order in which the two button texts are
    // passed in.
    ASSERT_EQ(choice->labelTexts.size(), 3u);
    EXPECT_EQ(choice->labelTexts[0]->Text(), "Second?");
    EXPECT_EQ(choice->labelTexts[1]->Text(), "No");
    EXPECT_EQ(choice->labelTexts[2]->Text(), "Yes");
    notification->buttonTrue->Click();  // the fading notification ignores presses
    choice->buttonTrue->Click();
    choice->buttonTrue->Click();  // closing: ignored
    choice->buttonFalse->Click();
    // Neither being replaced nor the late press on its button may run the notification's callback.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(mc().currentPopup, nullptr);
    // Two opens but one close: the replaced notification fades without a closing sound, and the
    // choice closes once. The single button sound shows that the three ignored presses are silent
    // too.
    EXPECT_EQ(Sounds("Info PopUp Open"), 2);
    EXPECT_EQ(Sounds("Info PopUp Close"), 1);
    EXPECT_EQ(Sounds("PressButton"), 1);
    // Both popups fade out and are gone.
    h.RunUntil(1.0);
    EXPECT_TRUE(mc().GetNode()->GetComponentsInChildren<Popup>(true).empty());
}

TEST_F(PopupFixture, AFadingPopupLetsThePointerThroughToTheScreenBeneath) {
    ScreenPointer p{*h.app};
    // This title button is the probe: the pointer reaches it before the popup, not while the popup
    // is open, and again as soon as the fade begins.
    engine::Node* settings = mc().GetMenu<MainMenu>()->settingsButton->GetNode();
    ASSERT_TRUE(p.Reaches(settings)) << "the title's button before any popup";
    int ok = 0;
    mc().ShowCentreNotification("Note", [&] { ++ok; });
    Popup* popup = mc().currentPopup;
    p.Frames(30);
    EXPECT_FALSE(p.Reaches(settings)) << "an open popup covers the screen";
    p.Click(popup->buttonTrue->GetNode());
    EXPECT_EQ(ok, 1);
    // The reference proves that the popup still exists, so the next check really tests a fading
    // popup and not one already gone.
    engine::ComponentRef<Popup> fading(popup);
    ASSERT_TRUE(fading.Get()) << "still fading out";
    EXPECT_TRUE(p.Reaches(settings));
    p.Click(popup->buttonTrue->GetNode());  // where the OK button still shows
    EXPECT_EQ(ok, 1);
}

TEST_F(PopupFixture, ChoiceWithoutFalseActionOnlyCloses) {
    int yes = 0;
    // A null callback is allowed for a button: the press still sounds and closes the popup like
    // one with an action.
    mc().ShowChoicePopup("Sure?", "Yes", "No", [&] { ++yes; }, nullptr);
    mc().currentPopup->buttonFalse->Click();
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(mc().currentPopup, nullptr);
    EXPECT_EQ(Sounds("Info PopUp Close"), 1);
    EXPECT_EQ(Sounds("PressButton"), 1);
}

TEST_F(PopupFixture, ChainOfPopups) {
    std::vector<int> order;
    mc().ShowChoicePopup("One", "Next", "Stop", [&] {
        order.push_back(1);
        // The next popup is raised from inside the callback of the one being closed. If closing
        // cleared currentPopup after running the callback, the new popup would be lost and the
        // loop below would stop at its second pass.
        mc().ShowChoicePopup("Two", "Next", "Stop", [&] {
            order.push_back(2);
            mc().ShowCentreNotification("Three", [&] { order.push_back(3); });
        }, nullptr);
    }, nullptr);
    for (int i = 0; i < 3; ++i) {
        Popup* p = mc().currentPopup;
        ASSERT_TRUE(p) << i;
        EXPECT_FALSE(p->isClosing);
        p->buttonTrue->Click();
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(mc().currentPopup, nullptr);
}

TEST_F(PopupFixture, LongTextShrinksToItsFloor) {
    std::string shortText = "Short.";
    mc().ShowCentreNotification(shortText, nullptr);
    EXPECT_EQ(mc().currentPopup->BodyFontSize(), Popup::PopupFontSize);
    EXPECT_EQ(mc().currentPopup->mainFrame->RectSize().x, 1400.0f) << "a text that fits keeps the template's width";

    std::string longText;
    // 400 copies of a 51 character sentence make 20400 characters, far more than the frame can
    // hold even at the smallest font.
    for (int i = 0; i < 400; ++i) longText += "A rather long line of popup text that keeps going. ";
    mc().ShowCentreNotification(longText, nullptr);
    Popup* p = mc().currentPopup;
    EXPECT_EQ(p->mainFrame->RectSize().x, Popup::PopupMaxWidth) << "widened to at most 3000 units";
    // Together the two bounds let the size end at the floor or less than 2 below it, so the
    // shrinking may step slightly past the floor but then stops.
    EXPECT_LE(p->BodyFontSize(), Popup::PopupMinFontSize);
    EXPECT_GT(p->BodyFontSize(), Popup::PopupMinFontSize - 2) << "stops at the floor";
    EXPECT_GT(p->mainFrame->RectSize().y, 2160.0f - Popup::PopupScreenMargin) << "still too tall: the floor wins";

    std::string medium;
    // 40 copies of 36 characters make 1440: enough text to need fitting, yet it must fit the
    // height before the font gets down to the floor.
    for (int i = 0; i < 40; ++i) medium += "Some more words for the popup body. ";
    mc().ShowCentreNotification(medium, nullptr, true);
    p = mc().currentPopup;
    EXPECT_LE(p->mainFrame->RectSize().y, 2160.0f - Popup::PopupScreenMargin);
    EXPECT_GT(p->BodyFontSize(), Popup::PopupMinFontSize);
}

// The buttons as large on a phone held upright as held sideways (170 units of a 16:9 screen's
// 2160 across its short side), the frame whole on the screen; a landscape screen keeps scale 1.
TEST(PopupFitting, ButtonsAreThumbSizedHeldUprightAndTheFrameStaysWhole) {
    struct Shape {
        int w, h;
        bool upright;
    };
    for (Shape s : {Shape{540, 1170, true}, Shape{960, 540, false}, Shape{640, 360, false}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        ShellHarness h(true, false, s.w, s.h);
        h.RunUntil(0.5);
        h.control->ShowChoicePopup("Leave the battle?", "Yes", "No", nullptr, nullptr);
        Popup* p = h.control->currentPopup;
        ASSERT_TRUE(p);
        h.RunUntil(1.0);
        auto& scene = h.app->GetScene();
        auto screenRect = [&](const engine::Node& n) {
            engine::Vec3 c[4];
            n.WorldCorners(c);
            // Corners 0 and 2 lie diagonally opposite, and taking the minimum and the absolute
            // difference gives a proper rectangle whichever way the screen's y axis runs.
            engine::Vec2 a = scene.WorldToScreen(c[0]), b = scene.WorldToScreen(c[2]);
            return engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        };
        const float shortSide = float(std::min(s.w, s.h));
        for (engine::Button* b : {p->buttonTrue, p->buttonFalse}) {
            const engine::Rect r = screenRect(*b->GetNode());
            // The limit follows the short side: 540 gives 170 * 540 / 2160 = 42.5 pixels both
            // upright and sideways, 360 gives about 28.3. Half a pixel is allowed for rounding.
            EXPECT_GE(r.height, 170 * shortSide / 2160 - 0.5f) << b->GetNode()->Name();
        }
        const engine::Rect frame = screenRect(*p->mainFrame);
        EXPECT_GE(frame.x, 0);
        EXPECT_LE(frame.x + frame.width, float(s.w));
        EXPECT_GE(frame.y, 0);
        EXPECT_LE(frame.y + frame.height, float(s.h));
        if (!s.upright) {
            EXPECT_FLOAT_EQ(p->mainFrame->LocalScale().x, 1.0f);
        }
    }
}

}  // namespace
}  // namespace fb
