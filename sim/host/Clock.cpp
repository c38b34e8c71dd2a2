/*
 * Derives wall, monotonic and processor time from one millisecond counter, which sleeps and
 * Advance move forward; a mutex guards it, the start time and the sleep record.
 */
#include "sim/host/Clock.h"

namespace Sim {

Clock::Clock(std::int64_t start) : start_(start) {}

void Clock::SleepMilliseconds(std::uint32_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    sleeps_.push_back(ms);
    elapsedMs_ += ms;
}

std::uint64_t Clock::MonotonicMilliseconds() {
    std::lock_guard<std::mutex> lock(mutex_);
    return elapsedMs_;
}

std::time_t Clock::Now() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Whole seconds only: 1999 ms elapsed gives start_ + 1.
    return static_cast<std::time_t>(start_ + static_cast<std::int64_t>(elapsedMs_ / 1000));
}

bool Clock::LocalTime(std::time_t t, std::tm& out) {
    return gmtime_r(&t, &out) != nullptr;
}

std::clock_t Clock::ProcessorTime() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Simulated sleeps count as processor time too; with POSIX's 1000000 ticks per second, 5 ms
    // gives 5000.
    return static_cast<std::clock_t>(elapsedMs_ * (CLOCKS_PER_SEC / 1000));
}

void Clock::Advance(std::uint64_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    elapsedMs_ += ms;
}

void Clock::SetStart(std::int64_t start) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Elapsed time stays, so Now() gives the new start plus what has already passed.
    start_ = start;
}

std::vector<std::uint32_t> Clock::Sleeps() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sleeps_;
}

std::uint64_t Clock::SleptMilliseconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Summed in 64 bits, as 32-bit sleeps could overflow together; time from Advance is not
    // included.
    std::uint64_t total = 0;
    for (std::uint32_t s : sleeps_) total += s;
    return total;
}

void Clock::ClearSleeps() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Forgets the record only; the clock does not go back.
    sleeps_.clear();
}

} // namespace Sim
