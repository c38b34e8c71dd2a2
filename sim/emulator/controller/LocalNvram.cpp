// The controller's local NVRAM record (BMIC 43h): the scenario's bytes,
// a fixed pattern over the rest, as long as the controller's record is.

#include <algorithm>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

void LocalNvram(Request& r, Answer& a) {
    const Controller& c = r.controller;
    std::vector<std::uint8_t> record(c.localNvramSize);
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const std::vector<std::uint8_t> given = HexToBytes(c.localNvram);
    std::copy(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(std::min(given.size(), record.size())),
              record.begin());
    ReplyStructure(r, a, record);
}

} // namespace

void InstallLocalNvram(Host& host) {
    host.Controllers().RegisterBmic(false, 0x43, LocalNvram);
}

} // namespace Sim
