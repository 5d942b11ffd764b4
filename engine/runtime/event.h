#pragma once
// Event<Args...>: a list of handlers called synchronously, in the order they were added.
// Add() returns a handle for Remove(); handlers added or removed while the event is being raised take
// effect from the next Raise().
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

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

    void Compact() {
        for (auto& entry : _added) _handlers.push_back(std::move(entry));
        _added.clear();
        std::erase_if(_handlers, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> _handlers;
    std::vector<Entry> _added;  // added while raising
    std::uint64_t _lastId = 0;
    int _raising = 0;
};

}  // namespace Engine
