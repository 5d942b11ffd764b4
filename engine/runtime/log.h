#pragma once
// The engine log: three levels, written to standard error unless a capture is active.
// A LogCapture (tests) collects every line written while it lives, in order.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Information, Warning, Error };

struct LogLine {
    LogLevel Level;
    std::string Text;
    bool operator==(const LogLine&) const = default;
};

class Log {
  public:
    static void Info(std::string_view text) { Write(LogLevel::Information, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines of the given level or above reach standard error (when no capture is active).
    static void SetConsoleLevel(LogLevel level);
};

// Collects log lines while alive; captures nest, the innermost one receives the lines.
// With echo on, lines also reach standard error.
class LogCapture {
  public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    std::vector<std::string> Texts(LogLevel level) const;
    std::vector<std::string> Warnings() const { return Texts(LogLevel::Warning); }
    std::vector<std::string> Errors() const { return Texts(LogLevel::Error); }
    void Clear() { _lines.clear(); }

  private:
    friend class Log;
    std::vector<LogLine> _lines;
    LogCapture* _outer;
    bool _echo;
};

}  // namespace Engine
