#pragma once
// The clock service. Everything that reads time goes through Clock, and Clock reads one TimeSource:
// the system's, or a ManualTimeSource that tests and fixed-step runs move by hand.
//
// Frame time: the frame loop calls Clock::BeginFrame() once at the start of every frame; DeltaTime() and
// Time() then describe that frame. Real time, UTC and local date-time are read from the source at once.
// Date-times are ticks: 100 ns units since 0001-01-01 00:00 (the unit stored data and the wire use).
#include <atomic>
#include <cstdint>

namespace Engine {

constexpr std::int64_t TicksPerSecond = 10'000'000;
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

class TimeSource {
  public:
    virtual ~TimeSource() = default;
    // Seconds of a monotonic clock; only differences matter.
    virtual double MonotonicSeconds() = 0;
    virtual std::int64_t UtcTicks() = 0;
    // Offset of local time from UTC at the given UTC moment.
    virtual std::int64_t LocalOffsetTicks(std::int64_t utcTicks) = 0;
};

class SystemTimeSource final : public TimeSource {
  public:
    double MonotonicSeconds() override;
    std::int64_t UtcTicks() override;
    std::int64_t LocalOffsetTicks(std::int64_t utcTicks) override;
};

// Time that moves only when told to. Advance() moves the monotonic clock and UTC together;
// SetAdvancePerRead() makes every monotonic read move time on by a fixed step, so work that loops
// "until the stopwatch shows t" ends after a known number of reads. Safe to read and move from several
// threads (a test drives it while the server's threads read it).
class ManualTimeSource final : public TimeSource {
  public:
    explicit ManualTimeSource(std::int64_t utcTicks = UnixEpochTicks + 1'600'000'000 * TicksPerSecond)
        : _utc(utcTicks) {}
    double MonotonicSeconds() override;
    std::int64_t UtcTicks() override { return _utc + static_cast<std::int64_t>(_seconds * TicksPerSecond); }
    std::int64_t LocalOffsetTicks(std::int64_t) override { return _localOffset; }

    void Advance(double seconds) { _seconds.fetch_add(seconds); }
    void SetUtcTicks(std::int64_t ticks) {
        _utc = ticks - static_cast<std::int64_t>(_seconds * TicksPerSecond);
    }
    void SetLocalOffsetTicks(std::int64_t ticks) { _localOffset = ticks; }
    void SetAdvancePerRead(double seconds) { _advancePerRead = seconds; }

  private:
    std::atomic<double> _seconds = 0;
    std::atomic<double> _advancePerRead = 0;
    std::atomic<std::int64_t> _utc;
    std::atomic<std::int64_t> _localOffset = 0;
};

class Clock {
  public:
    // Frame deltas above this are cut, so a stall does not throw the game forward.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

    // Uses source from now on (not owned; nullptr = the system clock) and starts time over.
    static void Install(TimeSource* source);
    static TimeSource& Source();
    // Back to the start: frame 0, time 0, real time measured from now.
    static void Reset();

    // Starts a frame: measures its delta from the source, or uses fixedDelta when it is positive.
    static void BeginFrame(float fixedDelta = 0);

    static float DeltaTime();  // scaled by TimeScale
    static float UnscaledDeltaTime();
    static double Time();  // scaled game time at the start of this frame
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();

    static double RealTimeSinceStartup();
    static std::int64_t UtcNowTicks();
    static std::int64_t LocalNowTicks();
};

// A monotonic stopwatch over the clock's source.
class Stopwatch {
  public:
    void Start();
    void Stop();
    void Restart();  // zero and run
    void Reset();    // zero and stopped
    bool IsRunning() const { return _running; }
    double ElapsedSeconds() const;

  private:
    double _started = 0;
    double _accumulated = 0;
    bool _running = false;
};

}  // namespace Engine
