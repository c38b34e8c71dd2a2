// Drives behind a port that runs in HBA or mixed mode: identify physical
// drive (15h) reports the port's current connector mode, so that the host
// sees them as the controller exposes them once the port's mode is in force.

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"

namespace Sim {

namespace {

typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;

// RAID mode, the connector mode the drive's own options describe.
const std::uint8_t kRaidMode = 0;

const ControllerPort* PortNamed(const Controller& c, const std::string& name) {
    for (const ControllerPort& p : c.ports)
        if (p.name == name)
            return &p;
    return nullptr;
}

void Identify(const Handler& previous, Request& r, Answer& a) {
    previous(r, a);
    const Command& c = r.command;
    if (a.scsiStatus != kStatusGood || c.data == nullptr || c.dataLength < L::bConnectorMode.offset + 1)
        return;
    const std::uint16_t number = static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00));
    const int position = r.controller.DriveAt(number);
    if (position < 0)
        return;
    const ControllerPort* port = PortNamed(r.controller, r.controller.drives[static_cast<std::size_t>(position)].port);
    if (port == nullptr || port->mode == kRaidMode)
        return;
    Payload::Typed<L> id(c.data, c.dataLength);
    id.set(L::bConnectorMode, port->mode);
}

} // namespace

void InstallHbaPortDrives(Host& host) {
    Emulator& e = host.Controllers();
    const Handler previous = e.BmicHandler(false, 0x15);
    e.RegisterBmic(false, 0x15, [previous](Request& r, Answer& a) { Identify(previous, r, a); });
}

} // namespace Sim
