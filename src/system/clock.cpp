/*
 * The real clock blocks the thread only for a positive wait; both clocks take the time of day from
 * the system clock.
 */
#include "system/clock.h"

#include <thread>

namespace bexlan {

void SystemClock::sleepFor(Duration wait)
{
    if (wait > Duration::zero())
        std::this_thread::sleep_for(wait);
}

Clock::WallTime SystemClock::wallTime() const
{
    return std::chrono::system_clock::now();
}

Clock::WallTime InstantClock::wallTime() const
{
    return std::chrono::system_clock::now();
}

} // namespace bexlan
