#ifndef VEK_SIM_EMULATOR_REPORTLUNS_H
#define VEK_SIM_EMULATOR_REPORTLUNS_H

// How the emulated controller numbers what it reports: the device index of
// each drive and enclosure processor behind it, the LUN address that carries
// the index, and the controller's logical drive numbers.

#include <array>
#include <cstdint>
#include <vector>

#include "sim/Command.h"
#include "sim/Scenario.h"

namespace Sim {

// One 24-byte entry of REPORT PHYSICAL LUNS (CDB byte 1 = 02h).
struct PhysicalLunEntry {
    Lun lun{};
    std::uint8_t deviceType = 0;   // 1 SAS drive, 2 SATA drive, 9 SSD, 5 expander, 6 SEP, 7 external controller
    std::uint8_t flags = 0;        // bit 0: tape drive
    std::array<std::uint8_t, 8> wwid{};
};

// Device index of a drive: its position in the controller's drive list,
// unless its options give "index". Enclosure processors follow the drives
// (options "index" likewise).
std::uint16_t DriveIndex(const Controller& controller, std::size_t position);
std::uint16_t EnclosureIndex(const Controller& controller, std::size_t position);

// The LUN address of a device known by its index: byte 6 low byte, byte 7
// bits 0-5 the high part, both offset by 256.
Lun IndexLun(std::uint16_t index);

// Every entry the controller reports, in report order: its drives, then one
// enclosure processor per enclosure, then the entries of options "extraPhysicalLuns"
// (objects with "lun" as 16 hex digits, "type" and "flags").
std::vector<PhysicalLunEntry> PhysicalLuns(const Controller& controller);

// One 24-byte entry of the report-logical-units commands (C2h, C4h).
struct LogicalLunEntry {
    Lun lun{};                     // bytes 0-1 drive number (little-endian), byte 4 = 1 for external units
    std::array<std::uint8_t, 16> uniqueId{};
};

// The controller's drive number of a logical drive: its number less one.
std::uint16_t LogicalDriveNumber(const LogicalDrive& drive);

// Every logical drive of every array, then options "externalLogicalUnits"
// (objects with "lun" and "uniqueId" as hex digits).
std::vector<LogicalLunEntry> LogicalLuns(const Controller& controller);

class Host;
// Registers the report commands with the host's emulated controllers.
void InstallReportLuns(Host& host);

} // namespace Sim

#endif
