// What a logical drive configuration set (51h) or change (54h) does to an
// existing array beyond its layout: the block's spare map becomes the
// array's spares and bit 0 of bMoreUnitFlags its roaming mode; a spare that
// is a data drive of an array, names no drive or is smaller than the
// array's drives is refused with ILLEGAL REQUEST and changes nothing. A
// block that puts new drives in the places of failed ones heals the array:
// its logical drives recover until the next run. A set naming no data
// drive, or one the controller lacks, is kept as sent, as before. Sense
// logical drive status (12h) reports the scenario's missing drives.

#include <algorithm>
#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/scenario/ArrayHealth.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/controller/LogicalDriveConfiguration.h"
#include "sim/emulator/controller/LogicalDriveChange.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS Status;

Array* ArrayOf(Controller& c, int number) {
    for (Array& array : c.arrays)
        for (const LogicalDrive& ld : array.logicalDrives)
            if (ld.number == number) return &array;
    return nullptr;
}

bool Succeeded(const Answer& a) { return a.error == 0 && a.scsiStatus == kStatusGood && a.commandStatus == kCommandSuccess; }

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The locations of the block's spares, or false when the controller
// refuses one of them.
bool AcceptedSpares(const Controller& c, const Array& home, const std::vector<std::uint8_t>& block,
                    std::vector<std::string>& out) {
    const std::uint32_t units = MaximumPhysicalUnits(c);
    std::uint64_t perDrive = ~0ull;
    for (const std::string& location : home.drives) {
        const PhysicalDrive* d = c.FindDrive(location);
        if (d != nullptr) perDrive = std::min(perDrive, d->blocks);
    }
    for (std::uint16_t index :
         MapIndexes(block, Config::pbBigSpareAssignmentMap.offset, Config::wOffsetToExtendedSpareAssignmentMap.offset, units)) {
        const int position = c.DriveAt(index);
        if (position < 0) return false;
        const PhysicalDrive& drive = c.drives[static_cast<std::size_t>(position)];
        if (drive.blocks < perDrive) return false;
        for (const Array& array : c.arrays)
            if (std::find(array.drives.begin(), array.drives.end(), drive.Location()) != array.drives.end()) return false;
        out.push_back(drive.Location());
    }
    return true;
}

// The array's logical drives its failed drives have failed, their status
// not stated: nothing is left to rebuild them from.
std::vector<int> LostLogicalDrives(const Controller& c, const std::string& id) {
    std::vector<int> lost;
    for (const Array& array : c.arrays)
        if (array.id == id)
            for (const LogicalDrive& ld : array.logicalDrives)
                if (!ld.status && ld.unitStatus == 0 && UnitStatusFromDrives(c, array, ld) == kUnitFailed)
                    lost.push_back(ld.number);
    return lost;
}

// The array's logical drives recover when a failed data drive left it,
// rebuilding the drives put in; those that were lost stay failed.
void MarkHealed(Controller& c, const std::string& id, const std::vector<std::string>& before,
                const std::vector<int>& lost) {
    for (Array& array : c.arrays) {
        if (array.id != id) continue;
        bool healed = false;
        for (const std::string& location : before) {
            const PhysicalDrive* d = c.FindDrive(location);
            const bool left = std::find(array.drives.begin(), array.drives.end(), location) == array.drives.end();
            healed = healed || (left && d != nullptr && d->state == "Failed");
        }
        if (!healed) return;
        std::vector<std::string> added;
        for (const std::string& location : array.drives)
            if (std::find(before.begin(), before.end(), location) == before.end()) added.push_back(location);
        // The drives put in take the places of those that left, so each
        // mirror and parity group keeps its members.
        std::vector<std::string> placed = before;
        std::size_t next = 0;
        for (std::string& location : placed)
            if (std::find(array.drives.begin(), array.drives.end(), location) == array.drives.end() &&
                next < added.size())
                location = added[next++];
        if (next == added.size() && placed.size() == array.drives.size()) array.drives = placed;
        for (LogicalDrive& ld : array.logicalDrives) {
            if (std::find(lost.begin(), lost.end(), ld.number) != lost.end()) ld.status = "Failed";
            else StartRecovery(ld, added);
        }
    }
}

// A set that changes the array's data drives goes into the model as a
// change does; one that keeps them is kept as sent and its spares and mode
// go into the model.
void SetConfiguration(const Handler& previous, Request& r, Answer& a) {
    const int number = static_cast<int>(r.frame.unit) + 1;
    const Command& cmd = r.command;
    Array* home = ArrayOf(r.controller, number);
    if (home == nullptr || cmd.data == nullptr || cmd.dataLength < kLogicalDriveConfigurationBytes ||
        Payload::Typed<Config>(cmd.data, cmd.dataLength).value(Config::wAssignedDrives) == 0) {
        previous(r, a);
        return;
    }
    const std::vector<std::uint8_t> block(cmd.data, cmd.data + kLogicalDriveConfigurationBytes);
    const std::uint32_t units = MaximumPhysicalUnits(r.controller);
    std::vector<std::string> data;
    for (std::uint16_t index :
         MapIndexes(block, Config::pbBigDriveAssignmentMap.offset, Config::wOffsetToExtendedDriveAssignmentMap.offset, units)) {
        const int position = r.controller.DriveAt(index);
        // A block whose data drives the controller lacks is no layout: kept as sent.
        if (position < 0) {
            previous(r, a);
            return;
        }
        data.push_back(r.controller.drives[static_cast<std::size_t>(position)].Location());
    }
    if (data.empty()) {
        previous(r, a);
        return;
    }
    const std::string id = home->id;
    const std::vector<std::string> before = home->drives;
    if (Sorted(data) != Sorted(before)) {
        Controller trial = r.controller;
        if (!ApplyLogicalDriveBlock(trial, number, block)) {
            CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
            return;
        }
        if (ChangeController(r, a, Touched::Model, [&](Controller& c) {
                const std::vector<int> lost = LostLogicalDrives(c, id);
                if (!ApplyLogicalDriveBlock(c, number, block)) return false;
                MarkHealed(c, id, before, lost);
                return true;
            }))
            Good(a, cmd.dataLength);
        return;
    }
    std::vector<std::string> spares;
    if (!AcceptedSpares(r.controller, *home, block, spares)) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
        return;
    }
    const bool roaming = (Payload::Typed<Config>(block.data(), block.size()).value(Config::bMoreUnitFlags) & 0x01) != 0;
    previous(r, a);
    if (!Succeeded(a)) return;
    if (ChangeController(r, a, Touched::Model, [&](Controller& c) {
            for (Array& array : c.arrays)
                if (array.id == id) {
                    array.spares = spares;
                    array.roaming = roaming;
                    return true;
                }
            return false;
        }))
        Good(a, cmd.dataLength);
}

// A change that replaces failed drives heals the array too.
void ChangeConfiguration(const Handler& previous, Request& r, Answer& a) {
    const int number = static_cast<int>(r.frame.unit) + 1;
    Array* home = ArrayOf(r.controller, number);
    if (home == nullptr) {
        previous(r, a);
        return;
    }
    const std::string id = home->id;
    const std::vector<std::string> before = home->drives;
    const std::vector<int> lost = LostLogicalDrives(r.controller, id);
    previous(r, a);
    if (!Succeeded(a)) return;
    const std::uint32_t moved = a.transferred;
    if (ChangeController(r, a, Touched::Model, [&](Controller& c) {
            MarkHealed(c, id, before, lost);
            return true;
        }))
        Good(a, moved);
}

void SenseStatus(const Handler& previous, Request& r, Answer& a) {
    previous(r, a);
    const Command& cmd = r.command;
    const LogicalDrive* drive = r.controller.FindLogicalDrive(static_cast<int>(r.frame.unit) + 1);
    if (!Succeeded(a) || drive == nullptr || drive->missingDrives == 0 || cmd.data == nullptr ||
        cmd.dataLength < Status::wMissingDriveCount.offset + Status::wMissingDriveCount.size)
        return;
    Payload::Typed<Status>(cmd.data, cmd.dataLength).set(Status::wMissingDriveCount, drive->missingDrives);
}

} // namespace

void InstallArrayRepair(Host& host) {
    Emulator& e = host.Controllers();
    const Handler set = e.BmicHandler(true, 0x51);
    e.RegisterBmic(true, 0x51, [set](Request& r, Answer& a) { SetConfiguration(set, r, a); });
    const Handler change = e.BmicHandler(true, 0x54);
    e.RegisterBmic(true, 0x54, [change](Request& r, Answer& a) { ChangeConfiguration(change, r, a); });
    const Handler status = e.BmicHandler(false, 0x12);
    e.RegisterBmic(false, 0x12, [status](Request& r, Answer& a) { SenseStatus(status, r, a); });
}

} // namespace Sim
