#include "reports/library/ConsoleMonitor.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "command/BMICDevice.h"
#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/payload/Typed.h"

namespace VEKSDL_PRIVATE {

namespace {

typedef Payload::Layout::_NOTIFY_ON_EVENT Event;

const std::uint32_t kNotifyAddress = 0x00018001;
const std::uint16_t kSerialOutput = 11;
const std::size_t kLongestCommand = 253;

void pause(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

} // namespace

struct ConsoleMonitor::State {
    Common::shared_ptr<Core::Device> device;
    OutputCallback callback;
    void* context;
    bool stopWhenIdle;
    std::atomic<bool> threadActive{false};
    std::atomic<bool> outputSeen{false};
    std::atomic<bool> awaitingResponse{false};
    std::atomic<bool> keepRunning{true};

    BMICDevice* controller() const { return dynamic_cast<BMICDevice*>(device.get()); }
    void output(const std::string& text) {
        if (callback)
            callback(context, text.data(), static_cast<std::uint32_t>(text.size()));
    }
    void run();
};

void ConsoleMonitor::State::run() {
    BMICDevice* bmic = controller();
    if (!bmic)
        return;
    threadActive = true;
    keepRunning = true;
    std::uint64_t bytes = 0;
    SenseControllerCommand<NotifyOnEventTrait> notify;
    notify.SetAddress(kNotifyAddress);
    notify.NoCache(true);
    std::memset(notify.payload().bytes(), 0, notify.payload().getSize());
    // A capture (stopWhenIdle) holds at most its bytes; a monitor hands its
    // text on and runs until stopped.
    while (keepRunning) {
        if (stopWhenIdle && bytes > CAPTURE_BYTES)
            break;
        if (!notify(*bmic)) {
            if (stopWhenIdle)
                break;
            continue;
        }
        const Payload::Typed<Event> event(static_cast<const void*>(notify.payload().bytes()),
                                          notify.payload().getSize());
        const std::uint64_t eventClass = event.value(Event::wEventClassCode);
        if (eventClass == kSerialOutput) {
            std::string text = event.text(Event::sMessage);
            bytes += text.size();
            output(text);
            outputSeen = true;
            continue;
        }
        if (eventClass != 0)
            continue;
        if (awaitingResponse && outputSeen)
            awaitingResponse = false;
        if (event.value(Event::wEventSubClassCode) != 0 || event.value(Event::wEventDetailCode) > 2)
            continue;
        if (stopWhenIdle)
            break;
        pause(500);
    }
    keepRunning = false;
    threadActive = false;
}

ConsoleMonitor::ConsoleMonitor(Common::shared_ptr<Core::Device> device, bool stopWhenIdle, OutputCallback callback,
                               void* context)
    : m_state(new State) {
    m_state->device = device;
    m_state->callback = callback;
    m_state->context = context;
    m_state->stopWhenIdle = stopWhenIdle;
}

ConsoleMonitor::~ConsoleMonitor() { WaitForMonitor(); }

void ConsoleMonitor::SendOutput(const std::string& text) { m_state->output(text); }

bool ConsoleMonitor::threadActive() const { return m_state->threadActive; }

void ConsoleMonitor::StartMonitor() {
    if (m_thread.joinable())
        return;
    std::shared_ptr<State> state = m_state;
    try {
        m_thread = std::thread([state]() { state->run(); });
    } catch (...) {
    }
}

void ConsoleMonitor::InterruptMonitor() {
    if (!m_state->threadActive)
        return;
    m_state->keepRunning = false;
    if (BMICDevice* bmic = m_state->controller()) {
        NoTransferControllerCommand<CancelEventNotifyTrait> cancel;
        cancel(*bmic);
    }
    while (m_state->threadActive)
        pause(10);
}

void ConsoleMonitor::WaitForMonitor() {
    if (!m_thread.joinable())
        return;
    InterruptMonitor();
    try {
        m_thread.join();
    } catch (...) {
        m_thread.detach();
    }
}

void ConsoleMonitor::WaitForCapture() {
    if (m_thread.joinable())
        m_thread.join();
}

bool ConsoleMonitor::SendCommand(const std::string& text, bool waitForOutput) {
    State& s = *m_state;
    if (!s.keepRunning)
        return false;
    if (text.size() > kLongestCommand) {
        s.output("Command is too long. A maximum command length of 253 characters is supported.\n");
        return false;
    }
    BMICDevice* bmic = s.controller();
    if (!bmic)
        return false;
    SetControllerCommand<CLIPassThroughTrait> command;
    unsigned char* buffer = command.payload().bytes();
    std::memset(buffer, 0, command.payload().getSize());
    std::snprintf(reinterpret_cast<char*>(buffer), 256, "%s\r\n", text.c_str());
    const std::uint16_t length = static_cast<std::uint16_t>(text.size() + 3);
    // The frame carries the length least significant byte first.
    command.SetTransferCount(static_cast<std::uint16_t>((length >> 8) | (length << 8)));
    if (!command(*bmic)) {
        const std::string kLines[] = {
            "Error Sending BMIC command.Command Status: 0x" + hex(command.wCommandStatus(), 4) + "\n",
            "      Low-level Status: 0x" + hex(static_cast<unsigned>(command.i32LowLevelStatus()), 8) + "\n",
            "      SCSI Status: 0x" + hex(command.bScsiStatus(), 2) + "\n",
            "      Sense Key: 0x" + hex(command.bSenseKey(), 2) + "\n",
            "      ASC: 0x" + hex(command.bASC(), 2) + "\n",
            "      ASCQ: 0x" + hex(command.bASCQ(), 2) + "\n",
        };
        for (const std::string& line : kLines)
            s.output(line);
        return false;
    }
    if (!waitForOutput)
        return true;
    s.outputSeen = false;
    s.awaitingResponse = true;
    int pauses = 0;
    while (s.awaitingResponse && pauses < 500) {
        pause(10);
        ++pauses;
    }
    pause(10);
    if (pauses == 500)
        s.output("Command timeout\n");
    return true;
}

} // namespace VEKSDL_PRIVATE
