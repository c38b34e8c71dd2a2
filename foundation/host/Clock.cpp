#include "foundation/host/Clock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace Common {
namespace Host {
namespace {

class RealClock : public Clock {
public:
    void SleepMilliseconds(std::uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    std::uint64_t MonotonicMilliseconds() override {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    std::time_t Now() override { return std::time(nullptr); }
    bool LocalTime(std::time_t t, std::tm& out) override { return localtime_r(&t, &out) != nullptr; }
    std::clock_t ProcessorTime() override { return std::clock(); }
};

std::atomic<Clock*> g_installed{nullptr};

} // namespace

Clock& SystemClock() {
    static RealClock real;
    return real;
}

Clock& clock() {
    Clock* c = g_installed.load();
    return c ? *c : SystemClock();
}

Clock* InstallClock(Clock* c) {
    return g_installed.exchange(c);
}

} // namespace Host
} // namespace Common
