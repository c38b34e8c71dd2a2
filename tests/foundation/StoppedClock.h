#ifndef VEK_TESTS_FOUNDATION_STOPPEDCLOCK_H
#define VEK_TESTS_FOUNDATION_STOPPEDCLOCK_H

#include <cstdint>
#include <ctime>

#include "foundation/host/Clock.h"

// A clock stopped at one moment: sleeps return at once, and the moment's
// local time is the breakdown given (none while broken is set).
class StoppedClock : public Common::Host::Clock {
public:
    StoppedClock(std::time_t now, int year, int month, int day, int hour, int minute, int second)
        : m_now(now), m_local() {
        m_local.tm_year = year - 1900;
        m_local.tm_mon = month - 1;
        m_local.tm_mday = day;
        m_local.tm_hour = hour;
        m_local.tm_min = minute;
        m_local.tm_sec = second;
    }

    bool broken = false;

    void SleepMilliseconds(std::uint32_t) override {}
    std::uint64_t MonotonicMilliseconds() override { return 0; }
    std::time_t Now() override { return m_now; }
    bool LocalTime(std::time_t t, std::tm& out) override {
        if (broken || t != m_now)
            return false;
        out = m_local;
        return true;
    }
    std::clock_t ProcessorTime() override { return 0; }

private:
    std::time_t m_now;
    std::tm m_local;
};

#endif
