#ifndef VEK_TESTS_FOUNDATION_SYNCTESTUTIL_H
#define VEK_TESTS_FOUNDATION_SYNCTESTUTIL_H

#include <atomic>
#include <chrono>
#include <thread>

namespace synctest {

// Polls a flag on the real clock; true once it is set within ms.
inline bool WaitForFlag(const std::atomic<bool>& flag, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// How long a negative check waits to see that a thread stays blocked.
const int kStaysBlockedMs = 60;
// How long a positive check may take at most.
const int kGetsThroughMs = 10000;

} // namespace synctest

#endif
