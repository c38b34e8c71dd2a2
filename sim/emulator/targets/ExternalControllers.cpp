// The device identification page (INQUIRY, VPD 83h) of the external array
// controllers behind a controller, by their LUN: a vendor-specific
// descriptor with the management address, then the NAA descriptors of the
// scenario. Everything else goes on to the handler before.

#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint8_t kArrayControllerType = 0x0C;
const std::size_t kVendorDesignatorBytes = 24;
const std::size_t kAddressAt = 16;

std::vector<std::uint8_t> IdentificationPage(const ExternalController& x) {
    std::vector<std::uint8_t> page = {kArrayControllerType, 0x83, 0, 0};
    if (x.managementAddress) {
        std::vector<std::uint8_t> designator(kVendorDesignatorBytes, 0);
        const std::vector<std::uint8_t> address = HexToBytes(*x.managementAddress);
        for (std::size_t i = 0; i < address.size() && kAddressAt + i < designator.size(); ++i)
            designator[kAddressAt + i] = address[i];
        AddDescriptor(page, 0x02, 0x00, designator);
    }
    for (const std::string& naa : x.naa) AddDescriptor(page, 0x01, 0x03, HexToBytes(naa));
    PutField(page, 2, page.size() - 4, 2);
    return page;
}

const ExternalController* Addressed(const Request& r) {
    for (const ExternalController& x : r.controller.externalControllers)
        if (r.command.lun == ExternalControllerLun(x)) return &x;
    return nullptr;
}

} // namespace

void InstallExternalControllers(Host& host) {
    Handler before = host.Controllers().ScsiHandler(0x12);
    host.Controllers().RegisterScsi(0x12, [before](Request& r, Answer& a) {
        const ExternalController* x = Addressed(r);
        const bool page83 = (CdbField(r.command, 1, 1) & 1) != 0 && CdbField(r.command, 2, 1) == 0x83;
        if (x == nullptr || !page83) {
            if (before) before(r, a);
            else InvalidCommand(a);
            return;
        }
        if (x->inquiryFails) {
            InvalidField(a);
            return;
        }
        Reply(r, a, IdentificationPage(*x), static_cast<std::uint32_t>(CdbField(r.command, 3, 2)));
    });
}

} // namespace Sim
