// The controller's own vital product data pages 80h and 83h, when the
// scenario gives them as whole pages; every other INQUIRY passes on.

#include <optional>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::optional<std::string>* GivenPage(const Controller& c, std::uint64_t page) {
    if (page == 0x80) return &c.vpd80;
    if (page == 0x83) return &c.vpd83;
    return nullptr;
}

} // namespace

void InstallControllerVpd(Host& host) {
    Emulator& e = host.Controllers();
    Handler inquiry = e.ScsiHandler(0x12);
    e.RegisterScsi(0x12, [inquiry](Request& r, Answer& a) {
        const std::optional<std::string>* given = GivenPage(r.controller, CdbField(r.command, 2, 1));
        const bool evpd = (CdbField(r.command, 1, 1) & 0x01) != 0;
        if (evpd && given != nullptr && *given && FindTarget(r).kind == Target::ControllerItself) {
            Reply(r, a, HexToBytes(**given), static_cast<std::uint32_t>(CdbField(r.command, 3, 2)));
            return;
        }
        if (inquiry) inquiry(r, a);
        else InvalidCommand(a);
    });
}

} // namespace Sim
