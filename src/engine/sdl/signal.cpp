#include "engine/sdl/signal.h"

#include <unordered_set>

namespace fb::engine {
namespace {
std::unordered_set<detail::SignalBase*>& Live() {
    static std::unordered_set<detail::SignalBase*> live;
    return live;
}
}  // namespace

namespace detail {
SignalBase::SignalBase() { Live().insert(this); }
SignalBase::SignalBase(const SignalBase&) { Live().insert(this); }
SignalBase& SignalBase::operator=(const SignalBase&) { return *this; }
SignalBase::~SignalBase() { Live().erase(this); }
SignalConnection SignalBase::NextId() {
    static SignalConnection next = 1;
    return next++;
}
}  // namespace detail

void Signals::DropOwner(const void* owner) {
    if (!owner) return;
    // Dropping never creates or destroys signals, so the set is stable during the walk.
    for (auto* s : Live()) s->DropOwner(owner);
}

}  // namespace fb::engine
