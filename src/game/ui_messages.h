#pragma once
// The two UI messages the rules publish on fb::engine::MessageBroker::Instance(). The shell's
// message catalogue includes this header. Plain structs, like every UI message.
#include <memory>

namespace fb {

class GameEvent;

// Published once for every raised event, after the event's listeners have run.
struct UIEventGameEventCreated {
    std::shared_ptr<GameEvent> gameEvent;
};

// Published when a new battle has been built (RoomBattle::BeginBattle).
struct UIEventStartBattle {};

}  // namespace fb
