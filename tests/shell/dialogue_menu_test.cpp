/*
 * Writes battle conversations straight into the term store and checks how the dialogue screen
 * plays them. Line stores the terms of one spoken line under a base such as RoomBattleBefore01,
 * and Open publishes the message that starts the conversation, together with the action to run at
 * its end. Each press of Continue then shows the next line or, after the last, closes the screen
 * and runs the action. The lines have to be stored before Open, because a conversation without
 * terms ends at once.
 */
#include "shell/dialogue_menu.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/term_store.h"
#include "game/room_battle.h"
#include "shell/ui_events.h"
#include "support/screen_driver.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

// A battle whose conversation no content file writes: the terms of "RoomBattle".
struct DialogueFixture : ::testing::Test {
    DialogueFixture() : input(h) {
        h.RunUntil(0.5);
        dialogue = mc().GetMenu<DialogueMenu>();
    }
    MenuControl& mc() { return *h.control; }
    static void Line(const std::string& base, const std::string& speaker, std::vector<std::string> characters, const std::string& text) {
        auto& terms = engine::TermStore::Main();
        terms.SetTerm("English", base + "Speaker", speaker);
        terms.SetTerm("English", base + "Dialogue", text);
        // Pads the list with empty names, so that the terms of unused slots are written as empty
        // instead of being left as they were. {"Aldric", "Morwen"} fills slots 1 and 2 and blanks
        // 3 and 4.
        characters.resize(4);
        for (int i = 0; i < 4; ++i) terms.SetTerm("English", base + "Character" + std::to_string(i + 1), characters[static_cast<size_t>(i)]);
    }
    // A suffix other than "Before" takes the path after the battle, which hands over the battle as
    // `lastBattle` instead of `nextBattle`.
    void Open(const std::string& suffix, std::function<void()> action) {
        auto battle = std::make_shared<RoomBattle>();
        if (suffix == "Before") {
            UIEventShowPreBattleDialogue m;
            m.nextBattle = battle;
            m.actionToPerform = std::move(action);
            engine::MessageBroker::Instance().Publish(m);
        } else {
            UIEventShowPostBattleDialogue m;
            m.lastBattle = battle;
            m.actionToPerform = std::move(action);
            engine::MessageBroker::Instance().Publish(m);
        }
    }
    engine::Image* Portrait(int slot) { return dialogue->characterImage[static_cast<size_t>(slot)]; }
    // A slot counts as shown only if both the portrait and its frame are active, so a frame left
    // behind without its portrait reads as hidden.
    bool Shown(int slot) { return Portrait(slot)->GetNode()->ActiveSelf() && dialogue->frameImage[static_cast<size_t>(slot)]->ActiveSelf(); }
    // The portrait drawn in front of the others.
    engine::Node* Front() {
        // Siblings are drawn in child order, so the last child lies on top. The holder cannot be
        // empty, since portrait 0 is one of its children.
        engine::Node* holder = Portrait(0)->GetNode()->Parent();
        return holder->Child(holder->ChildCount() - 1);
    }

    ShellHarness h;
    // Declared after `h` because the constructor builds it from the harness.
    ScreenDriver input;
    DialogueMenu* dialogue = nullptr;
};

TEST_F(DialogueFixture, ThreeLinesHighlightTheSpeakerThenRunTheAction) {
    // The three lines differ in who stands where: two neighbours first, then a gap at slot 3 with
    // someone in slot 4, then one character and a speaker who is not among them.
    Line("RoomBattleBefore01", "Aldric", {"Aldric", "Morwen"}, "The fort on the ridge still stands.");
    Line("RoomBattleBefore02", "{{Morwen}}", {"Aldric", "Morwen", "", "Tamsin"}, "Then we break it by nightfall.");
    Line("RoomBattleBefore03", "A stranger", {"Aldric", ""}, "Who goes there?");
    int ran = 0;
    Open("Before", [&] { ++ran; });
    ASSERT_TRUE(dialogue->IsOpen());
    EXPECT_EQ(dialogue->nameText->Text(), "Aldric");
    EXPECT_EQ(dialogue->dialogueText->Text(), "The fort on the ridge still stands.");
    EXPECT_EQ(Portrait(0)->color, DialogueMenu::SpeakerColor);
    EXPECT_EQ(Portrait(1)->color, DialogueMenu::ListenerColor);
    EXPECT_EQ(Front(), Portrait(0)->GetNode()) << "the speaker is drawn in front";
    EXPECT_TRUE(Shown(0) && Shown(1));
    EXPECT_FALSE(Shown(2) || Shown(3));

    input.Click(dialogue->continueButton);
    // The index counts from 1, like the number in the terms, so the line now showing is
    // RoomBattleBefore02.
    EXPECT_EQ(dialogue->currentIndex, 2);
    EXPECT_EQ(dialogue->nameText->Text(), "{{Morwen}}") << "the name shown is the speaker text as it stands";
    EXPECT_EQ(Portrait(1)->color, DialogueMenu::SpeakerColor) << "a speaker in double braces is matched by the name inside";
    EXPECT_EQ(Portrait(0)->color, DialogueMenu::ListenerColor);
    EXPECT_EQ(Front(), Portrait(1)->GetNode());
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(Shown(3));

    input.Click(dialogue->continueButton);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1)) << "an empty character hides the slot shown on the line before";
    EXPECT_EQ(Portrait(0)->color, DialogueMenu::ListenerColor) << "a speaker who is none of the characters greys everyone";
    // The last line is on screen, but the action waits for the press that leaves it.
    EXPECT_EQ(ran, 0);

    input.Click(dialogue->continueButton);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(dialogue->IsOpen());
    // Three presses of Continue, one for each line, and one sound for each press.
    EXPECT_EQ(input.Sounds("PressButton"), 3);
}

TEST_F(DialogueFixture, BattleWithoutAConversationRunsTheActionAtOnce) {
    int ran = 0;
    // No line is stored for this suffix, so the action has already run when Open returns, without
    // a press.
    Open("After", [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(dialogue->IsOpen());
    EXPECT_EQ(dialogue->suffixString, "After");
}

TEST_F(DialogueFixture, MissingPortraitLeavesTheSlotEmptyLoggedOnce) {
    // Both lines ask for the same missing picture, so a count of 1 below shows that the second
    // request stays silent.
    Line("RoomBattleAfter01", "Nobody Drawn", {"Nobody Drawn"}, "I have no face.");
    Line("RoomBattleAfter02", "Nobody Drawn", {"Nobody Drawn"}, "Still none.");
    // Capturing starts before Open, because the first line, and with it the failed lookup, is
    // shown during that call.
    engine::LogCapture log;
    Open("After", nullptr);
    // The slot itself stays active; it is the image in it that is switched off.
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Portrait(0)->sprite);
    EXPECT_FALSE(Portrait(0)->Enabled()) << "no plain rectangle in place of the picture";
    input.Click(dialogue->continueButton);
    EXPECT_EQ(log.Count("Cannot find sprite: Dialogue/Nobody Drawn"), 1);
    input.Click(dialogue->continueButton);
    EXPECT_FALSE(dialogue->IsOpen()) << "no action to run: the screen just closes";
}

// The line number is padded to two digits and never cut: 3 becomes 03, 10 stays as it is, and 100
// takes three digits.
TEST(DialogueTerms, BaseAndCardNames) {
    EXPECT_EQ(DialogueMenu::BaseString("Battle12", "After", 3), "Battle12After03");
    EXPECT_EQ(DialogueMenu::BaseString("Battle12", "Before", 9), "Battle12Before09");
    EXPECT_EQ(DialogueMenu::BaseString("Battle12", "Before", 10), "Battle12Before10");
    EXPECT_EQ(DialogueMenu::BaseString("Battle12", "Before", 100), "Battle12Before100");
    ShellHarness h;
    h.RunUntil(0.2);
    EXPECT_EQ(DialogueMenu::LookupCardName("RedCreature07"), h.control->GetItemName("RedCreature07"));
    // Without this check the one above would also pass if both calls merely handed back the id.
    EXPECT_NE(DialogueMenu::LookupCardName("RedCreature07"), "RedCreature07");
    // A speaker who is no card keeps the text as written.
    EXPECT_EQ(DialogueMenu::LookupCardName("Captain Aldric"), "Captain Aldric");
}

}  // namespace
}  // namespace fb
