/*
 * Turns one replaceable TimeSource into frame time, real time, date-times and stopwatch readings.
 * BeginFrame samples the monotonic clock once and stores the results in g_frame, so the frame
 * getters agree until the next call. Real time, ticks and a running Stopwatch ask the source at
 * each read.
 */
#include "engine/runtime/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace Engine {

double SystemTimeSource::MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemTimeSource::UtcTicks() {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return UnixEpochTicks + since / 100;
}

std::int64_t SystemTimeSource::LocalOffsetTicks(std::int64_t utcTicks) {
    const std::time_t seconds = static_cast<std::time_t>((utcTicks - UnixEpochTicks) / TicksPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff counts seconds east of UTC, daylight saving included: one hour ahead is 3600 *
    // 10,000,000 = 36,000,000,000 ticks.
    return static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

double ManualTimeSource::MonotonicSeconds() {
    // fetch_add returns the value from before the step, so with a step of 0.5 the first reads give
    // 0, 0.5, 1.
    return _seconds.fetch_add(_advancePerRead);
}

namespace {
SystemTimeSource g_system;
TimeSource* g_source = &g_system;

struct FrameState {
    double startMonotonic = 0;
    double lastFrameMonotonic = 0;
    bool started = false;
    float delta = 0;
    float unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    float scale = 1;
    std::int64_t frames = 0;
} g_frame;

void StartOver() {
    // Also puts the time scale back to 1.
    g_frame = FrameState{};
    g_frame.startMonotonic = g_source->MonotonicSeconds();
    g_frame.lastFrameMonotonic = g_frame.startMonotonic;
}

// Defined after g_source and g_frame, which its constructor uses while statics are initialised.
// Real time thus has a start even before Install or Reset is called.
struct StartAtLoad {
    StartAtLoad() { StartOver(); }
} g_startAtLoad;
}  // namespace

void Clock::Install(TimeSource* source) {
    g_source = source ? source : &g_system;
    // Two sources count from unrelated origins, so a delta across the switch would be meaningless.
    StartOver();
}

TimeSource& Clock::Source() {
    return *g_source;
}

void Clock::Reset() {
    StartOver();
}

void Clock::BeginFrame(float fixedDelta) {
    const double now = g_source->MonotonicSeconds();
    float unscaled = fixedDelta > 0 ? fixedDelta : static_cast<float>(now - g_frame.lastFrameMonotonic);
    g_frame.lastFrameMonotonic = now;
    // Time spent before the first measured frame is not game time; a fixed step still counts in
    // full on frame 0.
    if (g_frame.frames == 0 && fixedDelta <= 0) unscaled = 0;
    // A 2 s stall counts as 1/3 s. The rest is dropped, not carried over, because
    // lastFrameMonotonic has already moved to now. Fixed steps are cut too.
    unscaled = std::clamp(unscaled, 0.0f, MaximumDeltaTime);
    g_frame.unscaledDelta = unscaled;
    g_frame.delta = unscaled * g_frame.scale;
    g_frame.unscaledTime += unscaled;
    g_frame.time += g_frame.delta;
    ++g_frame.frames;
}

float Clock::DeltaTime() {
    return g_frame.delta;
}
float Clock::UnscaledDeltaTime() {
    return g_frame.unscaledDelta;
}
double Clock::Time() {
    return g_frame.time;
}
double Clock::UnscaledTime() {
    return g_frame.unscaledTime;
}
float Clock::TimeScale() {
    return g_frame.scale;
}
void Clock::SetTimeScale(float scale) {
    g_frame.scale = std::max(0.0f, scale);
}
std::int64_t Clock::FrameCount() {
    return g_frame.frames;
}

double Clock::RealTimeSinceStartup() {
    return g_source->MonotonicSeconds() - g_frame.startMonotonic;
}

std::int64_t Clock::UtcNowTicks() {
    return g_source->UtcTicks();
}

std::int64_t Clock::LocalNowTicks() {
    // One UTC reading serves both the offset and the sum, so they describe the same moment.
    const std::int64_t utc = g_source->UtcTicks();
    return utc + g_source->LocalOffsetTicks(utc);
}

void Stopwatch::Start() {
    if (_running) return;
    _started = Clock::Source().MonotonicSeconds();
    _running = true;
}

void Stopwatch::Stop() {
    if (!_running) return;
    _accumulated += Clock::Source().MonotonicSeconds() - _started;
    _running = false;
}

void Stopwatch::Restart() {
    _accumulated = 0;
    // Start ignores a running stopwatch, so the flag must be cleared first.
    _running = false;
    Start();
}

void Stopwatch::Reset() {
    _accumulated = 0;
    _running = false;
}

double Stopwatch::ElapsedSeconds() const {
    return _running ? _accumulated + (Clock::Source().MonotonicSeconds() - _started) : _accumulated;
}

}  // namespace Engine
