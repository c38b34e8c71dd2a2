#ifndef VEK_SIM_SCENARIO_DRIVES_H
#define VEK_SIM_SCENARIO_DRIVES_H

// A controller's physical drives as the scenario gives them: identity,
// place, media, identify answer and the run-time state commands leave.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/scenario/DeviceParts.h"

namespace Sim {

enum class DriveKind { HDD, SSD, NVMe };

// One phy of a device as its identify answer reports it: the type and
// device index of what is attached (type 255 nothing) and its link-rate codes.
struct DevicePhy {
    std::uint8_t attachedType = 255;
    std::uint16_t attachedIndex = 0;
    std::uint8_t negotiated = 0;
    std::uint8_t physical = 0;
    std::uint8_t maximum = 0;
};

// How a drive read fails: CHECK CONDITION 05h/3Ah/00h with the cached
// values still in the payload, CHECK CONDITION 05h/3Ah/01h, or a transport
// failure that never reaches the controller.
enum class ReadFault { None, Cached, Sense, Transport };

// What a drive's identify answer (15h) reports beyond its identity, its
// statistics (A0h), extended data (84h) and erase word (E5h). Absent
// values take defaults from the drive's kind and state.
struct DriveOptions {
    std::optional<std::uint8_t> deviceFlags;     // bDeviceFlags; 03h healthy, 00h failed
    std::uint8_t moreFlags = 0;
    std::uint8_t evenMoreFlags = 0;
    std::uint16_t extraFlags = 0;
    std::uint32_t miscFlags = 0;
    std::uint32_t featureFlags = 0;
    std::optional<std::uint32_t> rpm;            // 7200 for disks, 1 for SSDs
    std::optional<std::string> uniqueId;         // hex, up to 16 bytes
    std::uint8_t temperatureThreshold = 0;
    std::uint8_t stamped = 1;
    std::uint8_t lastFailure = 0;
    std::uint8_t blockExponent = 0;
    std::uint32_t reservedBlocks = 0;
    std::string minimumFirmware;
    std::string longProductId;
    std::string longBoxName;
    std::uint8_t connectorMode = 0;
    std::optional<std::string> connectors;       // hex, 4 bytes, FFh none
    std::optional<std::uint8_t> presentMap;      // path maps, in place of the paths'
    std::optional<std::uint8_t> failureMap;
    std::uint8_t driveAuthentication = 0;
    std::uint8_t carrierAuthentication = 0;
    std::uint8_t carrierApplication = 0;
    std::uint8_t carrierBootloader = 0;
    std::uint8_t encryptionFlags = 0;
    std::string keyName;
    std::uint16_t driveEncryptionFlags = 0;
    std::uint8_t sanitizeSupport = 0;
    std::uint8_t sanitizePolicy = 0;
    std::uint16_t overwriteTime = 0;
    std::uint16_t blockEraseTime = 0;
    std::uint16_t cryptoTime = 0;
    std::uint16_t unsupportedReason = 0;
    std::uint16_t powerOnHours = 0;
    std::uint16_t enduranceUsed = 0;
    std::uint8_t oemId = 0;
    std::string sku;
    std::string partNumber;
    std::uint16_t eraseWord = 0;
    std::uint32_t mnpMinutes = 0;                // dwReferenceTime
    std::uint32_t mnpPredictive = 0;
    std::uint64_t mnpSectorsRead = 0;
    std::uint64_t mnpSectorsWritten = 0;
    std::uint16_t mnpSpinRetries = 0;
    // The ATA logs a SATA drive keeps beyond its directory: the device
    // statistics (04h) unless left out, the vendor wear log (B6h) when
    // given, and whether that log is full.
    bool withoutStatistics = false;
    bool vendorWearLog = false;
    bool wearLogFull = false;
    // Erase progress reads (E5h) an erase requested with its start bit
    // takes to complete; the second statistics set (since the last reset),
    // whose predictive-failure count marks the drive predictive failure.
    std::uint32_t eraseReads = 1;
    std::uint32_t mnpRecentPredictive = 0;
    std::uint64_t mnpRecentSectorsRead = 0;
    std::uint64_t mnpRecentSectorsWritten = 0;
    // Lifetime figures of the SATA logs: the rated workload of the vendor
    // wear log, and the blocks read and written of both logs.
    std::uint16_t ratedTerabytesPerYear = 0;
    std::uint64_t lifetimeReads = 0;
    std::uint64_t lifetimeWrites = 0;
    // bYetMoreDeviceFlags: clocking, U320, packetized and write-cache bits.
    std::uint8_t yetMoreFlags = 0;
    bool unlocksOnRefresh = false;             // a locked self-encrypting drive a status refresh unlocks
    // The serial SCSI error log (A6h): its entries, and how the statistics
    // reads (A0h, since factory and since reset) and the log read fail.
    std::uint8_t errorLogEntries = 0;
    ReadFault statisticsFault = ReadFault::None;
    ReadFault recentStatisticsFault = ReadFault::None;
    ReadFault errorLogFault = ReadFault::None;
};


struct PhysicalDrive {
    std::string port;
    int box = 0;
    int bay = 0;
    DriveKind kind = DriveKind::HDD;
    std::string interface;     // "SAS", "SATA", "NVMe"
    std::uint64_t blocks = 0;
    std::uint32_t blockSize = 512;
    std::string model;
    std::string serial;
    std::string firmware;
    std::optional<std::string> wwid;             // hex, up to 20 bytes
    std::string state = "OK";
    std::uint8_t temperature = 0;                // degrees Celsius, 0 unknown
    std::uint8_t maximumTemperature = 0;
    bool tape = false;
    std::optional<std::uint16_t> index;          // device index; its position when absent
    std::optional<std::uint8_t> lunType;         // REPORT PHYSICAL LUNS device type
    std::optional<std::string> sasAddress;
    RawAnswers raw;
    std::optional<std::uint32_t> capacityBlockSize;   // READ CAPACITY's block length
    std::uint32_t nativeBlockSize = 0;   // as read; sets options.blockExponent (0: the block size)
    std::optional<std::uint64_t> failReadAt;          // an LBA whose reads fail
    std::uint32_t notReady = 0;                  // countdowns, in memory only
    std::uint32_t writeBufferBusy = 0;
    std::uint64_t risStart = 0;                  // reserved information sector
    std::uint32_t risBlocks = 0;
    std::uint8_t zjm = 0;
    std::vector<DevicePhy> phys;                 // identify's phy tables
    std::optional<std::uint16_t> phyCount;       // the count claimed, whatever the phys
    // The SCSI peripheral type its inquiry reports (a tape's 01h, a disk's
    // 00h when absent) and the inquiry's vendor; its paths and the active one.
    std::optional<std::uint8_t> deviceType;
    std::string vendor = "VEK";
    bool quickBootRestore = false;               // the inquiry's "BR-" signature
    std::vector<DevicePath> paths;
    std::uint8_t activePath = 0;
    DriveOptions options;
    // Run time.
    std::map<std::uint64_t, std::vector<std::uint8_t>> media;   // written blocks by LBA, none all zeros
    std::optional<std::uint8_t> sanitize;        // the last accepted service action (in memory only)
    FirmwareDownload firmwareDownload;           // in memory only
    // Its medium as its VPD page B1h and rigid disk geometry page report
    // (1 for a solid-state drive, 7200 for a disk when absent).
    std::optional<std::uint16_t> rotationRate;
    bool withoutPageB1 = false;
    bool readCapacity16Fails = false;
    // The serial of the controller that wrote its reserved information
    // sector; empty: the sector holds no valid record.
    std::string creatingController;
    std::optional<std::string> risImage;         // hex: its reserved information sector's bytes
    // Its firmware commands (WRITE BUFFER 3Bh, DOWNLOAD MICROCODE in 85h)
    // answered with faults, by chunk.
    std::vector<FirmwareFault> firmwareFaults;
    // Its standard INQUIRY VERSION (6, SPC-4, unless given) and the ACTIVATE
    // MICROCODE field (0-3) of its Extended INQUIRY Data page (86h).
    std::uint8_t inquiryVersion = 6;
    std::uint8_t activateMicrocode = 0;
    // Run time: progress reads seen by a started erase (none: not one that
    // progresses), statistics edited, the reserved sector cleared, and an
    // erase state the controller holds for it.
    std::optional<std::uint32_t> eraseReadsSeen;
    bool statisticsEdited = false;
    bool risCleared = false;
    bool controllerErase = false;   // its erase word set by an erase request (E4h)
    // Cleared by the controller: no record in the reserved sector, and no
    // longer hidden from the host for one (miscellaneous flag bit 7).
    void ClearReservedSector() {
        risImage.reset();
        creatingController.clear();
        options.miscFlags &= ~0x80u;
        risCleared = true;
    }
    std::uint16_t MediumRotationRate() const { return rotationRate ? *rotationRate : kind == DriveKind::HDD ? 7200 : 1; }

    // "port:box:bay", as an administrator names the drive.
    std::string Location() const;
    // A drive pulled from its bay (state "Removed"): the controller no
    // longer reports it anywhere.
    bool Removed() const { return state == "Removed"; }
    std::uint64_t Bytes() const { return blocks * blockSize; }
    // The bytes of one block of its media.
    std::uint32_t MediaBlockBytes() const { return blockSize ? blockSize : 512; }
};

} // namespace Sim

#endif
