#pragma once
// The steps the parts of screen-bot's tour share: presses at widgets, waits on game time,
// pictures and the battle played from the adventure screen. The tour (tour.cpp) implements
// them; the draft part (tour_draft.cpp) uses them through this interface.
#include <functional>
#include <string>

#include "session.h"

namespace fb {
class AdventureMenu;
namespace engine {
class Button;
class Node;
}  // namespace engine
}  // namespace fb

namespace fb::bot {

class TourSteps {
public:
    virtual ~TourSteps() = default;
    virtual Session& Sess() = 0;
    virtual Summary& Sum() = 0;
    // A click at the button's screen point.
    virtual void Press(engine::Button* b) = 0;
    // A picture of the frame, named by its number and the screen last opened.
    virtual void Picture() = 0;
    virtual void Wait(double seconds) = 0;
    // Frames until `done`; false (the tour failed with `failure`) after `seconds`.
    virtual bool WaitFor(const std::function<bool()>& done, double seconds, const char* failure) = 0;
    virtual bool Fail(const std::string& why) = 0;
    // The battle shown on the adventure screen, from its start button to the adventure again.
    virtual bool OneBattle(AdventureMenu& adventure) = 0;
};

// After the campaign part, with the adventure open: the collection and its deck editor, the card
// gallery, the title, and a whole draft with its first battle.
bool TourCollectionAndDraft(TourSteps& tour, AdventureMenu& adventure);

}  // namespace fb::bot
