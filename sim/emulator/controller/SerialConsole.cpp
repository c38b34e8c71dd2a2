// The controller's serial console: each event notification (D0h) answers
// the next pending console line as a Serial Output event (class 11), then
// the idle answer (class 0, subclass 0, detail 0). Cancel event notify (D1h)
// completes at once. A console command (6Ah) is echoed as a console line.

#include <string>

#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"

namespace Sim {

namespace {

typedef Payload::Layout::_NOTIFY_ON_EVENT Event;

const std::uint8_t kNotifyOnEvent = 0xD0;
const std::uint8_t kCancelEventNotify = 0xD1;
const std::uint8_t kCliPassThrough = 0x6A;
const std::uint16_t kSerialOutput = 11;

// The next pending line; false when the console is idle.
bool nextLine(Request& r, std::string& line) {
    Controller& c = r.controller;
    const std::vector<std::string>& lines = c.consoleLines;
    if (c.consoleRead < lines.size()) {
        line = lines[c.consoleRead++];
        return true;
    }
    if (!c.consoleEchoes.empty()) {
        line = c.consoleEchoes.front();
        c.consoleEchoes.erase(c.consoleEchoes.begin());
        return true;
    }
    if (r.controller.consoleNeverIdle) {
        line = lines.empty() ? std::string() : lines.back();
        return true;
    }
    return false;
}

void NotifyOnEvent(Request& r, Answer& a) {
    std::vector<std::uint8_t> payload(Event::structureSize, 0);
    Payload::Typed<Event> event(payload.data(), payload.size());
    std::string line;
    if (nextLine(r, line)) {
        event.set(Event::wEventClassCode, kSerialOutput);
        event.setText(Event::sMessage, line.substr(0, 80));
    }
    AnswerStructure(r, a, payload);
}

void CliPassThrough(Request& r, Answer& a) {
    const Command& c = r.command;
    if (c.data == nullptr || c.dataLength == 0) {
        InvalidField(a);
        return;
    }
    std::string text(reinterpret_cast<const char*>(c.data), c.dataLength);
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    r.controller.consoleEchoes.push_back(text);
    Good(a, c.dataLength);
}

} // namespace

void InstallSerialConsole(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterBmic(false, kNotifyOnEvent, NotifyOnEvent);
    e.RegisterBmic(false, kCancelEventNotify, [](Request&, Answer& a) { Good(a, 0); });
    e.RegisterBmic(true, kCancelEventNotify, [](Request&, Answer& a) { Good(a, 0); });
    e.RegisterBmic(true, kCliPassThrough, CliPassThrough);
}

} // namespace Sim
