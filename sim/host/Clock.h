#ifndef VEK_SIM_HOST_CLOCK_H
#define VEK_SIM_HOST_CLOCK_H

// Simulated time: sleeps return at once, are recorded and move the clock on.
// Local time is UTC, so texts made from it are the same on every machine.

#include <cstdint>
#include <ctime>
#include <mutex>
#include <vector>

#include "foundation/host/Clock.h"

namespace Sim {

class Clock : public Common::Host::Clock {
public:
    explicit Clock(std::int64_t start = 1767225600);

    void SleepMilliseconds(std::uint32_t ms) override;
    std::uint64_t MonotonicMilliseconds() override;
    std::time_t Now() override;
    bool LocalTime(std::time_t t, std::tm& out) override;
    std::clock_t ProcessorTime() override;

    // Moves time on without a sleep.
    void Advance(std::uint64_t ms);
    void SetStart(std::int64_t start);
    std::vector<std::uint32_t> Sleeps() const;
    std::uint64_t SleptMilliseconds() const;
    void ClearSleeps();

private:
    mutable std::mutex mutex_;
    std::int64_t start_;
    std::uint64_t elapsedMs_ = 0;
    std::vector<std::uint32_t> sleeps_;
};

} // namespace Sim

#endif
