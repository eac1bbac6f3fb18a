#pragma once
// Reactive helpers for the screens: subscriptions that end when their handle dies, streams
// (of values pushed by their owner), values that notify on change, observable lists,
// per-frame streams and a debounce.
//
// Delivery is synchronous and re-entrant. The subscriber list of one delivery is taken when it
// starts: a subscription ended during delivery gets nothing more (it may be ended from inside
// its own handler, even by destroying the object that holds it), one added during delivery
// hears only later values.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/timers.h"

namespace fb::engine {

// The value of a stream that carries no data (a click).
struct Unit {
    bool operator==(const Unit&) const = default;
};

// Ends a subscription when disposed or destroyed. Move-only; a default one holds nothing.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Subscription(Subscription&& o) noexcept : dispose_(std::exchange(o.dispose_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Dispose();
            dispose_ = std::exchange(o.dispose_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (auto d = std::exchange(dispose_, nullptr)) d();
    }
    bool Active() const { return static_cast<bool>(dispose_); }

private:
    std::function<void()> dispose_;
};

// Holds any number of subscriptions and ends them together (an object's lifetime).
class SubscriptionBag {
public:
    void Add(Subscription s) { subs_.push_back(std::move(s)); }
    SubscriptionBag& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() {
        auto subs = std::move(subs_);  // disposing may add to or clear this bag
        subs_.clear();
        subs.clear();
    }
    int Count() const { return static_cast<int>(subs_.size()); }

private:
    std::vector<Subscription> subs_;
};

// A stream of values pushed by its owner with Emit.
template <class T>
class Stream {
public:
    using Handler = std::function<void(const T&)>;

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler fn) { return Add(std::move(fn), nullptr, false); }
    // Only the values that pass `filter`.
    [[nodiscard]] Subscription SubscribeWhere(std::function<bool(const T&)> filter, Handler fn) {
        return Add(std::move(fn), std::move(filter), false);
    }
    // The first value (that passes `filter`, when given), then the subscription ends.
    [[nodiscard]] Subscription SubscribeOnce(Handler fn, std::function<bool(const T&)> filter = nullptr) {
        return Add(std::move(fn), std::move(filter), true);
    }

    void Emit(const T& value) {
        EmitWhile(value, [] { return true; });
    }
    // Emits to subscriber after subscriber while `goOn()` holds (checked before each).
    template <class Pred>
    void EmitWhile(const T& value, Pred goOn) {
        auto core = core_;  // the signal may be destroyed by a handler
        auto slots = core->slots;
        for (const auto& slot : slots) {
            if (!slot->alive) continue;
            if (!goOn()) return;
            if (slot->filter && !slot->filter(value)) continue;
            if (slot->once) Remove(*core, slot.get());
            slot->fn(value);
        }
    }

    int SubscriberCount() const { return static_cast<int>(core_->slots.size()); }
    // Ends every subscription (their handles become inert).
    void Clear() {
        for (const auto& slot : core_->slots) slot->alive = false;
        core_ = std::make_shared<Core>();
    }

private:
    struct Slot {
        Handler fn;
        std::function<bool(const T&)> filter;
        bool once = false;
        bool alive = true;
    };
    struct Core {
        std::vector<std::shared_ptr<Slot>> slots;
    };
    static void Remove(Core& core, Slot* slot) {
        slot->alive = false;
        std::erase_if(core.slots, [slot](const auto& s) { return s.get() == slot; });
    }
    Subscription Add(Handler fn, std::function<bool(const T&)> filter, bool once) {
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        slot->filter = std::move(filter);
        slot->once = once;
        core_->slots.push_back(slot);
        std::weak_ptr<Core> weakCore = core_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Subscription([weakCore, weakSlot] {
            auto c = weakCore.lock();
            auto s = weakSlot.lock();
            if (c && s) Remove(*c, s.get());
        });
    }

    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

// A value that tells its subscribers its current value once when they subscribe and then
// every new value it is set to (a set to an equal value tells nobody).
template <class T>
class ReactiveValue {
public:
    ReactiveValue() = default;
    explicit ReactiveValue(T initial) : value_(std::move(initial)) {}
    ReactiveValue(const ReactiveValue&) = delete;
    ReactiveValue& operator=(const ReactiveValue&) = delete;

    const T& Value() const { return value_; }
    void Set(T value) {
        if (value == value_) return;
        SetAndNotify(std::move(value));
    }
    ReactiveValue& operator=(T value) {
        Set(std::move(value));
        return *this;
    }
    // Tells the subscribers even when the value is unchanged.
    void SetAndNotify(T value) {
        value_ = std::move(value);
        const unsigned version = ++version_;
        const T copy = value_;
        // A handler that sets a newer value has told everyone already: stop telling the old.
        changed_.EmitWhile(copy, [this, version, alive = alive_] { return *alive && version_ == version; });
    }

    [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> fn) {
        auto sub = changed_.Subscribe(fn);
        const T copy = value_;
        fn(copy);
        return sub;
    }
    // Only later changes, not the current value.
    [[nodiscard]] Subscription SubscribeChanges(std::function<void(const T&)> fn) {
        return changed_.Subscribe(std::move(fn));
    }
    int SubscriberCount() const { return changed_.SubscriberCount(); }
    ~ReactiveValue() { *alive_ = false; }

private:
    T value_{};
    unsigned version_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Stream<T> changed_;
};

// One change of an observable list.
template <class T>
struct ListChange {
    int index = 0;
    T value{};
};

// A list that announces additions, removals, resets and count changes.
template <class T>
class ReactiveList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    const T& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
    const std::vector<T>& Items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    int IndexOf(const T& v) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == v) return static_cast<int>(i);
        return -1;
    }
    bool Contains(const T& v) const { return IndexOf(v) >= 0; }

    void Add(T v) { Insert(Count(), std::move(v)); }
    // index is clamped to [0, Count()].
    void Insert(int index, T v) {
        index = index < 0 ? 0 : (index > Count() ? Count() : index);
        items_.insert(items_.begin() + index, v);
        added_.Emit({index, v});
        countChanged_.Emit(Count());
    }
    bool Remove(const T& v) {
        int i = IndexOf(v);
        if (i < 0) return false;
        RemoveAt(i);
        return true;
    }
    // Out of range: nothing happens.
    void RemoveAt(int index) {
        if (index < 0 || index >= Count()) return;
        T v = items_[static_cast<size_t>(index)];
        items_.erase(items_.begin() + index);
        removed_.Emit({index, v});
        countChanged_.Emit(Count());
    }
    void Clear() {
        if (items_.empty()) return;
        items_.clear();
        reset_.Emit(Unit{});
        countChanged_.Emit(0);
    }

    Stream<ListChange<T>>& ObserveAdd() { return added_; }
    Stream<ListChange<T>>& ObserveRemove() { return removed_; }
    Stream<Unit>& ObserveReset() { return reset_; }
    Stream<int>& ObserveCountChanged() { return countChanged_; }

private:
    std::vector<T> items_;
    Stream<ListChange<T>> added_, removed_;
    Stream<Unit> reset_;
    Stream<int> countChanged_;
};

// Streams run once per frame, from the frame loop's per-frame step.
class FrameStreams {
public:
    static FrameStreams& Main();

    // `fn` runs on every Update.
    [[nodiscard]] Subscription EveryUpdate(std::function<void()> fn) {
        return frame_.Subscribe([f = std::move(fn)](const Unit&) { f(); });
    }
    // Watches `read()`: `fn` gets its value at once, then on every Update where it differs
    // from the value last passed on.
    template <class T>
    [[nodiscard]] Subscription Watch(std::function<T()> read, std::function<void(const T&)> fn) {
        auto last = std::make_shared<T>(read());
        fn(*last);
        return frame_.Subscribe([read = std::move(read), fn = std::move(fn), last](const Unit&) {
            T now = read();
            if (now == *last) return;
            *last = now;
            fn(now);
        });
    }

    void Update() { frame_.Emit(Unit{}); }
    void Clear() { frame_.Clear(); }
    int Count() const { return frame_.SubscriberCount(); }

private:
    Stream<Unit> frame_;
};

// Passes on the last of a burst of values once no new value has come for `seconds` of real
// time (the volume sliders: only the value the slider rests at reaches the mixer).
template <class T>
class Debouncer {
public:
    Debouncer(double seconds, std::function<void(const T&)> fn, Timers& timers = Timers::Main())
        : seconds_(seconds), fn_(std::move(fn)), timers_(&timers) {}
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;
    ~Debouncer() { Cancel(); }

    void Push(T value) {
        latest_ = std::move(value);
        timers_->Cancel(pending_);
        pending_ = timers_->After(seconds_, [this] {
            pending_ = 0;
            fn_(latest_);
        }, this);
    }
    bool Pending() const { return pending_ != 0; }
    void Cancel() {
        timers_->Cancel(pending_);
        pending_ = 0;
    }

private:
    double seconds_;
    std::function<void(const T&)> fn_;
    Timers* timers_;
    T latest_{};
    TimerId pending_ = 0;
};

}  // namespace fb::engine
