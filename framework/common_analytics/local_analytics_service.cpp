/*
 * Builds each event or crash key as one JSON line, which is queued until the service starts and
 * appended to the file afterwards. The expected order is to set the folder, check the
 * dependencies, then start; starting writes the queue. All state is static, so every caller shares
 * one folder, queue and file.
 */
#include "framework/common_analytics/local_analytics_service.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/log.h"
#include "framework/engine_utility/game_time.h"
#include "framework/utility/format.h"

namespace Maivor::Common {

namespace {

std::string Now() {
    return Denovra::Utility::FormatRoundTrip(Denovra::Utility::Time::UtcNow());
}

std::string Dump(const nlohmann::ordered_json& json) {
    // Indent -1 keeps the object on one line, and invalid UTF-8 is replaced instead of making dump
    // throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void LocalAnalyticsService::SetFolder(std::filesystem::path folder) {
    _folder = std::move(folder);
}

std::filesystem::path LocalAnalyticsService::FilePath() {
    // An empty folder gives an empty path, not a bare file name that would land in the working
    // directory.
    return _folder.empty() ? _folder : _folder / FileName;
}

Engine::Promise<DependencyStatus> LocalAnalyticsService::CheckAndFixDependenciesAsync() {
    if (_folder.empty())
        return Engine::Promise<DependencyStatus>::Resolved(DependencyStatus::UnavailableOther);
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    // Opening for append creates a missing file and leaves existing content alone. The directory
    // error is ignored because this open decides the result.
    std::ofstream probe(FilePath(), std::ios::app);
    return Engine::Promise<DependencyStatus>::Resolved(probe ? DependencyStatus::Available
                                                             : DependencyStatus::UnavailableOther);
}

void LocalAnalyticsService::DefaultInstance() {
    if (_started) return;
    _started = true;
    if (!_pending.empty()) {
        Append(_pending);
        _pending.clear();
    }
}

void LocalAnalyticsService::Reset() {
    _started = false;
    // The next folder may hold a file whose end has not been looked at.
    _lineEndChecked = false;
    _folder.clear();
    _pending.clear();
}

bool LocalAnalyticsService::LogEvent(std::string_view name,
                                     const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json line;
    line["time"] = Now();
    line["event"] = std::string(name);
    // Made an object explicitly so that an event without parameters writes {} and not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) values[parameter.Name] = parameter.Value;
    line["parameters"] = std::move(values);
    return Report(Dump(line));
}

bool LocalAnalyticsService::SetCustomKey(std::string_view name, std::string_view value) {
    nlohmann::ordered_json line;
    line["time"] = Now();
    line["crashKey"] = std::string(name);
    line["value"] = std::string(value);
    return Report(Dump(line));
}

bool LocalAnalyticsService::Report(std::string line) {
    if (!_started) {
        // When the queue is full the newest line is dropped, so the earliest 256 survive.
        if (_pending.size() < MaxPendingLines) _pending.push_back(std::move(line));
        return false;
    }
    return Append({std::move(line)});
}

namespace {

// Whether the file's last byte ends a line (an empty or missing file does).
bool EndsWithNewLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return true;
    in.seekg(-1, std::ios::end);
    return in.get() == '\n';
}

}  // namespace

bool LocalAnalyticsService::Append(const std::vector<std::string>& lines) {
    if (_folder.empty()) return false;
    const std::filesystem::path file = FilePath();
    std::uintmax_t adding = 0;
    // One extra byte per line for its newline.
    for (const auto& line : lines) adding += line.size() + 1;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The limit is 4194304 bytes: at size 4194300, adding 4 still fits, but adding 5 moves the
    // file first. An empty file is never moved, so a batch is written whole whatever its size.
    if (!error && size > 0 && size + adding > MaxFileBytes) {
        std::filesystem::path old = file;
        old += OldFileSuffix;
        std::filesystem::rename(file, old, error);
        if (error)
            Engine::Log::Error("Analytics: could not move " + file.string() + " to " + old.string() + ": " +
                               error.message());
        _lineEndChecked = false;
    }
    // The file's end is read only on the first append and after a move, not for each report.
    const bool cutShort = !_lineEndChecked && !EndsWithNewLine(file);
    _lineEndChecked = true;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (cutShort) out << '\n';
    for (const auto& line : lines) out << line << '\n';
    // Flushed so that a failed write shows in the stream's state before success is returned.
    out.flush();
    if (!out) {
        Engine::Log::Error("Analytics: could not write to " + FilePath().string());
        return false;
    }
    return true;
}

}  // namespace Maivor::Common
