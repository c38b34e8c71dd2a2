#ifndef VEK_FOUNDATION_HOST_CLOCK_H
#define VEK_FOUNDATION_HOST_CLOCK_H

#include <cstdint>
#include <ctime>

namespace Common {
namespace Host {

// Time as the process sees it. Every sleep and clock read of the system goes
// through the installed clock, so a simulated host can make sleeps instant.
class Clock {
public:
    virtual ~Clock() = default;
    virtual void SleepMilliseconds(std::uint32_t ms) = 0;
    // Milliseconds of a monotonic clock.
    virtual std::uint64_t MonotonicMilliseconds() = 0;
    // Seconds since the epoch.
    virtual std::time_t Now() = 0;
    // Broken-down local time of t; false when it cannot be converted.
    virtual bool LocalTime(std::time_t t, std::tm& out) = 0;
    // Processor time used by the process, in clock() ticks.
    virtual std::clock_t ProcessorTime() = 0;
};

// The real clock of the machine.
Clock& SystemClock();

// The clock in force; the system clock unless one was installed.
Clock& clock();

// Installs a clock (null restores the system clock). Returns the previous one.
Clock* InstallClock(Clock* clock);

} // namespace Host
} // namespace Common

#endif
