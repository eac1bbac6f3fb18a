#pragma once
// Room: a stop of a run. The only rooms are room battles.
#include <string>

#include "game/game_item.h"

namespace fb {

class Room : public GameItem {
    FB_CLASS(Room)
public:
    virtual std::string GetRoomIconFilename() { return GetUniqueID(); }
    virtual void EnterRoom() {}
    virtual void ChooseIndex(int choiceIndex) { (void)choiceIndex; }
    virtual std::string GetSummaryEnterTextID() { return GetUniqueID() + "EventOption0"; }
    virtual std::string GetChoiceIDForIndex(int index) { return GetUniqueID() + "EventOption" + std::to_string(index); }
    virtual std::string EditChoiceText(int index, std::string textToShow) {
        (void)index;
        return textToShow;
    }
    virtual std::string GetEventNameItemID() { return GetUniqueID() + "EventName"; }

    // A new room of the class named `className`, or null. Never throws.
    static std::shared_ptr<Room> Create(std::string_view className);
};

}  // namespace fb
