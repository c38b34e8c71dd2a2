#ifndef VEK_REPORTS_LIBRARY_CONSOLEMONITOR_H
#define VEK_REPORTS_LIBRARY_CONSOLEMONITOR_H

// Captures a controller's serial console output on a thread of its own by
// polling it with Notify on Event, and sends console commands through the
// CLI pass-through. Every wait is bounded: a capture (stop when idle) ends
// after 60 s on the host clock, 4 MiB of text or 100,000 polls; an
// interrupt waits at most 10 s and then leaves a stuck thread with the
// state it shares.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "core/Device.h"

namespace VEKSDL_PRIVATE {

class ConsoleMonitor {
public:
    typedef void (*OutputCallback)(void* context, const char* text, std::uint32_t length);

    inline static constexpr std::uint64_t CAPTURE_SECONDS = 60;
    inline static constexpr std::uint64_t CAPTURE_BYTES = 4u << 20;
    inline static constexpr std::uint64_t CAPTURE_POLLS = 100000;
    inline static constexpr unsigned INTERRUPT_WAIT_MS = 10000;

    ConsoleMonitor(Common::shared_ptr<Core::Device> device, bool stopWhenIdle, OutputCallback callback,
                   void* context);
    ~ConsoleMonitor();
    ConsoleMonitor(const ConsoleMonitor&) = delete;
    ConsoleMonitor& operator=(const ConsoleMonitor&) = delete;

    void SendOutput(const std::string& text);
    void StartMonitor();
    void InterruptMonitor();
    void WaitForMonitor();
    // Joins a thread that ends by itself (stopWhenIdle).
    void WaitForCapture();
    bool SendCommand(const std::string& text, bool waitForOutput);

    bool threadActive() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace VEKSDL_PRIVATE

#endif
