#pragma once
// The tutorial follower of screen-bot: a new player who reads each tutorial panel and does
// what it asks. Over a battle it presses the button of every prompt and information panel once
// it has been read, and when a tutorial restriction is in force it does the one kind of action
// that restriction allows (a card played on a target it accepts, a move, an attack, a block or
// the end of the turn), by pointer on the widgets like the pointer driver. Without a
// restriction in force it plays as the pointer driver does. A picture goes to the shots folder
// at every instruction, prompt and information panel.
#include <functional>
#include <string>

#include "pointer_driver.h"

namespace fb {
class AdventureMenu;
}

namespace fb::bot {

// The four guided tutorial battles (Battle01 to Battle04): following their instructions wins.
bool IsGuidedTutorial(const std::string& room);

class TutorialDriver : public PointerDriver {
public:
    TutorialDriver(std::shared_ptr<PvEBattle> strategy, bool touch);
    ~TutorialDriver() override;
    bool Act(Session& session) override;
    bool Attend(Session& session) override;

    // Follows the deck-building lesson over the adventure screen and the deck builder, from the
    // adventure showing the sixth battle to the start button made usable. False with the reason
    // in `failure` when a panel asks for something that cannot be done or the lesson never ends.
    bool FollowDeckTutorial(Session& session, AdventureMenu& adventure, std::string& failure);

    // Instructions shown so far (their order as shown).
    int InstructionsShown() const { return instructions_; }

private:
    bool ActUnderRestriction(Session& s, const std::string& restriction);
    bool DismissPanels(Session& s);
    void TakePendingShot(Session& s);
    void Picture(Session& s, const std::string& kind);
    bool WaitFor(Session& s, const std::function<bool()>& done, double seconds);

    std::string battle_;  // the room of the battle on screen, for the pictures' names
    int shotIndex_ = 0;
    int instructions_ = 0;
    double shotAt_ = -1;  // game time of the picture of the newest instruction
    std::string shotKind_;
    const void* panelSeen_ = nullptr;  // the prompt or information panel being read
    double panelSeenAt_ = 0;
    std::string stuckLine_;  // the last "nothing is allowed" line written
};

}  // namespace fb::bot
