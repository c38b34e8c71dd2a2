#include "sim/emulator/PeripheryIdentify.h"

#include <algorithm>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/DevicePaths.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;

const std::uint8_t kNoBox = 255;

void IdentifyEnclosureProcessor(Request& r, Answer& a, std::size_t position) {
    const Enclosure& e = r.controller.enclosures[position];
    if (e.identifyFails) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        return;
    }
    std::vector<std::uint8_t> payload(L::structureSize, 0);
    Payload::Typed<L> id(payload.data(), payload.size());
    // Vendor in the first 8 characters of the model field, product in the next 16.
    id.setText(L::sDriveModel, Padded(e.vendor, 8) + Padded(e.model, 16), ' ');
    id.setText(L::sDriveFirmwareRevision, e.firmware.substr(0, L::sDriveFirmwareRevision.size));
    id.setText(L::sPhysicalPort, e.port.substr(0, L::sPhysicalPort.size));
    id.set(L::bPhysicalBox, static_cast<std::uint64_t>(e.box));
    id.set(L::bBoxIndex, e.boxless ? kNoBox : position);
    const std::vector<std::uint8_t> wwid = HexToBytes(e.sasAddress.value_or(""));
    id.setBytes(L::bWWID, wwid.data(), std::min<std::size_t>(wwid.size(), L::bWWID.size));
    id.set(L::bDeviceType, 6);
    PutPaths(id, e.paths, e.activePath, e.port);
    for (std::size_t i = 0; i < e.paths.size() && i < 8; ++i)
        id.setAt(L::bMultiPathBox, static_cast<unsigned int>(i), static_cast<std::uint64_t>(e.paths[i].box));
    AnswerStructure(r, a, payload);
}

} // namespace

bool IdentifyPeriphery(Request& r, Answer& a, std::uint16_t number) {
    const int enclosure = r.controller.EnclosureAt(number);
    if (enclosure >= 0) {
        IdentifyEnclosureProcessor(r, a, static_cast<std::size_t>(enclosure));
        return true;
    }
    return false;
}

} // namespace Sim
