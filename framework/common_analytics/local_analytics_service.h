#pragma once
// The analytics service and the crash-report service of this build: one local service that appends one
// JSON object per line to analytics.jsonl in the data folder:
//   {"time": "<UTC round-trip>", "event": NAME, "parameters": {NAME: TEXT, ...}}
//   {"time": "<UTC round-trip>", "crashKey": NAME, "value": TEXT}
// Reports made before the service starts are kept in memory (at most MaxPendingLines) and written when
// it starts. The file stays bounded on the device: one that would grow past MaxFileBytes becomes
// analytics.jsonl.1 (replacing the one before) and a new file starts, so the two take at most twice that.
// A line cut short by a killed process stays on its own line; the next report starts a new one.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/promise.h"

namespace Maivor::Common {

struct AnalyticsParameter {
    std::string Name;
    std::string Value;
};

enum class DependencyStatus { Available, UnavailableOther };

class LocalAnalyticsService {
  public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr const char* EventLogin = "login";
    static constexpr std::size_t MaxPendingLines = 256;
    static constexpr std::uintmax_t MaxFileBytes = 4u << 20;
    static constexpr const char* OldFileSuffix = ".1";

    // The data folder; the service writes nowhere until it has one.
    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path FilePath();

    // Available when the folder is set and the file can be opened for appending.
    static Engine::Promise<DependencyStatus> CheckAndFixDependenciesAsync();
    // Starts the service (writes what was kept).
    static void DefaultInstance();
    static bool IsStarted() { return _started; }
    // Stops it and forgets the folder and kept lines (tests, shut-down).
    static void Reset();

    // True once the report is in the file; false when it was only kept (not started) or dropped (the
    // write failed, or too many kept).
    static bool LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});
    static bool SetCustomKey(std::string_view name, std::string_view value);

  private:
    static bool Report(std::string line);
    static bool Append(const std::vector<std::string>& lines);

    inline static std::filesystem::path _folder;
    inline static bool _started = false;
    inline static bool _lineEndChecked = false;  // the file's end was checked for a line cut short
    inline static std::vector<std::string> _pending;
};

}  // namespace Maivor::Common
