// Perform Device Management (9Ah): the re-query detail names one device
// index the controller can address, or FFFFFFFFh for all of them; the
// controller records each re-query it takes.

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_PERFORM_DEVICE_MANAGEMENT_BUFFER DM;

const std::uint32_t kRequery = 1;
const std::uint32_t kAllDevices = 0xFFFFFFFFu;

void Perform(Request& r, Answer& a) {
    const Command& c = r.command;
    if (c.data == nullptr || c.dataLength < DM::structureSize) {
        InvalidField(a);
        return;
    }
    const Payload::Typed<DM> p(static_cast<const void*>(c.data), c.dataLength);
    const std::uint32_t detail = static_cast<std::uint32_t>(p.value(DM::dwDetail));
    const std::uint32_t device = static_cast<std::uint32_t>(p.value(DM::dwDeviceSpecifier));
    if (detail != kRequery || (device != kAllDevices && device >= MaximumPhysicalUnits(r.controller))) {
        InvalidField(a);
        return;
    }
    if (ChangeController(r, a, Touched::Contents, [&](Controller& controller) {
            controller.requeried.push_back(device);
            return true;
        }))
        Good(a, c.dataLength);
}

} // namespace

void InstallDeviceManagement(Host& host) { host.Controllers().RegisterBmic(true, 0x9A, Perform); }

} // namespace Sim
