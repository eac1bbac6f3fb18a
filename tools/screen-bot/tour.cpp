// The tour of screen-bot: the way a player goes through the game, by pointer only.
#include <functional>

#include "tour.h"
#include "tour_steps.h"
#include "tour_tutorial.h"

#include "battle_screen/battle_menu.h"
#include "battle_screen/visuals_control.h"
#include "battles/register_battles.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/sdl/app.h"
#include "engine/sdl/controls.h"
#include "game/battle.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/adventure_menu.h"
#include "shell/app_state.h"
#include "shell/data_control.h"
#include "shell/dialogue_menu.h"
#include "shell/end_game.h"
#include "shell/main_menu.h"
#include "shell/menu_control.h"
#include "shell/popup.h"
#include "shell/settings_menu.h"
#include "shell/ui_events.h"
#include "shell/widgets/discover_menu.h"

#include <chrono>
#include <cstdio>

namespace fb::bot {

// Plays the game from the title screen through its battles by pointer presses and reports the
// outcome in a Summary; it can also write a campaign save for a tour to continue from. RunTour
// seeds the rules' random generator, then Tour::Play goes from menu to menu, with OneBattle taking
// each battle from the start button to the next screen. Inside a battle PlayBattle runs the frames
// and lets the Driver make the moves. Fail stores the reason in the shared Summary and returns
// false, and that false travels back up through the callers to end the tour.
bool WriteTourSave(const std::string& dataDir, int battlesCompleted) {
    RegisterAllBattles();  // the card and room classes the run is made of
    AppState state;
    state.runData->BeginRun();
    state.runData->battlesCompleted = battlesCompleted;
    state.runData->SaveRun();
    // Both flags hang on the same threshold, so a save with fewer battles than TutorialBattles
    // leaves the deck lesson open and Play will follow it when the count is reached.
    state.settings.completedTutorial = battlesCompleted >= MainMenu::TutorialBattles;
    state.settings.completedDeckTutorial = battlesCompleted >= MainMenu::TutorialBattles;
    state.settings.languageChosen = true;
    DataControl save;
    // The save keeps a pointer to the local state, which therefore has to stay alive until
    // SaveData is done.
    save.SetState(&state);
    save.SetFolder(dataDir);
    save.SaveData();
    return true;
}

namespace {

class Tour : public TourSteps {
public:
    Tour(Session& s, Driver& d, Summary& sum) : s_(s), driver_(d), sum_(sum) {
        engine::MessageBroker::Instance().Subscribe<UIEventMenuOpened>(this, [this](const UIEventMenuOpened& m) {
            if (!m.basicMenu) return;
            const std::string name = m.basicMenu->ScreenName();
            // The same screen opening twice in a row is listed once, but a return to it after
            // another screen is listed again.
            if (sum_.screens.empty() || sum_.screens.back() != name) sum_.screens.push_back(name);
            pendingShot_ = name;
        });
    }
    // The handler captures this, so it must be gone from the broker before the object is.
    ~Tour() override { engine::MessageBroker::Instance().UnsubscribeOwner(this); }
    Session& Sess() override { return s_; }
    Summary& Sum() override { return sum_; }

    // Every early return here follows a failed step whose reason is already in the Summary, so
    // nothing is returned.
    void Play() {
        MenuControl& mc = s_.Controller();
        auto* title = mc.FindMenu<MainMenu>();
        if (!WaitFor([&] { return title && title->IsOpen(); }, 10, "the title did not open")) return;
        Wait(3.0);  // the buttons fade in
        Picture();
        if (title->continueButton && title->continueButton->GetNode()->ActiveInHierarchy()) {
            Press(title->continueButton);
        } else {
            Press(title->newGameButton);
        }
        auto* adventure = mc.FindMenu<AdventureMenu>();
        if (!WaitFor([&] { return adventure && adventure->IsOpen(); }, 10, "the adventure did not open")) return;
        Wait(0.8);
        Picture();
        Wait(3.6);  // the realm animation ends

        // The settings over the adventure, and back.
        Press(adventure->settingsButton);
        auto* settings = mc.FindMenu<SettingsMenu>();
        if (!WaitFor([&] { return settings && settings->IsOpen(); }, 5, "the settings did not open")) return;
        Wait(0.3);
        Picture();
        Press(settings->resumeButton);
        if (!WaitFor([&] { return !settings->IsOpen() && adventure->IsOpen(); }, 5, "the settings did not close")) return;

        // RunTour tests the same option to choose the number of battles, so the two must agree on
        // what a fresh start is.
        const bool fresh = s_.GetOptions().fromBattle < 0;
        // The retries are shared by the whole run, not counted per battle. With five battles
        // wanted, a loss at i = 4 sets i to 3 and the loop's increment brings back 4. After three
        // replays a further loss counts as played and the loop moves on.
        for (int i = 0, retries = 0; i < sum_.battlesWanted; ++i) {
            if (!OneBattle(*adventure)) return;
            if (campaignEnded_) {
                // The last battle is won: the ending is shown and the title opens; there is no
                // further battle to play and no adventure to go on from.
                sum_.battlesWanted = static_cast<int>(sum_.battles.size());
                return;
            }
            // From a fresh start the tutorial battles come in order: a lost Battle05 is played
            // again, as a new player would (the guided four must be won the first time).
            if (fresh && sum_.battles.back().result != "victory" && retries++ < 3) --i;
            // Once the tutorial battles are done the deck-building lesson comes before the next
            // battle, whichever battle the tour started from.
            if (!mc.settings.completedDeckTutorial && mc.runData &&
                mc.runData->battlesCompleted >= MainMenu::TutorialBattles)
                if (auto* follower = dynamic_cast<TutorialDriver*>(&driver_)) {
                    std::string failure;
                    // Fail returns a bool and Play returns nothing, hence the cast to void.
                    if (!follower->FollowDeckTutorial(s_, *adventure, failure)) return void(Fail(failure));
                }
        }
        // The result can be dropped because the second part reports its failures through the same
        // Fail.
        if (s_.GetOptions().tourDraft) TourCollectionAndDraft(*this, *adventure);
    }

private:
    // True means the tour can go on, not that the battle was won: a lost battle outside the guided
    // ones also returns true. By then the battle has been added to the Summary, which Play relies
    // on when it reads the last entry.
    bool OneBattle(AdventureMenu& adventure) override {
        MenuControl& mc = s_.Controller();
        if (!WaitFor([&] { return adventure.startBattleButton && adventure.startBattleButton->IsInteractable(); }, 5,
                     "the adventure's start button stays disabled"))
            return false;
        const std::string battleID = adventure.roomBattleShown ? adventure.roomBattleShown->GetUniqueID() : "?";
        const bool guided = IsGuidedTutorial(battleID);
        Press(adventure.startBattleButton);
        if (!Conversation()) return false;

        auto* victory = mc.FindMenu<VictoryMenu>();
        auto* defeat = mc.FindMenu<DefeatMenu>();
        if (!WaitFor([&] { return BattleMenu::Instance && BattleMenu::Instance->IsOpen(); }, 10, "the battle screen did not open"))
            return false;
        Wait(1.5);
        Picture();
        const std::string result = PlayBattle(*victory, *defeat);
        if (result.empty()) return false;
        // Recorded before the guided check, so a lost guided battle still appears in the results.
        sum_.battles.push_back({battleID, result});
        if (guided && result != "victory") return Fail("the tutorial " + battleID + " ended in " + result);
        Wait(1.2);  // the emblem's intro
        Picture();
        if (result == "victory") {
            Press(victory->continueButton);
            auto* panel = mc.FindMenu<DiscoverMenu>();
            // The reward panel is optional: it gets a moment to open, and without it the tour goes
            // straight to the conversation.
            Wait(0.2);
            if (panel && panel->IsOpen()) {
                Wait(0.6);
                Picture();
                Press(panel->confirmButton);
            }
            if (!Conversation()) return false;
        } else {
            Press(defeat->continueButton);
        }
        auto* title = mc.FindMenu<MainMenu>();
        // The adventure opens when the campaign goes on; a popup or the title instead means the
        // ending.
        if (!WaitFor([&] { return adventure.IsOpen() || mc.currentPopup || (title && title->IsOpen()); }, 10,
                     "the adventure did not open after the battle"))
            return false;
        if (!adventure.IsOpen()) return Ending(title);
        Wait(0.8);
        Picture();
        Wait(3.6);
        return true;
    }

    // After the campaign's last battle: each note of the ending read and pressed, to the title.
    bool Ending(MainMenu* title) {
        MenuControl& mc = s_.Controller();
        // The limit keeps a note that never closes from holding the tour forever; the wait for the
        // title below then reports the failure.
        for (int note = 0; note < 12 && !(title && title->IsOpen()); ++note) {
            if (!WaitFor([&] { return mc.currentPopup || (title && title->IsOpen()); }, 10, "the ending stopped"))
                return false;
            if (!mc.currentPopup) break;
            Wait(0.6);
            Picture();
            Popup* note_ = mc.currentPopup;
            Press(note_->buttonTrue ? note_->buttonTrue : note_->buttonFalse);
            Wait(0.4);
        }
        if (!WaitFor([&] { return title && title->IsOpen(); }, 10, "the title did not open after the ending")) return false;
        Wait(2.0);
        Picture();
        // Set only once the title is open; Play reads it to stop before touching the adventure
        // again.
        campaignEnded_ = true;
        return true;
    }

    // Presses Continue through the conversation on screen, when one opens.
    bool Conversation() {
        auto* dialogue = s_.Controller().FindMenu<DialogueMenu>();
        Wait(0.2);
        if (!dialogue || !dialogue->IsOpen()) return true;
        Wait(0.3);
        Picture();
        // At most 20 presses, each followed by 0.3 seconds for the dialogue to react or close.
        for (int line = 0; line < 20 && dialogue->IsOpen(); ++line) {
            Press(dialogue->continueButton);
            Wait(0.3);
        }
        return !dialogue->IsOpen() || Fail("the conversation does not end");
    }

    // Plays the battle on screen until the victory or defeat screen opens; empty when it stalls.
    std::string PlayBattle(VictoryMenu& victory, DefeatMenu& defeat) {
        const Options& o = s_.GetOptions();
        engine::App& app = s_.App();
        ReplayWatch watch(s_);
        const double start = app.Time();
        auto* choicePanel = s_.Controller().FindMenu<DiscoverMenu>();
        // One picture per battle, however often the panel opens.
        bool choiceShot = false;
        while (true) {
            s_.Frame();
            // The end screens are checked right after the frame, before the driver can act on a
            // finished battle.
            if (victory.IsOpen()) return "victory";
            if (defeat.IsOpen()) return "defeat";
            if (!choiceShot && choicePanel && choicePanel->IsOpen()) {
                // The mulligan (or a discard) on screen, once it has come in.
                choiceShot = true;
                Wait(0.8);
                Picture();
            }
            const double now = app.Time();
            // Updated on each pass, before the driver gets its turn.
            const bool idle = watch.Update(s_);
            // Attend runs even when the battle is not idle, since a panel may need a press while
            // the board is busy; Act below waits for idle. Either one doing something counts as
            // progress for the stall check.
            if (driver_.Attend(s_)) watch.Progressed(s_);
            Battle* battle = s_.CurrentBattle();
            if (idle && battle && !battle->HasGameEnded() && driver_.Act(s_)) watch.Progressed(s_);
            if (watch.Stalled(s_)) {
                Fail("the battle stalled");
                return {};
            }
            // Measured on the app's clock from the start of this method, so time spent on the
            // choice panel counts too.
            if (now - start > o.maxSeconds) {
                Fail("the battle did not end in time");
                return {};
            }
        }
    }

    void Press(engine::Button* b) override {
        // A missing button is passed over; the wait that usually follows a press then names what
        // did not open.
        if (!b) return;
        s_.ClickNode(*b->GetNode());
    }
    void Picture() override {
        char name[64];
        // The number rises with each picture and keeps names apart, because the screen name stays
        // until another menu opens: two pictures in a row on one screen get, say, 03 and 04 before
        // the same name. Names too long for the buffer are cut.
        std::snprintf(name, sizeof name, "%02d-%s", ++shotIndex_, (pendingShot_.empty() ? std::string("screen") : pendingShot_).c_str());
        s_.Shot(name);
    }
    void Wait(double seconds) override {
        const double until = s_.App().Time() + seconds;
        while (s_.App().Time() < until) s_.Frame();
    }
    bool WaitFor(const std::function<bool()>& done, double seconds, const char* failure) override {
        const double until = s_.App().Time() + seconds;
        // The condition is tested before the time, so one that already holds costs no frame and
        // one met by the last frame still succeeds.
        while (!done()) {
            if (s_.App().Time() >= until) return Fail(failure);
            s_.Frame();
        }
        return true;
    }
    // Always returns false, so a caller can fail and return in one statement. A later call
    // replaces the earlier reason.
    bool Fail(const std::string& why) override {
        sum_.stalled = true;
        sum_.stallReason = why;
        return false;
    }

    Session& s_;
    Driver& driver_;
    Summary& sum_;
    std::string pendingShot_;
    int shotIndex_ = 0;
    bool campaignEnded_ = false;
};

}  // namespace

Summary RunTour(Session& session, Driver& driver) {
    Summary summary;
    summary.tour = true;
    summary.seed = session.GetOptions().seed;
    // From a fresh start the tour plays the tutorial battles, Battle01 to Battle05.
    summary.battlesWanted =
        session.GetOptions().fromBattle < 0 ? MainMenu::TutorialBattles : session.GetOptions().tourBattles;
    const auto wallStart = std::chrono::steady_clock::now();
    // Seeded before the first press, so that the rules' random draws start from the seed given in
    // the options.
    engine::RulesRandom().Seed(session.GetOptions().seed);
    {
        // The inner scope ends the Tour, and with it the subscription that writes into summary,
        // before the summary is completed and returned.
        Tour tour(session, driver, summary);
        tour.Play();
    }
    summary.shots = session.Shots();
    // Real elapsed time, unlike the waits and battle limit, which follow the app's clock.
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return summary;
}

}  // namespace fb::bot
