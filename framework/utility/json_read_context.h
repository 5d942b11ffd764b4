#pragma once
// Where the reader is (the path of members and indices) and what went wrong there. Every fault is
// handed to the error hook at once and reading goes on; the faulty value keeps its default.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utility/json_node.h"

namespace Denovra::Utility {

// The line and position of offsets in one text (as JsonTextPosition gives them), for many faults of one
// reading: it keeps a mark every Stride bytes of what it has scanned, so each answer costs at most
// Stride bytes beyond a single pass over the text, whatever order the offsets come in.
class JsonTextLocator {
  public:
    explicit JsonTextLocator(std::string_view text) : _text(text) {}
    void Locate(std::size_t offset, int* line, int* position);

  private:
    static constexpr std::size_t Stride = 1024;
    struct Mark {
        std::size_t At = 0;  // the bytes before At are counted
        int Line = 1;
        int Position = 0;
    };
    void Step(Mark& mark) const;

    std::string_view _text;
    Mark _furthest;
    std::vector<Mark> _marks{Mark{}};  // _marks[i].At == i * Stride, up to _furthest
};

class JsonReadContext {
  public:
    using ErrorHandler = std::function<void(std::string_view errorText)>;

    // `text` is the JSON text the nodes come from (for line and position), empty for other sources.
    JsonReadContext(std::string_view text, ErrorHandler handler)
        : _text(text), _locator(text), _handler(std::move(handler)) {}

    // Reports a fault at `node`: "<what> Path 'RpcCalls.$values[0].ID', line 3, position 9."
    void Error(const JsonNode& node, std::string_view what);
    int ErrorCount() const { return _errors; }
    const std::string& FirstError() const { return _first; }

    class Scope {
      public:
        Scope(JsonReadContext& context, std::string segment) : _context(context) {
            _context._path.push_back(std::move(segment));
        }
        ~Scope() { _context._path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        JsonReadContext& _context;
    };
    Scope Member(std::string_view name) { return Scope(*this, std::string(name)); }
    Scope Index(std::size_t index) {
        return Scope(*this, std::string("[").append(std::to_string(index)).append("]"));
    }
    std::string Path() const;

  private:
    std::string_view _text;
    JsonTextLocator _locator;
    ErrorHandler _handler;
    std::vector<std::string> _path;
    std::string _first;
    int _errors = 0;
};

}  // namespace Denovra::Utility
