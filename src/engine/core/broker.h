#pragma once
// The process-wide synchronous message broker: messages are published by their exact type and
// delivered at once to every subscriber of that type, in subscription order.
//
// Delivery is re-entrant: a handler may subscribe, unsubscribe (itself or others) or publish.
// The subscriber list of one publish is taken when the publish starts; a subscriber removed
// during delivery gets nothing more, one added during delivery hears only later messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fb::engine {

using SubscriptionId = uint64_t;

class MessageBroker {
public:
    static MessageBroker& Instance();

    // Subscribes `handler` to messages of type T. `owner` keys the subscription so that
    // UnsubscribeOwner removes everything an object subscribed (call it from its destructor).
    template <class T>
    SubscriptionId Subscribe(const void* owner, std::function<void(const T&)> handler) {
        return Add(std::type_index(typeid(T)), owner, false,
                   [h = std::move(handler)](const void* m) { h(*static_cast<const T*>(m)); });
    }

    // Like Subscribe, removed after its first delivery.
    template <class T>
    SubscriptionId SubscribeOnce(const void* owner, std::function<void(const T&)> handler) {
        return Add(std::type_index(typeid(T)), owner, true,
                   [h = std::move(handler)](const void* m) { h(*static_cast<const T*>(m)); });
    }

    // Only the messages that pass `filter`.
    template <class T>
    SubscriptionId SubscribeWhere(const void* owner, std::function<bool(const T&)> filter,
                                  std::function<void(const T&)> handler) {
        return Subscribe<T>(owner, [f = std::move(filter), h = std::move(handler)](const T& m) {
            if (f(m)) h(m);
        });
    }

    // The first message that passes `filter`, then the subscription ends.
    template <class T>
    SubscriptionId SubscribeFirstWhere(const void* owner, std::function<bool(const T&)> filter,
                                       std::function<void(const T&)> handler) {
        auto id = std::make_shared<SubscriptionId>(0);
        *id = Subscribe<T>(owner, [this, id, f = std::move(filter), h = std::move(handler)](const T& m) {
            if (*id == 0 || !f(m)) return;
            Unsubscribe(std::exchange(*id, 0));
            h(m);
        });
        return *id;
    }

    template <class T>
    void Publish(const T& message) {
        Deliver(std::type_index(typeid(T)), &message);
    }

    void Unsubscribe(SubscriptionId id);
    void UnsubscribeOwner(const void* owner);
    // Number of live subscriptions of type T (tests and leak checks).
    template <class T>
    int SubscriberCount() const {
        return Count(std::type_index(typeid(T)));
    }
    int TotalSubscriberCount() const;
    // Drops every subscription (tests; application reload).
    void Clear();

private:
    struct Entry {
        SubscriptionId id;
        const void* owner;
        bool once;
        bool alive = true;
        std::function<void(const void*)> fn;
    };
    SubscriptionId Add(std::type_index type, const void* owner, bool once, std::function<void(const void*)> fn);
    void Deliver(std::type_index type, const void* message);
    int Count(std::type_index type) const;

    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Entry>>> byType_;
    std::vector<std::vector<std::shared_ptr<Entry>>> spareSnapshots_;
    SubscriptionId nextId_ = 1;
};

}  // namespace fb::engine
