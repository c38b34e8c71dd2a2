// The scenario's words over the drive erase progress answer (E5h): the
// layout fields and logical drive states a test sets, patched into the
// transfer after the erase handlers answered it, where they fit.

#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"

namespace Sim {

namespace {

void PatchEraseState(const Handler& previous, Request& r, Answer& a) {
    previous(r, a);
    const Command& c = r.command;
    if (r.controller.eraseWords.empty() || a.scsiStatus != kStatusGood || c.data == nullptr) return;
    std::vector<std::uint8_t> transfer(c.data, c.data + a.transferred);
    PatchWords(transfer, r.controller.eraseWords);
    std::copy(transfer.begin(), transfer.end(), c.data);
}

} // namespace

void InstallEraseStateWords(Host& host) {
    Emulator& e = host.Controllers();
    const Handler previous = e.BmicHandler(false, 0xE5);
    e.RegisterBmic(false, 0xE5, [previous](Request& r, Answer& a) { PatchEraseState(previous, r, a); });
}

} // namespace Sim
