/*
 * Makes cards, rooms and game events from their class names, using one table per kind that is
 * filled on first use. The first call to a Registry accessor runs RegisterGameClasses, which fills
 * the tables through those same accessors. Create turns an unknown name or a throwing constructor
 * into null, so the lookups at the end can be called with any name.
 */
#include "game/registry.h"

#include <exception>

#include "engine/core/log.h"
#include "game/card.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_event.h"
#include "game/game_events.h"
#include "game/room.h"
#include "game/room_battle.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {

template <class Base>
std::shared_ptr<Base> ClassTable<Base>::Create(std::string_view name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    try {
        return it->second();
    } catch (const std::exception& e) {
        engine::LogWarning(std::string(name) + ": could not be made (" + e.what() + ")");
    } catch (...) {
        engine::LogWarning(std::string(name) + ": could not be made");
    }
    return nullptr;
}

template <class Base>
std::vector<std::string> ClassTable<Base>::Names() const {
    std::vector<std::string> out;
    out.reserve(factories_.size());
    // The map is ordered, so names come out sorted.
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

// Create and Names are defined in this source file, so other files link against these
// instantiations.
template class ClassTable<Card>;
template class ClassTable<Room>;
template class ClassTable<GameEvent>;

namespace {
bool& Registering() {
    static bool value = false;
    return value;
}
void EnsureGameClasses() {
    static bool done = false;
    // Both tests stop endless recursion: `done` when an accessor starts the registration,
    // Registering() when RegisterGameClasses is called directly. In the second case a later
    // accessor registers again, which only overwrites entries of the same name.
    if (done || Registering()) return;
    done = true;
    RegisterGameClasses();
}
}  // namespace

ClassTable<Card>& Registry::Cards() {
    static ClassTable<Card> table;
    EnsureGameClasses();
    return table;
}

ClassTable<Room>& Registry::Rooms() {
    static ClassTable<Room> table;
    EnsureGameClasses();
    return table;
}

ClassTable<GameEvent>& Registry::Events() {
    static ClassTable<GameEvent> table;
    EnsureGameClasses();
    return table;
}

void RegisterGameClasses() {
    Registering() = true;
    auto& cards = Registry::Cards();
    cards.Add<Fort>();
    cards.Add<Dice>();
    auto& rooms = Registry::Rooms();
    rooms.Add<RoomBattle>();
    RegisterGameEventClasses();
    Registering() = false;
}

CardPtr Card::GetCardByUniqueID(std::string_view uniqueID) { return Registry::Cards().Create(uniqueID); }

std::shared_ptr<Room> Room::Create(std::string_view className) { return Registry::Rooms().Create(className); }

std::shared_ptr<GameEvent> GameEvent::Create(std::string_view className) {
    return Registry::Events().Create(className);
}

}  // namespace fb
