// Identify controller (BMIC 11h) and identify physical drive (BMIC 15h),
// answered from the scenario in the payload registry's layouts.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/Host.h"
#include "sim/emulator/ReportLuns.h"

namespace Sim {

namespace {

std::string Fit(const std::string& text, std::size_t size) {
    return text.size() > size ? text.substr(0, size) : text;
}

// Copies what fits of the structure into the caller's buffer.
void Reply(Request& request, Answer& answer, const std::vector<std::uint8_t>& payload) {
    const Command& c = request.command;
    std::uint32_t n = std::min<std::uint32_t>(c.dataLength, static_cast<std::uint32_t>(payload.size()));
    if (c.data != nullptr && n != 0) std::memcpy(c.data, payload.data(), n);
    Good(answer, n);
}

void IdentifyController(Request& r, Answer& a) {
    typedef Payload::Layout::_IDENTIFY_CONTROLLER L;
    std::vector<std::uint8_t> payload(L::structureSize, 0);
    Payload::Typed<L> id(payload.data(), payload.size());
    std::size_t logical = 0;
    for (const Array& array : r.controller.arrays) logical += array.logicalDrives.size();
    id.set(L::bConfiguredLogicalDrives, std::min<std::size_t>(logical, 255));
    std::string firmware = Fit(r.controller.firmware, L::sRAMFirmwareRev.size);
    id.setText(L::sRAMFirmwareRev, firmware, ' ');
    id.setText(L::sROMFirmwareRev, firmware, ' ');
    Reply(r, a, payload);
}

void IdentifyPhysicalDrive(Request& r, Answer& a) {
    typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;
    // Drive number: low byte in the address's top byte, high byte in the unit's high byte.
    std::uint16_t number = static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00));
    const Controller& c = r.controller;
    for (std::size_t i = 0; i < c.drives.size(); ++i) {
        if (DriveIndex(c, i) != number) continue;
        const PhysicalDrive& d = c.drives[i];
        std::vector<std::uint8_t> payload(L::structureSize, 0);
        Payload::Typed<L> id(payload.data(), payload.size());
        id.set(L::wLogicalBlockSize, d.blockSize);
        id.set(L::dwTotalBlocks, d.blocks > 0xFFFFFFFFull ? 0xFFFFFFFFull : d.blocks);
        id.set(L::qwBIGTotalBlockCount, d.blocks);
        id.setText(L::sDriveModel, Fit(d.model, L::sDriveModel.size), ' ');
        id.setText(L::sDriveSerialNumber, Fit(d.serial, L::sDriveSerialNumber.size), ' ');
        id.setText(L::sDriveFirmwareRevision, Fit(d.firmware, L::sDriveFirmwareRevision.size), ' ');
        // The reserved information sector: options "risStart", "risBlocks" and "zjm".
        if (d.options.is_object()) {
            id.set(L::qwRISStartingLBA, d.options.value("risStart", 0ull));
            id.set(L::dwRISSize, d.options.value("risBlocks", 0ull));
            id.set(L::bZJMSupport, d.options.value("zjm", 0ull));
        }
        Reply(r, a, payload);
        return;
    }
    CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);   // logical unit not supported
}

} // namespace

void InstallControllerIdentify(Host& host) {
    host.Controllers().RegisterBmic(false, 0x11, IdentifyController);
    host.Controllers().RegisterBmic(false, 0x15, IdentifyPhysicalDrive);
}

} // namespace Sim
