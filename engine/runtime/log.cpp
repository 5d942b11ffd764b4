/*
 * Sends each log line to the innermost living capture, or to standard error when there is none or
 * the capture echoes.
 */
#include "engine/runtime/log.h"

#include <cstdio>

namespace Engine {
namespace {
LogCapture* g_capture = nullptr;
LogLevel g_consoleLevel = LogLevel::Information;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Information:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Captures receive lines of every level; the console level filters only what is printed,
    // echoed lines included.
    if (g_capture) {
        g_capture->_lines.push_back({level, std::string(text)});
        if (!g_capture->_echo) return;
    }
    if (level < g_consoleLevel) return;
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetConsoleLevel(LogLevel level) {
    g_consoleLevel = level;
}

// Captures form a chain through _outer, so they must be destroyed in reverse order of creation.
LogCapture::LogCapture(bool echo) : _outer(g_capture), _echo(echo) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    g_capture = _outer;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& line : _lines)
        if (line.Level == level) texts.push_back(line.Text);
    return texts;
}

}  // namespace Engine
