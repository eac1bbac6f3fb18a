#pragma once
// The class registry: one explicit table per kind, filled by registration functions that each
// library exports and calls (no self-registering statics):
//     Registry::Cards().Add<RedCreature01>();        // name from FB_CLASS
//     Registry::Rooms().Add<Battle17>();
// Cards() holds every class that sits in a player's list: cards, effects, battle modifiers,
// Fort and Dice. Lookups of unknown names return null and never throw.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

class Card;
class Room;
class GameEvent;

template <class Base>
class ClassTable {
public:
    using Factory = std::function<std::shared_ptr<Base>()>;

    template <class T>
    void Add() {
        Add<T>(std::string(T::kClassName));
    }
    template <class T>
    void Add(const std::string& name) {
        factories_[name] = [] { return std::static_pointer_cast<Base>(std::make_shared<T>()); };
    }
    bool Contains(std::string_view name) const { return factories_.find(std::string(name)) != factories_.end(); }
    // A new object of the named class, or null (unknown name, or making it failed).
    std::shared_ptr<Base> Create(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

struct Registry {
    static ClassTable<Card>& Cards();
    static ClassTable<Room>& Rooms();
    static ClassTable<GameEvent>& Events();
};

// Registers the rules' own classes: every event record, Fort, Dice and the base kinds.
// Safe to call more than once; the tables call it on first use.
void RegisterGameClasses();

}  // namespace fb
