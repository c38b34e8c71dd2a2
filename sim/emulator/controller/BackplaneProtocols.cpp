// The backplane discovery protocol sense (BMIC 83h): sub-command 0 the
// connectors' state now, 1 the state set for the next reboot, 3 the
// defaults. Each answer is the scenario's connector entries (6 bytes each,
// at most 16); a sub-command without entries is refused.

#include <algorithm>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_BP_DISCOVERY_PROTOCOL_DATA D;
typedef Payload::Layout::_CONNECTOR_STRUCTURE C;

void SenseProtocols(Request& r, Answer& a) {
    const BackplaneProtocols& bp = r.controller.backplaneProtocols;
    const std::string* entries = nullptr;
    switch (r.frame.address) {
    case 0: entries = &bp.current; break;
    case 1: entries = &bp.nextReboot; break;
    case 3: entries = &bp.defaults; break;
    default: break;
    }
    if (entries == nullptr || entries->empty()) {
        InvalidCommand(a);
        return;
    }
    const std::vector<std::uint8_t> bytes = HexToBytes(*entries);
    std::vector<std::uint8_t> payload(D::structureSize, 0);
    Payload::Typed<D> p(payload.data(), payload.size());
    const std::size_t count = std::min<std::size_t>(bytes.size() / C::structureSize, 16);
    p.set(D::bConnectorCount, count);
    p.set(D::bConnectorStructSize, C::structureSize);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count * C::structureSize),
              payload.begin() + static_cast<std::ptrdiff_t>(D::sConnectorStructure.offset));
    ReplyStructure(r, a, payload);
}

} // namespace

void InstallBackplaneProtocols(Host& host) { host.Controllers().RegisterBmic(false, 0x83, SenseProtocols); }

} // namespace Sim
