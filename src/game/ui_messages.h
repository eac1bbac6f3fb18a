#pragma once
// The two UI messages the rules publish on fb::engine::MessageBroker::Instance(). The shell's
// message catalogue includes this header; UIEvent is the base of every UI message.
#include <memory>

namespace fb {

class GameEvent;

struct UIEvent {
    virtual ~UIEvent() = default;
};

// Published once for every raised event, after the event's listeners have run.
struct UIEventGameEventCreated : UIEvent {
    std::shared_ptr<GameEvent> gameEvent;
};

// Published when a new battle has been built (RoomBattle::BeginBattle).
struct UIEventStartBattle : UIEvent {};

}  // namespace fb
