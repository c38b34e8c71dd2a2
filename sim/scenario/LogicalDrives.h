#ifndef VEK_SIM_SCENARIO_LOGICALDRIVES_H
#define VEK_SIM_SCENARIO_LOGICALDRIVES_H

// A controller's arrays and their logical drives as the scenario gives
// them; commands change them at run time and the state keeps them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/scenario/DeviceParts.h"

namespace Sim {

struct LogicalDrive {
    int number = 0;            // 1-based, unique on its controller
    std::string raid;          // "0", "1", "10", "5", "50", "6", "60", "1ADM" ...
    std::uint64_t blocks = 0;
    std::uint32_t stripSizeKiB = 256;
    // The status text stated outright; absent, the controller answers the
    // status its data drives give.
    std::optional<std::string> status;
    std::optional<std::string> uniqueId;         // 32 hex digits
    int cachedBy = 0;          // the caching logical drive's number, 0 none
    std::uint8_t unitStatus = 0;   // 12h bUnitStatus
    RawAnswers raw;
    std::uint32_t notReady = 0;                  // countdown, in memory only
    std::optional<std::uint64_t> failReadAt;     // an LBA whose SCSI reads fail
    // Run time: written blocks by LBA, each at the size it was written in
    // (all zeros are not kept), and the configuration payload last set
    // (empty until set, kLogicalDriveConfigurationBytes once set).
    std::map<std::uint64_t, std::vector<std::uint8_t>> written;
    std::vector<std::uint8_t> configuration;
    // A logical drive under transformation: the data drives of its
    // original configuration.
    std::vector<std::string> originalDrives;
    std::uint8_t parityGroups = 2;             // of RAID 50 and 60
    // Its extent on each data drive: packed after the logical drives before
    // it and an even share of its blocks when the scenario says nothing.
    std::optional<std::uint64_t> dataOffset;
    std::optional<std::uint64_t> blocksPerDrive;
    std::uint8_t alignExponent = 0;            // aligned to 2^(n+9) bytes
    // The geometry its configuration last set: heads and sectors per track.
    std::uint8_t heads = 255;
    std::uint8_t sectorsPerTrack = 32;
    // As its configuration last set them: the operating system word and
    // whether the scratch pad marks it a big logical drive (bit 0).
    std::uint16_t os = 0;
    bool bigLogicalDrive = false;
    // Read by the logical drive information: volume label, blocks left of a rebuild, expansion or parity initialisation,
    // the drive being rebuilt ("" none), the spare status bits, the split
    // mirror peer's number (0 none) and whether this is its backup half.
    std::string label;
    std::uint64_t blocksLeft = 0;
    std::string rebuildingDrive;
    std::uint8_t spareStatus = 0;
    int mirrorPeer = 0;
    bool splitMirrorBackup = false;
    std::uint8_t configModVersion = 0;         // major version of the storage module that wrote it
    // Bytes 510 and 511 of block 0 until the block is written (4 hex digits).
    std::optional<std::string> bootSignature;
    // Split-mirror marks a configuration set: hidden from the boot firmware
    // (1) or not (0), in place of what splitMirrorBackup implies, and the
    // backup's time stamp.
    std::optional<std::uint8_t> hiddenFromBoot;
    std::optional<std::uint32_t> backupTimestamp;
    // The missing drives its status reports; healed onto new drives, or its
    // held-back rebuild started, it recovers until the next run (always,
    // with keepsRecovering).
    std::uint16_t missingDrives = 0;
    bool healing = false;
    bool keepsRecovering = false;
    // The drives a heal put in place of failed ones, rebuilt while it recovers.
    std::vector<std::string> healedDrives;
    // Failed by a failed expansion, or waiting for its media to be taken
    // back after an exchange (12h); re-enabling clears them.
    bool expandFailure = false;
    bool mediaExchanged = false;
    // A caching logical drive's pair: algorithm (1-4), write policy (1 read
    // only, 2 write through, 3 write back), cache line in 512-byte blocks,
    // the per-volume command limits (0-64) and the warm depth.
    std::uint8_t cacheAlgorithm = 1;
    std::uint8_t cacheWritePolicy = 2;
    std::uint32_t cacheLineBlocks = 512;
    std::uint8_t cacheMaxWriteCommands = 0;
    std::uint8_t cacheMaxReadCommands = 0;
    std::uint8_t cacheWarmDepth = 0;
    // Blocks left of the expansion or move a change of its drives starts;
    // 0: such a change finishes at once.
    std::uint64_t transformationBlocksLeft = 0;
    // A caching logical drive's statistics block (C1h unit 1, sub-code 1)
    // as hex from its first byte; the plain block of a good cache when absent.
    std::optional<std::string> cacheStatistics;
    // Encryption: status byte 1026 (bit 0 encrypted) and the foreign key
    // name (fictitious) a drive waits for, "" none.
    std::uint8_t encryptionFlags = 0;
    std::string awaitedKey;
    bool encodeRefused = false;                // encodes of it answered with CHECK CONDITION
    // Volatile keys: status byte 1051 (bit 0 volatile, bit 1 backed up) and
    // the data key rekeys done (state only).
    std::uint8_t volatileKeys = 0;
    std::uint32_t rekeys = 0;
    // Diagnostic state: boot disabled (bit 0 of the identify and configuration
    // boot flag), the redundant cabling flags (12h byte 1027) and the remap
    // count of each data drive in the array's order.
    bool bootDisabled = false;
    std::uint8_t cablingFlags = 0;
    std::vector<std::uint16_t> remapCounts;
    // The status's (12h) drives replaced and marked OK and drives whose
    // redundant path failed, by location, and the cache unit's state flags
    // of the configuration (50h bLUCacheState).
    std::vector<std::string> replacedMarkedOK;
    std::vector<std::string> redundantPathFailures;
    std::uint8_t cacheState = 0;
};

// A spare standing in for a failed data drive, as it took over, and
// whether it holds the failed drive's data yet.
struct SpareTakeover {
    std::string spare;
    std::string failed;
    bool rebuilt = false;
};

struct Array {
    std::string id;            // "A", "B" ...
    std::vector<std::string> drives;   // locations of its data drives
    std::vector<std::string> spares;
    std::vector<LogicalDrive> logicalDrives;
    bool caching = false;      // an SSD caching array
    bool roaming = false;      // its spares roam
    std::vector<SpareTakeover> spareTakeovers;
};

} // namespace Sim

#endif
