// Set logical drive configuration (51h) of a unit that holds no logical
// drive: a block that assigns drives creates the logical drive, in the array
// of exactly those drives or in a new array of them. A block the controller
// cannot place is refused with ILLEGAL REQUEST and changes nothing. Label
// logical drive (57h) names a logical drive.

#include <algorithm>
#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/LogicalDriveChange.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Payload::Layout::_LABEL_LOGICAL_DRIVE Label;

// The logical drive placed by the block, first alone in a new array that the
// block then moves into the array of the same drives.
bool Create(Controller& c, int number, const std::vector<std::uint8_t>& block) {
    Array fresh;
    fresh.id = FreeArrayId(c);
    // A caching volume's first block makes its array a caching array.
    fresh.caching = (Payload::Typed<Config>(block.data(), block.size()).value(Config::bVEKScratchPadLogicalDriveProperty) & 0x04) != 0;
    LogicalDrive drive;
    drive.number = number;
    drive.raid = "0";
    fresh.logicalDrives.push_back(drive);
    c.arrays.push_back(fresh);
    c.Reindex();
    return ApplyLogicalDriveBlock(c, number, block);
}

void SetConfiguration(const Handler& previous, Request& r, Answer& a) {
    const int number = static_cast<int>(r.frame.unit) + 1;
    const Command& cmd = r.command;
    if (r.controller.FindLogicalDrive(number) != nullptr || cmd.data == nullptr || cmd.dataLength < kLogicalDriveConfigurationBytes ||
        Payload::Typed<Config>(cmd.data, cmd.dataLength).value(Config::wAssignedDrives) == 0) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const std::vector<std::uint8_t> block(cmd.data, cmd.data + kLogicalDriveConfigurationBytes);
    Controller trial = r.controller;
    if (!Create(trial, number, block)) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
        return;
    }
    if (ChangeController(r, a, Touched::Model, [&](Controller& c) { return Create(c, number, block); })) Good(a, cmd.dataLength);
}

void LabelLogicalDrive(Request& r, Answer& a) {
    const int number = static_cast<int>(r.frame.unit) + 1;
    const Command& cmd = r.command;
    if (r.controller.FindLogicalDrive(number) == nullptr || cmd.data == nullptr || cmd.dataLength < Label::structureSize) {
        InvalidField(a);
        return;
    }
    const char* text = reinterpret_cast<const char*>(cmd.data + Label::pbLogicalDriveLabel.offset);
    const std::string label(text, strnlen(text, Label::pbLogicalDriveLabel.size));
    if (ChangeController(r, a, Touched::Model, [&](Controller& c) {
            LogicalDrive* drive = c.FindLogicalDrive(number);
            if (drive == nullptr) return false;
            drive->label = label;
            return true;
        }))
        Good(a, cmd.dataLength);
}

} // namespace

std::string FreeArrayId(const Controller& c) {
    for (unsigned int n = 0;; ++n) {
        std::string id;
        for (unsigned int v = n + 1; v > 0; v = (v - 1) / 26) id.insert(id.begin(), static_cast<char>('A' + (v - 1) % 26));
        const bool used = std::any_of(c.arrays.begin(), c.arrays.end(), [&id](const Array& a) { return a.id == id; });
        if (!used) return id;
    }
}

void InstallLogicalDriveCreation(Host& host) {
    Emulator& e = host.Controllers();
    const Handler previous = e.BmicHandler(true, 0x51);
    e.RegisterBmic(true, 0x51, [previous](Request& r, Answer& a) { SetConfiguration(previous, r, a); });
    e.RegisterBmic(true, 0x57, LabelLogicalDrive);
}

} // namespace Sim
