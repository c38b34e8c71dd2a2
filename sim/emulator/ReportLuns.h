#ifndef VEK_SIM_EMULATOR_REPORTLUNS_H
#define VEK_SIM_EMULATOR_REPORTLUNS_H

// How the emulated controller numbers what it reports: the device index of
// each drive and enclosure processor behind it, the LUN address that carries
// the index, and the controller's logical drive numbers.

#include <array>
#include <cstdint>
#include <vector>

#include "sim/emulator/Command.h"
#include "sim/scenario/Scenario.h"

namespace Sim {

// One 24-byte entry of REPORT PHYSICAL LUNS (CDB byte 1 = 02h).
struct PhysicalLunEntry {
    Lun lun{};
    std::uint8_t deviceType = 0;   // 1 SAS drive, 2 SATA drive, 9 SSD, 5 expander, 6 SEP, 7 external controller
    std::uint8_t flags = 0;        // bit 0: tape drive
    std::array<std::uint8_t, 8> wwid{};
};

// A drive's WWID as the reports carry it: its declared WWID, or the first
// eight characters of its serial number.
std::array<std::uint8_t, 8> DriveWwid(const PhysicalDrive& drive);

// The LUN address of a device known by its index (Controller::DriveIndex,
// EnclosureIndex): byte 6 low byte, byte 7 bits 0-5 the high part, both
// offset by 256. LunIndex reads it back; false for any other address.
Lun IndexLun(std::uint16_t index);
bool LunIndex(const Lun& lun, std::uint16_t& index);
// The LUN of an external controller: its index in byte 0, its remote box
// index in byte 3.
Lun ExternalControllerLun(const ExternalController& controller);

// Every entry the controller reports, in report order: its drives, then one
// enclosure processor per enclosure that has one, then the controller's
// extra physical LUNs.
std::vector<PhysicalLunEntry> PhysicalLuns(const Controller& controller);

// One 24-byte entry of the report-logical-units commands (C2h, C4h).
struct LogicalLunEntry {
    Lun lun{};                     // bytes 0-1 drive number (little-endian), byte 4 = 1 for external units
    std::array<std::uint8_t, 16> uniqueId{};
};

// The controller's drive number of a logical drive: its number less one.
std::uint16_t LogicalDriveNumber(const LogicalDrive& drive);

// Every logical drive of every array, then the controller's external
// logical units.
std::vector<LogicalLunEntry> LogicalLuns(const Controller& controller);

class Host;
// Registers the report commands with the host's emulated controllers.
void InstallReportLuns(Host& host);

} // namespace Sim

#endif
