#pragma once

#include "system/clock.h"

#include <vector>

namespace bexlan {

// Never sleeps: each wait is recorded and moves the time of day forward by that much. The
// time of day starts at a fixed moment, so names stamped with it are known in advance.
class RecordingClock : public Clock {
public:
    // 2024-05-01 09:30:00 UTC.
    static constexpr WallTime kStart{std::chrono::seconds(1714555800)};

    void sleepFor(Duration wait) override
    {
        m_waits.push_back(wait);
        if (wait > Duration::zero())
            m_wallTime += wait;
    }
    WallTime wallTime() const override { return m_wallTime; }

    const std::vector<Duration>& waits() const { return m_waits; }

private:
    WallTime m_wallTime = kStart;
    std::vector<Duration> m_waits;
};

} // namespace bexlan
