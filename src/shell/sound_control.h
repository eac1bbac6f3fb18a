#pragma once
// The battle sound of each game event the battle replay shows.
#include <memory>
#include <optional>
#include <string_view>

namespace fb {

class GameEvent;
class SoundBank;

class SoundControl {
public:
    // The sound of bank "Battle" for an event, or none. Card lookups read the battle as it is now.
    static std::optional<std::string_view> BattleSoundFor(const GameEvent* gameEvent);

    // Plays the event's sound on `bank` (the controller's bank when none is given).
    void ProcessGameEvent(const std::shared_ptr<GameEvent>& gameEvent);
    void SetBank(SoundBank* bank) { bank_ = bank; }

private:
    SoundBank* bank_ = nullptr;
};

}  // namespace fb
