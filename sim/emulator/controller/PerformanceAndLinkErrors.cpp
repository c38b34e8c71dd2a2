// Performance monitoring started (A7h) and stopped (A9h), kept in the state
// file: a start while it runs and a stop while it does not are refused with
// ILLEGAL REQUEST, ASC 20h. CSMI get link errors (68h, control code 16h):
// the phy's counters from the scenario, zeros for a phy it does not list,
// with the phy's CSMI return code; other wrapped CSMI requests pass on.

#include <cstring>

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint8_t kInvalidCommandOperationCode = 0x20;
const std::uint32_t kGetLinkErrors = 0x16;
const std::uint32_t kCsmiBufferBytes = 48;

void SetMonitoring(Request& r, Answer& a, bool start) {
    if (r.controller.performanceMonitoring == start) {
        CheckCondition(a, kSenseIllegalRequest, kInvalidCommandOperationCode, 0);
        return;
    }
    if (ChangeController(r, a, Touched::Contents, [start](Controller& c) {
            c.performanceMonitoring = start;
            return true;
        }))
        Good(a, 0);
}

void PutDword(std::uint8_t* at, std::uint32_t value) {
    for (unsigned i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void LinkErrorsOfPhy(const Handler& previous, Request& r, Answer& a) {
    const Command& c = r.command;
    if (r.frame.address != kGetLinkErrors) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    if (c.data == nullptr || c.dataLength < kCsmiBufferBytes) {
        InvalidField(a);
        return;
    }
    std::uint8_t* d = c.data;
    const std::uint8_t phy = d[28];
    LinkErrors counters;
    for (const LinkErrors& e : r.controller.linkErrors)
        if (e.phy == phy) counters = e;
    PutDword(d + 20, counters.returnCode);
    PutDword(d + 32, counters.invalidDwords);
    PutDword(d + 36, counters.disparityErrors);
    PutDword(d + 40, counters.lossOfSync);
    PutDword(d + 44, counters.resetProblems);
    Good(a, kCsmiBufferBytes);
}

} // namespace

void InstallPerformanceAndLinkErrors(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterBmic(true, 0xA7, [](Request& r, Answer& a) { SetMonitoring(r, a, true); });
    e.RegisterBmic(true, 0xA9, [](Request& r, Answer& a) { SetMonitoring(r, a, false); });
    const Handler wrapped = e.BmicHandler(true, 0x68);
    e.RegisterBmic(true, 0x68, [wrapped](Request& r, Answer& a) { LinkErrorsOfPhy(wrapped, r, a); });
}

} // namespace Sim
