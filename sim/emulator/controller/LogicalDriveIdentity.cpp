// Identify logical drive (10h) with the volume label and unique identifier;
// the logical drives' erase progress is part of the drive erase answer.

#include <cstdint>
#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/LogicalDriveConfiguration.h"

namespace Sim {

namespace {

typedef Payload::Layout::_IDENTIFY_LOGICAL_DRIVE Identify;


// Two digits make one byte: "0A1B2" gives 0A 1B and the odd last digit is dropped. std::stoul
// throws when a pair holds no hex number.
std::vector<std::uint8_t> HexBytes(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

void IdentifyLogicalDrive(Request& r, Answer& a) {
    std::vector<std::uint8_t> payload(Identify::structureSize, 0);
    LogicalDriveView view;
    // When the view fails, the payload goes out all zero instead of as an error.
    if (ViewLogicalDrive(r.controller, r.frame.unit, view)) {
        Payload::Typed<Identify> id(payload.data(), payload.size());
        id.set(Identify::wBlockSize, 512);
        id.set(Identify::qwBigBlocksInLogicalDrive, view.drive->blocks);
        // Cut to the field's size, so a longer label loses its end.
        id.setText(Identify::sVolumeLabel, view.drive->label.substr(0, Identify::sVolumeLabel.size));
        // Without a unique identifier the field keeps its zeros.
        if (view.drive->uniqueId) {
            const std::vector<std::uint8_t> bytes = HexBytes(*view.drive->uniqueId);
            id.setBytes(Identify::bPage83Identifier, bytes.data(), bytes.size());
        }
    }
    AnswerStructure(r, a, payload);
}

} // namespace

// Must run before InstallLogicalDriveDiagnostics, which captures the 10h handler present at that
// moment and adds the boot flag to its answer. This handler calls no earlier one.
void InstallLogicalDriveIdentity(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterBmic(false, 0x10, IdentifyLogicalDrive);
}

} // namespace Sim
