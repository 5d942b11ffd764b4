#pragma once
// Event<Args...>: a list of handlers called synchronously, in the order they were added.
// Add() returns a handle for Remove(); handlers added or removed while the event is being raised take
// effect from the next Raise(). A component's handler that should end with it is added with
// Component::Subscribe (component.h), which removes it when the component is disabled or destroyed.
// Copying or moving an event copies its handlers; subscriptions stay with the original (they learn
// through Lifetime() when it is gone), and an event assigned over ends the subscriptions it had.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/runtime/lifetime.h"

namespace Engine {

class EventHandle {
  public:
    EventHandle() = default;
    explicit EventHandle(std::uint64_t id) : _id(id) {}
    std::uint64_t Id() const { return _id; }
    explicit operator bool() const { return _id != 0; }

  private:
    std::uint64_t _id = 0;
};

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) : _handlers(other.Live()), _lastId(other._lastId) {}
    Event& operator=(const Event& other) {
        if (this != &other) Assign(other.Live(), other._lastId);
        return *this;
    }
    Event(Event&& other) noexcept : Event(static_cast<const Event&>(other)) {}
    Event& operator=(Event&& other) noexcept { return *this = static_cast<const Event&>(other); }

    LifeWatch Lifetime() const { return _life.Watch(); }

    EventHandle Add(Handler handler) {
        const EventHandle handle(++_lastId);
        (_raising == 0 ? _handlers : _added).push_back({handle.Id(), std::move(handler)});
        return handle;
    }

    void Remove(EventHandle handle) {
        for (auto* list : {&_handlers, &_added})
            for (auto& entry : *list)
                if (entry.id == handle.Id()) entry.id = 0;
        if (_raising == 0) Compact();
    }

    void Clear() {
        for (auto* list : {&_handlers, &_added})
            for (auto& entry : *list) entry.id = 0;
        if (_raising == 0) Compact();
    }

    bool Empty() const {
        for (const auto* list : {&_handlers, &_added})
            for (const auto& entry : *list)
                if (entry.id != 0) return false;
        return true;
    }

    void Raise(Args... args) {
        if (_handlers.empty()) return;
        ++_raising;
        for (auto& entry : _handlers)
            if (entry.id != 0) entry.handler(args...);
        if (--_raising == 0) Compact();
    }

  private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };

    std::vector<Entry> Live() const {
        std::vector<Entry> live;
        for (const auto* list : {&_handlers, &_added})
            for (const auto& entry : *list)
                if (entry.id != 0) live.push_back(entry);
        return live;
    }
    void Assign(std::vector<Entry> handlers, std::uint64_t lastId) {
        Clear();
        _life.Renew();
        for (auto& entry : handlers) (_raising == 0 ? _handlers : _added).push_back(std::move(entry));
        _lastId = std::max(_lastId, lastId);
    }

    void Compact() {
        for (auto& entry : _added) _handlers.push_back(std::move(entry));
        _added.clear();
        std::erase_if(_handlers, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> _handlers;
    std::vector<Entry> _added;  // added while raising
    std::uint64_t _lastId = 0;
    int _raising = 0;
    LifeToken _life;
};

}  // namespace Engine
