#ifndef VEK_REPORTS_LIBRARY_CONSOLEMONITOR_H
#define VEK_REPORTS_LIBRARY_CONSOLEMONITOR_H

// Captures a controller's serial console output on a thread of its own by
// polling it with Notify on Event, and sends console commands through the
// CLI pass-through. A capture (stop when idle) also ends once it has taken
// more than 4 MiB of text, so a console that is never idle cannot grow the
// capture without end.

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

    inline static constexpr std::uint64_t CAPTURE_BYTES = 4u << 20;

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
