#include "engine/core/broker.h"

#include <algorithm>

namespace fb::engine {

MessageBroker& MessageBroker::Instance() {
    static MessageBroker broker;
    return broker;
}

SubscriptionId MessageBroker::Add(std::type_index type, const void* owner, bool once,
                                  std::function<void(const void*)> fn) {
    auto e = std::make_shared<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->once = once;
    e->fn = std::move(fn);
    byType_[type].push_back(e);
    return e->id;
}

void MessageBroker::Deliver(std::type_index type, const void* message) {
    auto it = byType_.find(type);
    if (it == byType_.end()) return;
    // Copy: handlers may change the list while we deliver. The copy holds the entries (and so
    // their callables) alive even when a handler unsubscribes itself. Its storage is reused by
    // later deliveries; a delivery from inside a handler takes another buffer.
    std::vector<std::shared_ptr<Entry>> snapshot;
    if (!spareSnapshots_.empty()) {
        snapshot = std::move(spareSnapshots_.back());
        spareSnapshots_.pop_back();
    }
    snapshot.assign(it->second.begin(), it->second.end());
    for (const auto& e : snapshot) {
        if (!e->alive) continue;
        if (e->once) Unsubscribe(e->id);
        e->fn(message);
    }
    snapshot.clear();
    spareSnapshots_.push_back(std::move(snapshot));
}

void MessageBroker::Unsubscribe(SubscriptionId id) {
    for (auto& [type, list] : byType_) {
        for (auto& e : list)
            if (e->id == id) e->alive = false;
        std::erase_if(list, [](const auto& e) { return !e->alive; });
    }
}

void MessageBroker::UnsubscribeOwner(const void* owner) {
    for (auto& [type, list] : byType_) {
        for (auto& e : list)
            if (e->owner == owner) e->alive = false;
        std::erase_if(list, [](const auto& e) { return !e->alive; });
    }
}

int MessageBroker::Count(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? 0 : static_cast<int>(it->second.size());
}

int MessageBroker::TotalSubscriberCount() const {
    int n = 0;
    for (const auto& [type, list] : byType_) n += static_cast<int>(list.size());
    return n;
}

void MessageBroker::Clear() {
    for (auto& [type, list] : byType_)
        for (auto& e : list) e->alive = false;
    byType_.clear();
}

}  // namespace fb::engine
