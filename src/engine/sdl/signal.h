#pragma once
// A synchronous signal (event stream) for widgets: a button's clicks, a slider's value changes.
//
// Several subscribers in subscription order; one-shot subscribers are removed after their first
// call. Emitting is re-entrant: a subscriber may subscribe or unsubscribe anyone (itself included);
// the list of one emit is taken when it starts, and a subscriber removed during it is skipped.
// A subscription can carry an owner key: when that owner's scene node or component is destroyed,
// every signal drops its subscriptions (see Signals::DropOwner).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fb::engine {

using SignalConnection = uint64_t;

namespace detail {
class SignalBase {
public:
    SignalBase();
    SignalBase(const SignalBase&);
    SignalBase& operator=(const SignalBase&);
    virtual ~SignalBase();
    virtual void DropOwner(const void* owner) = 0;

protected:
    static SignalConnection NextId();
};
}  // namespace detail

namespace Signals {
// Removes the subscriptions of `owner` from every live signal.
void DropOwner(const void* owner);
}  // namespace Signals

template <class... Args>
class Signal : public detail::SignalBase {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    // A copied widget starts with no subscribers (templates are copied before screens wire them).
    Signal(const Signal&) : SignalBase() {}
    Signal& operator=(const Signal&) {
        entries_.clear();
        return *this;
    }

    SignalConnection Subscribe(Handler h, const void* owner = nullptr) { return Add(std::move(h), owner, false); }
    SignalConnection SubscribeOnce(Handler h, const void* owner = nullptr) { return Add(std::move(h), owner, true); }
    // Old-style name used by screens that "add a listener".
    SignalConnection AddListener(Handler h, const void* owner = nullptr) { return Subscribe(std::move(h), owner); }

    void Unsubscribe(SignalConnection id) {
        for (auto& e : entries_)
            if (e->id == id) e->alive = false;
        Compact();
    }
    void DropOwner(const void* owner) override {
        if (!owner) return;
        for (auto& e : entries_)
            if (e->owner == owner) e->alive = false;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->alive = false;
        entries_.clear();
    }
    int SubscriberCount() const {
        int n = 0;
        for (auto& e : entries_) n += e->alive ? 1 : 0;
        return n;
    }

    void Emit(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (!e->alive) continue;
            if (e->once) {
                e->alive = false;
                Compact();
            }
            auto fn = e->fn;  // the entry may be dropped while it runs
            fn(args...);
        }
    }
    void Invoke(Args... args) { Emit(args...); }

private:
    struct Entry {
        SignalConnection id;
        const void* owner;
        bool once;
        bool alive = true;
        Handler fn;
    };
    SignalConnection Add(Handler h, const void* owner, bool once) {
        auto e = std::make_shared<Entry>(Entry{NextId(), owner, once, true, std::move(h)});
        entries_.push_back(e);
        return e->id;
    }
    void Compact() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace fb::engine
