#pragma once
// The server's log: one sink for every thread. The program sends it to the engine log; tests keep the
// lines. Lines never hold the key material or the players' ids on the platforms.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/runtime/log.h"

namespace Maivor::Server {

class ServerLog {
  public:
    using Sink = std::function<void(Engine::LogLevel level, std::string_view text)>;
    // An empty sink writes to the engine log.
    explicit ServerLog(Sink sink = {}) : _sink(std::move(sink)) {}

    void Info(std::string_view text) { Write(Engine::LogLevel::Information, text); }
    void Warning(std::string_view text) { Write(Engine::LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(Engine::LogLevel::Error, text); }
    void Write(Engine::LogLevel level, std::string_view text) {
        const std::lock_guard lock(_mutex);
        if (_sink)
            _sink(level, text);
        else
            Engine::Log::Write(level, text);
    }

  private:
    std::mutex _mutex;
    Sink _sink;
};

}  // namespace Maivor::Server
