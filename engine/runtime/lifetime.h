#pragma once
// Lifetime: how something that can go away (a component, an object, an event) tells those that point at
// it that it is gone, without them owning it.
//
//   LifeToken   kept by the owner; End() (or its destruction) marks it gone, once and for good
//   LifeWatch   a copyable view on a token: Alive() until the token has ended
//
// The token allocates its small shared state on the first Watch() only, so things nobody watches pay
// nothing; copying a watch allocates nothing. Main thread only.
#include <memory>

namespace Engine {

namespace Detail {
struct LifeState {
    bool Alive = true;
};
}  // namespace Detail

class LifeWatch {
  public:
    // Watches nothing: never alive.
    LifeWatch() = default;
    explicit LifeWatch(std::shared_ptr<const Detail::LifeState> state) : _state(std::move(state)) {}
    bool Alive() const { return _state && _state->Alive; }

  private:
    std::shared_ptr<const Detail::LifeState> _state;
};

class LifeToken {
  public:
    LifeToken() = default;
    ~LifeToken() { End(); }
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    LifeWatch Watch() const {
        if (!_state) {
            _state = std::make_shared<Detail::LifeState>();
            _state->Alive = !_ended;
        }
        return LifeWatch(_state);
    }
    void End() {
        _ended = true;
        if (_state) _state->Alive = false;
    }
    bool Ended() const { return _ended; }
    // Ends what was watched so far and starts a new life (an event assigned over).
    void Renew() {
        End();
        _state.reset();
        _ended = false;
    }

  private:
    mutable std::shared_ptr<Detail::LifeState> _state;
    bool _ended = false;
};

}  // namespace Engine
