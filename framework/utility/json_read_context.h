#pragma once
// Where the reader is (the path of members and indices) and what went wrong there. Every fault is
// handed to the error hook at once and reading goes on; the faulty value keeps its default.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utility/json_node.h"

namespace Denovra::Utility {

class JsonReadContext {
  public:
    using ErrorHandler = std::function<void(std::string_view errorText)>;

    // `text` is the JSON text the nodes come from (for line and position), empty for other sources.
    JsonReadContext(std::string_view text, ErrorHandler handler)
        : _text(text), _handler(std::move(handler)) {}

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
    ErrorHandler _handler;
    std::vector<std::string> _path;
    std::string _first;
    int _errors = 0;
};

}  // namespace Denovra::Utility
