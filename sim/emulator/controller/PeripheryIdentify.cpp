/*
 * Builds the identify answer for a device number that belongs to an enclosure, an expander or an
 * external controller in the controller's scenario. The lookup tries these three groups in that
 * order and passes the first match to the builder for its kind. Each builder fills a zeroed drive
 * status structure through a typed view and hands the bytes to AnswerStructure, so a field it does
 * not set stays zero. A device marked as failing its identify gets a hardware error check
 * condition instead.
 */
#include "sim/emulator/controller/PeripheryIdentify.h"

#include <algorithm>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/DevicePaths.h"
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
    // The box index is the enclosure's place in the controller's list, so reordering that list
    // changes what is reported; a boxless enclosure reports 255 instead.
    id.set(L::bBoxIndex, e.boxless ? kNoBox : position);
    const std::vector<std::uint8_t> wwid = HexToBytes(e.sasAddress.value_or(""));
    // The smaller of the two sizes keeps the copy inside both the converted address and the field.
    id.setBytes(L::bWWID, wwid.data(), std::min<std::size_t>(wwid.size(), L::bWWID.size));
    id.set(L::bDeviceType, 6);
    PutPaths(id, e.paths, e.activePath, e.port);
    // Entry i belongs to path i, and the structure takes eight at most: three paths fill entries 0
    // to 2, ten fill 0 to 7 and the last two are dropped.
    for (std::size_t i = 0; i < e.paths.size() && i < 8; ++i)
        id.setAt(L::bMultiPathBox, static_cast<unsigned int>(i), static_cast<std::uint64_t>(e.paths[i].box));
    AnswerStructure(r, a, payload);
}

// What the expanders and external controllers share of their answer.
template <class Device>
void PutCommon(Payload::Typed<L>& id, const Device& d, std::uint8_t type) {
    // Device needs firmware, port, wwid, paths and activePath members. An enclosure keeps its
    // address in sasAddress instead, so it fills these fields itself.
    id.setText(L::sDriveFirmwareRevision, d.firmware.substr(0, L::sDriveFirmwareRevision.size));
    id.setText(L::sPhysicalPort, d.port.substr(0, L::sPhysicalPort.size));
    const std::vector<std::uint8_t> wwid = HexToBytes(d.wwid.value_or(""));
    id.setBytes(L::bWWID, wwid.data(), std::min<std::size_t>(wwid.size(), L::bWWID.size));
    id.set(L::bDeviceType, type);
    PutPaths(id, d.paths, d.activePath, d.port);
}

void IdentifyExpander(Request& r, Answer& a, const BoxExpander& x) {
    std::vector<std::uint8_t> payload(L::structureSize, 0);
    Payload::Typed<L> id(payload.data(), payload.size());
    // Vendor in the model field, product at the start of the serial number field.
    id.setText(L::sDriveModel, Padded(x.vendor, 8));
    id.setText(L::sDriveSerialNumber, Padded(x.product, 16));
    PutCommon(id, x, 5);
    id.set(L::bPhysicalBox, static_cast<std::uint64_t>(x.box));
    id.set(L::bBoxIndex, x.boxIndex);
    for (std::size_t i = 0; i < x.paths.size() && i < 8; ++i)
        id.setAt(L::bMultiPathBox, static_cast<unsigned int>(i), static_cast<std::uint64_t>(x.paths[i].box));
    AnswerStructure(r, a, payload);
}

void IdentifyExternalController(Request& r, Answer& a, const ExternalController& x) {
    std::vector<std::uint8_t> payload(L::structureSize, 0);
    Payload::Typed<L> id(payload.data(), payload.size());
    id.setText(L::sDriveModel, Padded(x.vendor, 8) + Padded(x.product, 16), ' ');
    // No box field is set for this kind, so its box number, box index and path boxes stay zero.
    PutCommon(id, x, 7);
    AnswerStructure(r, a, payload);
}

} // namespace

// True means the number was matched, even when the answer is a check condition; on false the
// answer has not been touched. If two devices share a number, the first one found hides the other.
bool IdentifyPeriphery(Request& r, Answer& a, std::uint16_t number) {
    const int enclosure = r.controller.EnclosureAt(number);
    if (enclosure >= 0) {
        IdentifyEnclosureProcessor(r, a, static_cast<std::size_t>(enclosure));
        return true;
    }
    for (const BoxExpander& x : r.controller.expanders) {
        if (x.index != number) continue;
        if (x.identifyFails)
            CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        else
            IdentifyExpander(r, a, x);
        return true;
    }
    for (const ExternalController& x : r.controller.externalControllers) {
        if (x.index != number) continue;
        if (x.identifyFails)
            CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        else
            IdentifyExternalController(r, a, x);
        return true;
    }
    return false;
}

} // namespace Sim
