// Result<T>: the one way a recoverable fault comes back to a caller, in every layer.
//
// A Result holds either a value or an error text. The text is written for the person who will read it
// (a player's log, an operator, a developer at the command line) and says what went wrong and what to do,
// for example "settings file 'x.json' not found: pass --settings FILE". Programming errors are not
// Results: they assert with the reason beside the assert.
//
//     Base::Result<Config> ReadConfig(const std::string& path) {
//         if (!exists(path)) return Base::Fail("config '" + path + "' not found: pass --config FILE");
//         return Config{...};
//     }
//     auto config = ReadConfig(path);
//     if (!config) { Log::Error(config.Error()); return; }
//     Use(*config);
#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace Base {

// The error side of a Result, convertible to a Result of any type: `return Base::Fail("...")`.
struct Failure {
    std::string Text;
};

inline Failure Fail(std::string text) {
    return Failure{std::move(text)};
}

template <class T>
class [[nodiscard]] Result {
    static_assert(!std::is_same_v<std::decay_t<T>, Failure>, "a Result holds a value, not a Failure");

  public:
    Result(T value) : _state(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
    Result(Failure failure) : _state(std::in_place_index<1>, std::move(failure.Text)) {}  // NOLINT

    bool Ok() const { return _state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // The value; asking for the value of a failed Result is a programming error.
    T& Value() & {
        assert(Ok() && "Result::Value on a failure: check Ok() first");
        return std::get<0>(_state);
    }
    const T& Value() const& {
        assert(Ok() && "Result::Value on a failure: check Ok() first");
        return std::get<0>(_state);
    }
    T&& Value() && {
        assert(Ok() && "Result::Value on a failure: check Ok() first");
        return std::get<0>(std::move(_state));
    }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T&& operator*() && { return std::move(*this).Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(_state) : std::move(fallback); }

    // The error text; empty when the Result holds a value.
    const std::string& Error() const {
        static const std::string none;
        return Ok() ? none : std::get<1>(_state);
    }

  private:
    std::variant<T, std::string> _state;
};

// A Result with nothing to return on success.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure)
        : _error(std::move(failure.Text)), _failed(true) {}  // NOLINT: implicit on purpose

    bool Ok() const { return !_failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return _error; }

  private:
    std::string _error;
    bool _failed = false;
};

// `return Base::Success();` reads better than `return {};` in a function returning Result<void>.
inline Result<void> Success() {
    return {};
}

}  // namespace Base
