#pragma once

#include <chrono>

namespace bexlan {

// Waits of the transfers and the time of day go through a clock, so tests check the waits
// without sleeping and the names stamped with the time.
class Clock {
public:
    using Duration = std::chrono::milliseconds;
    using WallTime = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    virtual void sleepFor(Duration wait) = 0;
    // The time of day, for what is named or stamped with it (backups).
    virtual WallTime wallTime() const = 0;
};

class SystemClock : public Clock {
public:
    void sleepFor(Duration wait) override;
    WallTime wallTime() const override;
};

// The clock of the virtual mouse, which answers at once: the pauses a real mouse's firmware
// needs are skipped, and the time of day is the system's.
class InstantClock : public Clock {
public:
    void sleepFor(Duration) override {}
    WallTime wallTime() const override;
};

} // namespace bexlan
