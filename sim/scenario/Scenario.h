#ifndef VEK_SIM_SCENARIO_SCENARIO_H
#define VEK_SIM_SCENARIO_SCENARIO_H

// The simulated host's hardware: controllers, their enclosures, drives,
// arrays and logical drives, loaded from a JSON scenario file. Every member
// the scenario may give is declared here with its type; the reader refuses
// anything else. Members marked "run time" are changed by the emulated
// commands and are not read from the scenario. Countdowns, firmware download
// counts and the last SANITIZE action are test behaviour, not configuration:
// they are kept in memory only and never saved in the state.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sim {

enum class DriveKind { HDD, SSD, NVMe };

// Answers a scenario gives as they are, in hexadecimal text (validated at
// load): VPD page 83h, MODE SENSE and LOG SENSE pages by page code.
struct RawAnswers {
    std::optional<std::string> vpd83;
    std::optional<std::string> modeSense;
    std::map<std::uint8_t, std::string> logPages;
};

// Bytes a target received by WRITE BUFFER or DOWNLOAD MICROCODE (run time,
// in memory only).
struct FirmwareDownload {
    std::uint64_t bytes = 0;
    std::optional<std::uint8_t> mode;   // of the last download
};

// One manufacturing inquiry entry of an enclosure processor.
struct EnclosureVersion {
    bool valid = true;
    std::uint8_t type = 0;
    std::string version;
};

// One path of a multi-path device: the port and box it is seen through,
// its long connector name (the port when empty) and whether it failed.
struct DevicePath {
    std::string port;
    int box = 0;
    std::string connector;
    bool failed = false;
};

// What a box's sense bus parameters report beyond its identity, alarms and
// paths: the types of all its enclosure processors (the first is `sepType`
// when none are given), the backplane controller blocks of the kinds that
// carry one (types 5, 6 and 7), connection flag bits beyond the external
// bit and the connector maps.
struct EnclosureOptions {
    std::vector<std::uint8_t> sepTypes;
    std::uint8_t picApplication = 0;
    std::uint8_t picBootloader = 0;
    std::uint8_t picInBootloader = 0;
    std::string picProduct;
    std::uint8_t ubmMajor = 0;
    std::uint8_t ubmMinor = 0;
    std::uint16_t ubmVendor = 0;
    std::uint32_t ubmDeviceCode = 0;
    std::string ubmPartNumber;
    std::string ubmProduct;
    std::uint16_t connectionFlags = 0;
    std::uint8_t connectorMap = 0;
    std::uint8_t activeConnectorMap = 0;
    // The processor's stored (NVRAM) and current configuration modes; a
    // mode write replaces the stored one (saved).
    std::uint8_t nvramConfigurationMode = 0;
    std::uint8_t currentConfigurationMode = 0;
};

// A subcomponent NVRAM image of an enclosure processor (READ BUFFER mode
// 01h of its buffer id, 256 bytes), or a read of it that fails.
struct SepNvram {
    std::uint8_t buffer = 0;
    std::string hex;
    bool fails = false;
};

// The expander ASIC inquiry (READ BUFFER 01h, buffer D0h, 24 bytes).
struct AsicInquiry {
    std::uint8_t descriptor = 0x11;
    std::uint32_t revision = 0;
};

struct FirmwareFault;

struct Enclosure {
    std::string port;          // "1I", "2E" ...; external when it ends in 'E'
    int box = 0;
    int bays = 0;
    bool processor = true;     // an enclosure processor answers for it
    bool inquiry = true;       // the box reports inquiry data (vendor, product id, revision)
    std::string vendor;
    std::string model;
    std::string serial;
    std::string firmware;
    std::optional<std::uint16_t> index;          // device index of its processor
    std::optional<std::string> sasAddress;       // 16 hex digits
    std::vector<EnclosureVersion> versions;      // empty: one entry of its firmware
    std::uint32_t statusBufferSize = 64;
    std::uint32_t notReady = 0;                  // TEST UNIT READY countdown (in memory only)
    std::uint32_t writeBufferBusy = 0;           // TASK SET FULL countdown (in memory only)
    std::uint8_t autoRevision = 0x05;
    std::string switchConfiguration;             // start value; WRITE BUFFER replaces it (saved)
    // Sense bus parameters: the alarm bytes as the box reports them, the
    // first enclosure processor type, its paths and the active one.
    std::uint8_t alarmValid = 0;
    std::uint8_t alarmStatus = 0;
    std::uint8_t temperatureStatus = 0;
    std::uint8_t sepType = 0;
    std::vector<DevicePath> paths;
    std::uint8_t activePath = 0;
    // Its enclosure processor: a backplane processor of no box reports box
    // index 255 and its position answers no box; the SEP numbers the box
    // lists (when none, its own processor's unless it lists none); an
    // identify that fails.
    bool boxless = false;
    std::vector<std::uint16_t> sepNumbers;
    bool listsProcessor = true;
    bool identifyFails = false;
    std::vector<std::uint8_t> failingPages;      // diagnostic pages answered with CHECK CONDITION
    std::vector<std::uint16_t> expanderNumbers;  // the expander numbers its bus parameters list
    // Run time, saved: the bytes WRITE(6) sent as its chassis serial number
    // (none until sent) and the register window it selected.
    std::optional<std::string> chassisSerial;
    std::uint8_t window = 0;
    FirmwareDownload firmwareDownload;           // in memory only
    EnclosureOptions options;
    std::vector<SepNvram> nvram;
    std::optional<AsicInquiry> asic;   // a fixed inquiry of revision C when absent
    // Its firmware commands answered with faults (WRITE BUFFER 3Bh, the
    // chunk counted from the download's first piece), and what an
    // activating reset (WRITE BUFFER 0Fh) does to it: it leaves the
    // controller's lists for `resetAbsentMs` on the simulated clock and
    // comes back, under `resetWwid` when given, unless it never returns.
    std::vector<FirmwareFault> firmwareFaults;
    std::uint32_t resetAbsentMs = 0;
    std::optional<std::string> resetWwid;
    bool returnsAfterReset = true;

    bool External() const { return !port.empty() && port.back() == 'E'; }
};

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

struct FirmwareFault;   // below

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

struct LogicalDrive {
    int number = 0;            // 1-based, unique on its controller
    std::string raid;          // "0", "1", "10", "5", "50", "6", "60", "1ADM" ...
    std::uint64_t blocks = 0;
    std::uint32_t stripSizeKiB = 256;
    std::string status = "OK";
    std::optional<std::string> uniqueId;         // 32 hex digits
    int cachedBy = 0;          // the caching logical drive's number, 0 none
    std::uint8_t unitStatus = 0;   // 12h bUnitStatus
    RawAnswers raw;
    std::uint32_t notReady = 0;                  // countdown, in memory only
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
    // The missing drives its status reports; healed onto new drives it
    // recovers until the next run (always, with keepsRecovering).
    std::uint16_t missingDrives = 0;
    bool healing = false;
    bool keepsRecovering = false;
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

struct Array {
    std::string id;            // "A", "B" ...
    std::vector<std::string> drives;   // locations of its data drives
    std::vector<std::string> spares;
    std::vector<LogicalDrive> logicalDrives;
    bool caching = false;      // an SSD caching array
    bool roaming = false;      // its spares roam
};

struct PciId {
    std::uint16_t vendor = 0;
    std::uint16_t device = 0;
    std::uint16_t subvendor = 0;
    std::uint16_t subdevice = 0;
    std::string address;       // "0000:03:00.0"
};

struct Battery {
    bool present = false;
    bool charged = false;
};

struct Encryption {
    bool enabled = false;
    std::uint8_t state = 0;
    // The encryption senses (1Eh) by class, when the scenario gives them.
    std::optional<std::uint32_t> statusWord;     // identify dwEncryptionStatus, in place of enabled and state
    std::uint32_t kekCacheSupport = 0;           // class 1 dwSupportedBits
    std::uint32_t kekCacheFlags = 0;             // class 1 dwFlags
    std::uint16_t kekRetryAttempts = 0;
    std::uint16_t kekRetryInterval = 0;
    std::string recoveryQuestion;                // class 3
    std::uint16_t bootPasswordStatus = 0;        // class 6 wStatus
    std::string initialKeys;                     // class 7: three bytes as hex
    std::uint32_t bootComplete = 0;              // class 8
    std::uint32_t bootStatus = 0;
    std::vector<std::uint32_t> passwordStatus;   // class 9: roles, then crypto and user attempts and lockouts
    std::uint8_t keyRetrieval = 0;               // class 10
    std::uint8_t keyConnection = 0;
    std::uint32_t features = 0;                  // class 13 dwFeatures
    std::vector<std::uint8_t> failingClasses;    // classes answered with CHECK CONDITION
    // The login model: with `engine` the controller checks every request's
    // login against its roles, answers the role and password-status senses
    // and shows mode, self-test and passwords in the identify status word.
    bool engine = false;
    bool selfTestFailed = false;
    std::uint32_t mode = 0;                      // bit 0 on, bit 1 local key, bit 2 plaintext volumes
    std::string cryptoPassword;                  // the scenario's passwords (fictitious)
    std::string userPassword;
    std::string cryptoDigest;                    // "salt:sha256" of a password a command set (state only)
    std::string userDigest;
    std::uint32_t cryptoAttempts = 10;           // password attempts left; refused at 0
    std::uint32_t userAttempts = 10;
    std::vector<std::uint32_t> roleCapabilities; // capability words of the crypto, user and no-login records
    bool recoverySet = false;
    std::uint32_t cryptoLockoutSeconds = 0;      // seconds left of a role's lockout, as the sense reports them
    std::uint32_t userLockoutSeconds = 0;
    // The remote key server (fictitious): the key name it holds, the
    // status polls before it delivers, and a failure it reports instead
    // (class 7 status: 4 not found, 5 link, 9 verify, 12 replication).
    std::string keyServerKey;
    std::uint32_t keyServerPolls = 1;
    std::uint8_t keyServerFailure = 0;
    std::vector<std::uint8_t> failingSets;       // set requests (1Eh) answered with CHECK CONDITION
    // Set names and answers as "salt:sha256" digests, the firmware lock
    // and the key request under way (state only).
    std::string localKeyDigest;
    std::string remoteKeyDigest;
    std::string serverDigest;
    std::string answerDigest;
    bool firmwareLocked = false;
    bool scenarioPasswordsDropped = false;       // by a return to factory state
    std::uint8_t keyRequest = 0;                 // class 7 bIkek of the last remote key name
    std::uint32_t keyPollsLeft = 0;
    // The boot password (fictitious) of a scenario, with bootPasswordStatus
    // telling set, locked and the unlock attempts left (bits 12 to 15); a
    // password a command set is kept as a digest (state only), and once set
    // or removed by a command the scenario's is dropped.
    std::string bootPassword;
    std::string bootDigest;
    bool bootPasswordDropped = false;
    // Master key rekeys done and the drives a status refresh unlocked (state only).
    std::uint32_t masterKeyRekeys = 0;
    std::vector<std::string> unlockedDrives;
};

// One feature page of Sense Feature Pages (61h): its codes and data bytes.
struct FeaturePage {
    std::uint8_t page = 0;
    std::uint8_t subpage = 0;
    std::string data;          // hex; the page length is its byte count unless given
    std::optional<std::uint16_t> length;
};

// The backplane discovery protocol senses (83h): the connector entries of
// the state now, for the next reboot and by default, each 6 bytes in hex
// (protocol, found protocol, link width, clock routing, two reserved).
// The manufacturing record (82h) in both layouts; the unit byte of the
// command picks the layout.
struct ManufacturingFields {
    std::string wwid;            // hex, 8 bytes (default layout)
    std::string serial;
    std::string sparePart;
    std::string wellnessLog;
    std::uint8_t boardRevision = 0;
    std::string partNumber;
    std::uint8_t oem1FirstByte = 0;   // anything but 0 makes the OEM1 record unusable
    std::string oem1Wwid;        // 32 characters, zero-filled on the left
    std::string cardName;
    std::string manufacturer;
    std::string model;
    std::string cardSku;
    std::uint16_t dataWidth = 0;
};

struct BackplaneProtocols {
    std::string current;
    std::string nextReboot;
    std::string defaults;
};

// What identify controller (11h) reports beyond the model and drives.
struct IdentifyFields {
    std::uint32_t yetMoreFlags = 0;
    std::uint32_t evenMoreFlags = 0;
    std::uint32_t extraFlags = 0;
    std::uint32_t fixedLength = 0;
    std::uint32_t totalLength = 0;
    std::uint8_t controllerFlags = 0;
    std::uint16_t taskFlags = 0;
    std::uint8_t raid6Support = 0;
    std::string features;          // pbFeaturesSupported, hex, up to 11 bytes
    std::uint8_t currentMode = 0;
    std::uint8_t powerUpNvramFlags = 0;
    std::uint16_t buildNumber = 0;
    std::string tag;
    std::string pendingFirmware;
    std::string familyId;
    std::string partNumber;
    std::string compileStamp;
    std::optional<std::uint8_t> configuredLogicalDrives;   // the count byte, whatever the arrays hold
    std::uint16_t minStrip01 = 0;
    std::uint16_t minStripParity = 0;
    std::uint16_t maxStripe01 = 0;
    std::uint16_t maxStripe45 = 0;
    std::uint16_t maxStripe6 = 0;
    std::uint8_t pcieGeneration = 0;
    std::uint8_t pcieWidth = 0;
    // The disabled-configuration words: unsupported configurations and drives.
    std::uint8_t swappedCableFlags = 0;
    std::uint8_t moreSwappedCableFlags = 0;
    std::uint16_t yetMoreSwappedCableFlags = 0;
    // The transformation limit: the largest full stripe that may be transformed safely.
    std::uint32_t maxSafeFullStripeMB = 0;
    std::string vendorId = "VEK";   // sVendorID, the brand the console's personality follows
    std::optional<std::uint16_t> extendedLogicalUnitCount;   // the extended count, whatever the arrays hold
    // Members the diagnostic read decodes: the expand-disable flags, bits
    // added to bMoreControllerFlags, the redundancy bytes, the reboot
    // reasons, the offsets the extended maps are claimed at (the map then
    // stays where the controller places it) and the zoned-in drives.
    std::uint8_t expandDisableCode = 0;
    std::uint8_t moreControllerFlags = 0;
    std::uint8_t supportedRedundantModes = 0;
    std::uint8_t currentRedundantMode = 0;
    std::uint8_t redundantStatus = 0;
    std::uint8_t redundantFailureReason = 0;
    std::uint32_t rebootReasons = 0;
    std::optional<std::uint16_t> presentMapOffset;
    std::optional<std::uint16_t> externalMapOffset;
    std::optional<std::uint16_t> nonDiskMapOffset;
    std::optional<std::uint16_t> zonedMapOffset;
    std::vector<std::uint16_t> zonedDrives;
    // The deferred drive-update engine version (sDDFFVersion), e.g. "0102"; empty: none.
    std::string ddffVersion;
};

// Cache configuration status (C1h) until a set replaces it, and the cache
// RAM sense (C1h, unit 1, sense type 3).
// One SSD caching algorithm of the cache RAM information: its number (1-4)
// and the memory and size figures the controller reports for it.
struct SsdCachingAlgorithm {
    std::uint8_t type = 0;
    std::uint8_t bytesPerCacheLine = 0;
    std::uint16_t fixedHeaderSize = 0;
    std::uint8_t dataVolumesPerCacheVolume = 0;
    std::uint8_t cacheVolumeBits = 0;
    std::uint8_t dataVolumeBits = 0;
};

struct CacheStatusFields {
    std::uint32_t status = 0;          // dwStatus
    std::uint16_t disableCode = 0;
    bool boardPresent = false;
    std::uint16_t totalMemory = 0;     // sizes before the shift factor
    std::uint16_t readCache = 0;
    std::uint16_t writeCache = 0;
    std::uint8_t shiftFactor = 0;
    std::uint8_t readPercent = 0;
    std::uint8_t writePercent = 0;
    std::uint16_t batteries = 0;
    std::uint16_t batteryStatus = 0;
    std::uint16_t failedBatteries = 0;
    std::uint16_t installedBatteries = 0;
    std::uint8_t supportFlags = 0;
    std::uint8_t configurationFlags = 0;
    std::uint8_t backupPowerStatus = 0;
    std::uint16_t backups = 0;
    std::uint16_t backupHardwareError = 0;
    std::uint8_t backupFlags = 0;
    std::uint8_t requiredBackupPowerType = 0;
    std::uint16_t ramValidLength = 0;  // LU_CACHE_RAM_INFO wValidDataLength
    std::uint32_t ramUsed = 0;
    std::uint32_t ramAvailable = 0;
    // Completed into the first cache status sense: memory no battery backs,
    // the whole cache disabled, the logical drives the cache map covers (0:
    // 64) and the legacy 32-bit map in place of the extended one.
    std::uint16_t nonBatteryMemory = 0;
    bool disableFlag = false;
    std::uint16_t maxLogicalDrives = 0;
    bool legacyMap = false;
    // The SSD caching algorithms the cache RAM information describes.
    std::vector<SsdCachingAlgorithm> ssdCachingAlgorithms;
    // Completed into the first sense too: the NVRAM load status, an offset
    // of the extended map that the controller claims, and drives whose
    // cache it reports disabled in both maps.
    std::uint8_t nvramLoadStatus = 0;
    std::optional<std::uint16_t> extendedMapOffset;
    std::vector<std::uint16_t> cacheDisabledDrives;
};

// Sense controller parameters (64h) until a set (63h) replaces them.
struct ParameterFields {
    std::uint8_t configurationFlags = 0;      // bControllerConfigurationFlags
    std::uint16_t queueDepth = 0;
    std::uint8_t elevatorState = 0;
    std::uint8_t rebuildPriority = 0;
    std::uint8_t expandPriority = 0;
    std::uint8_t postPromptTimeout = 0;
    std::uint8_t nvramFlags = 0;
    std::uint8_t driveConfigurationFlags = 0;
    std::string primaryBootLun;               // hex, up to 16 bytes
    std::string secondaryBootLun;
    std::uint32_t moreConfigFlags = 0;
    std::uint32_t moreNvramFlags = 0;
    std::uint16_t elevatorLatency = 0;
    std::uint32_t bypassLimit = 0;            // dwBigBlockCacheLineBypassLimit
    std::uint8_t dcacheErrorHandling = 0;
    std::uint8_t icacheErrorHandling = 0;
    std::uint8_t connectorModeFlags = 0;
    std::uint8_t sanitizePolicy = 0;
    std::string driveWriteCachePolicy;        // hex, up to 6 bytes
    std::uint16_t expanderSpinupMinimum = 0;
    std::uint16_t scanTimeout = 0;
    std::uint8_t relaxedOrderingCurrent = 0;
    std::uint8_t relaxedOrderingPending = 0;
    std::uint32_t totalStructureLength = 512;   // dwTotalStructureLength
    std::uint8_t forcedTransferMode = 0;
    std::uint8_t forcedTransferWidth = 0;
    std::uint8_t automaticDriveSlamming = 0;
    std::uint8_t devicePathSelection = 0;     // bDevicePathSelectionMethod
    std::string velmPassword;                 // sVELMPassword, up to 4 characters
};

// Total board power (EDh) and the power modes (EEh blocks 1 and 3).
struct PowerFields {
    std::uint32_t boardPower = 0;
    std::uint32_t operational = 0;
    std::uint32_t configured = 0;
    std::uint32_t warnings = 0;
    std::uint32_t thresholds = 0;
    std::uint8_t defaultMode = 0;
};

// The out-of-band senses (80h): I2C, MCTP and the message interface.
struct OutOfBandFields {
    std::uint8_t i2cAddress = 0;
    std::uint8_t i2cConfiguration = 0;
    std::uint8_t eid = 0;
    std::uint8_t bus = 0;
    std::uint8_t device = 0;
    std::uint8_t function = 0;
    std::string messageInterface;      // hex: active then pending interface, config, address, reserved
};

// Sense Expansion Ability (59h).
struct ExpansionAbility {
    std::uint32_t flags = 0;
    std::uint32_t memory = 0;
    // Transformation capability codes by logical drive index (number - 1); where the
    // extended codes are claimed and the total length the answer claims.
    std::vector<std::uint8_t> codes;
    std::optional<std::uint16_t> codesOffset;
    std::optional<std::uint32_t> totalLength;
};

struct Expander {
    std::optional<std::string> sasAddress;
    bool fanout = false;
    std::uint8_t wide = 4;     // phys of its port towards the adapter
    // In a list of expanders: the one it hangs from (the adapter when
    // absent) and the positions of the drives and enclosure processors on
    // its phys. A single expander holds every drive and enclosure.
    std::optional<std::uint16_t> parent;
    std::vector<std::uint16_t> drives;
    std::vector<std::uint16_t> enclosures;
};

// The managed cable plugged into an external port.
struct ManagedCable {
    std::uint32_t state = 1;     // bit 0 connected
    std::string partNumber;
    std::string revision;
    std::string serial;
    std::uint16_t length = 0;
};

// One connector of the controller, internal or external; the list order
// within each group is the order the controller reports.
struct ControllerPort {
    bool external = false;
    std::string name;            // the 2-character short name
    std::string longName;        // up to 8 characters
    std::optional<std::string> sasAddress;   // 8 bytes as hex
    std::optional<std::uint8_t> connection;  // its place among the groups' when absent
    std::uint8_t mode = 0;       // current connector mode
    std::optional<std::uint8_t> pendingMode; // after the next restart; the current one when absent
    std::uint8_t modeSupport = 1;
    std::uint8_t rateLimit = 0;
    std::uint8_t flags = 0;
    std::uint64_t phyMap = 0;
    std::optional<ManagedCable> cable;
};

// One temperature sensor of the controller.
struct Sensor {
    std::uint8_t location = 0;
    std::uint32_t current = 0;
    std::uint32_t highest = 0;
    std::uint16_t feedsController = 0;
};

// An expander behind the controller: in the box of a box index, or of
// none (box index 255).
struct BoxExpander {
    std::uint16_t index = 0;             // device index
    std::string vendor;
    std::string product;
    std::string firmware;
    std::string port;
    int box = 0;
    std::uint8_t boxIndex = 255;
    std::optional<std::string> wwid;     // 8 bytes as hex
    std::vector<DevicePath> paths;
    std::uint8_t activePath = 0;
    bool identifyFails = false;
};

// An external array controller behind one of the controller's ports: its
// LUN holds its device index in byte 0 and its remote box index in byte 3.
struct ExternalController {
    std::uint8_t index = 0;
    std::uint8_t remoteBox = 0;
    std::string vendor;
    std::string product;
    std::string firmware;
    std::string port;
    std::optional<std::string> wwid;     // 8 bytes as hex
    std::vector<DevicePath> paths;
    std::uint8_t activePath = 0;
    // Its identification page: a vendor-specific descriptor whose bytes 16
    // to 19 hold the management address (4 bytes as hex, in that order),
    // then NAA descriptors of 8 bytes each, in page order.
    std::optional<std::string> managementAddress;
    std::vector<std::string> naa;
    bool identifyFails = false;
    bool inquiryFails = false;
};

struct HostMode {
    std::uint8_t code = 0;
    std::string name;
};

struct AclEntry {
    std::string first;         // 16 hex digits each
    std::string second;
};

struct ExtraPhysicalLun {
    std::string lun;           // 16 hex digits
    std::uint8_t type = 0;
    std::uint8_t flags = 0;
};

struct ExternalLogicalUnit {
    std::string lun;           // 16 hex digits
    std::string uniqueId;      // 32 hex digits
};

struct NvmeNamespace {
    std::uint32_t id = 1;
    std::uint64_t blocks = 0;
    std::uint32_t blockSize = 512;
};

// What an NVMe device reports beyond its names and namespaces: its
// firmware update field (FRMW), the namespace count it claims (NN, signed;
// its namespace list's size when absent) and its SMART / health log.
struct NvmeDetails {
    std::uint8_t firmwareUpdates = 0x02;         // one slot
    std::optional<std::uint32_t> namespaceCount;
    std::uint8_t criticalWarning = 0;
    std::uint16_t temperature = 300;             // kelvin
    std::uint8_t percentageUsed = 0;
    std::uint64_t powerOnHours = 0;
    bool healthFails = false;
    // A Firmware Commit answered command-specific status (type 1) with this
    // code once its image checks pass: the image waits for that reset.
    std::optional<std::uint8_t> commitStatus;
    // Run time (saved): the firmware version each slot holds beyond the
    // running one, by slot (1 the first; empty: nothing committed there).
    std::vector<std::string> slots;
};

// One set-maintenance write of the identification LEDs, as the controller
// took it (in memory only).
struct Blink {
    std::uint32_t interval = 0;          // seconds: (duration - 1) / 10
    std::uint32_t duration = 0;          // tenths of a second, as written
    std::vector<std::uint16_t> drives;   // device indexes marked blinking after it
    std::uint64_t atMs = 0;              // host clock
};

// The controller's maintenance state (kept in the state file): a flag byte per
// device index, bit 0 blinking, and a duration that runs from its write.
struct Maintenance {
    std::uint32_t duration = 0;          // tenths of a second; 0 until written
    std::uint64_t writtenMs = 0;
    std::vector<std::uint8_t> flags;     // by device index
    std::vector<Blink> blinks;           // every write, in order (in memory only)
};

// Background activity paused (saved): the controller's own, with the
// hot-plug flag of the pause in force, and the SAS addresses (16 hex
// digits) of the devices paused through a CSMI adapter.
struct BackgroundPause {
    bool paused = false;
    bool hotplugHeld = false;
    std::vector<std::string> devices;
};

// One phy's link error counters and the CSMI return code of its request.
struct LinkErrors {
    std::uint8_t phy = 0;
    std::uint32_t returnCode = 0;
    std::uint32_t invalidDwords = 0;
    std::uint32_t disparityErrors = 0;
    std::uint32_t lossOfSync = 0;
    std::uint32_t resetProblems = 0;
};

// A firmware command answered with a fault: a controller opcode (or the
// SCSI opcode of a device that takes SCSI commands), optionally only at one
// segment or chunk (1 the first), `times` times (a countdown, in memory
// only) before it is answered as usual.
enum class FirmwareFaultAnswer { CheckCondition, TransportError, UnitAttention, TaskSetFull };

// A deferred drive update the controller keeps: the status and request
// blocks Sense Deferred Update Status (27h) answers, 156 bytes, and the
// firmware version the image carries.
constexpr std::size_t kDeferredUpdateBytes = 156;
struct DeferredDriveUpdate {
    std::vector<std::uint8_t> blocks;
    std::string firmware;
};

struct FirmwareFault {
    std::uint8_t opcode = 0;
    std::optional<std::uint32_t> chunk;
    FirmwareFaultAnswer answer = FirmwareFaultAnswer::CheckCondition;
    std::uint8_t senseKey = 0x4;   // CHECK CONDITION: hardware error unless told otherwise
    std::uint8_t asc = 0x44;
    std::uint8_t ascq = 0;
    std::optional<std::uint32_t> information;   // the sense's INFORMATION field
    std::uint32_t error = 5;       // the transport error's errno (EIO)
    std::uint32_t times = 1;
};

// A firmware image the scenario places on the host, made by the image
// builder (sim/emulator/firmware/FirmwareImage.h): `size` bytes in all, for a device
// kind and model ("" any model), carrying `version`; a corrupt image fails
// its checksum.
struct FirmwareFile {
    std::string path;
    std::string kind = "controller";
    std::string model;
    std::string version;
    std::uint32_t size = 0;
    bool corrupt = false;
};

// A 32-bit word of the performance monitoring record, set over the pattern.
struct RecordWord {
    std::uint32_t at = 0;      // byte offset in the record
    std::uint32_t value = 0;
};

// The performance monitoring record (A8h): the header and every entry hold
// a pattern of their offsets, the listed words override it.
struct PerformanceRecord {
    std::uint32_t version = 0;
    std::optional<std::uint32_t> length;           // dwTotalStructureLength; 5464 when absent
    std::optional<std::uint32_t> volumeOffset;     // the record's entry offsets (versions 105 on)
    std::optional<std::uint32_t> physicalOffset;
    std::vector<RecordWord> words;
};

// One debug log (77h): its bytes as hex, repeated.
struct DebugLogContent {
    std::uint8_t type = 0;
    std::string hex;
    std::uint32_t repeat = 1;
};

// One record of the controller's event log, kept in the event-log area of
// the reserved information sectors it writes.
struct ControllerEvent {
    std::uint16_t eventClass = 0;
    std::uint16_t subclass = 0;
    std::uint16_t detail = 0;
    std::vector<std::uint32_t> data;   // up to five data words
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint32_t seconds = 0;
};

struct Controller {
    std::string model;         // a product name of the product table ("" for the ids' own)
    std::string productId;     // the board's product text in its answers (default the model)
    std::string serial;        // unique; the key of its state
    std::string firmware;
    std::optional<std::uint32_t> boardId;   // subdevice and subvendor when absent
    int slot = 0;
    PciId pci;
    std::string driver;        // the host driver that owns it
    std::string transport;     // how commands reach it: "ciss", "bsg", "sg", "nqrdv", "npqi", "csmi", "nvme" ...
    std::string hbaMode;       // "RAID" or "HBA": the controller supports HBA mode and runs in this one
    bool unknownBoard = false; // its ids are admitted by no row on purpose: it is not detected
    std::string kind;          // "RAID", "HBA" or "NVMe": the driver and transport it implies
    std::string status = "OK";   // as the CSMI driver reports it
    std::uint16_t cacheSizeMiB = 0;
    Battery battery;
    Encryption encryption;
    std::vector<Enclosure> enclosures;
    std::vector<PhysicalDrive> drives;
    std::vector<Array> arrays;
    std::optional<Expander> expander;
    std::vector<Expander> sasExpanders;   // a tree of expanders instead of the one
    std::vector<NvmeNamespace> namespaces;
    NvmeDetails nvme;
    // Commands answered with unit attention, then with not ready, before the
    // first real answer (countdowns, in memory only).
    std::uint32_t unitAttentions = 0;
    std::uint32_t notReady = 0;

    // What the controller answers about itself.
    bool inquiry = false;                        // INQUIRY of LUN 0
    std::optional<std::vector<Sensor>> sensors;  // three sensors when absent
    std::optional<std::uint32_t> sensorCount;    // the count claimed, whatever the records
    std::optional<std::vector<HostMode>> hostModes;
    std::vector<std::string> hostAttributes;     // 40-byte records as hex; 87h replaces them (saved)
    std::optional<std::string> hostKey;
    bool aclEnabled = false;
    std::vector<AclEntry> acl;
    std::optional<std::uint32_t> reportedListLength;
    std::vector<ExtraPhysicalLun> extraPhysicalLuns;
    std::vector<ExternalLogicalUnit> externalLogicalUnits;
    std::optional<std::uint8_t> reportedPhys;
    std::vector<BoxExpander> expanders;
    std::vector<ExternalController> externalControllers;

    // How the host discovers it.
    std::optional<std::string> driverVersion;
    std::optional<std::uint32_t> driverVersionWord;
    std::string driverName = "Pelmatic RAID";
    std::optional<std::string> driverLine;
    std::uint32_t driverBuild = 1;
    std::optional<std::uint8_t> nativeSlot;
    std::optional<std::uint32_t> scsiHost;
    std::optional<std::uint32_t> csmiNode;
    std::uint32_t sepTarget = 0;
    std::optional<std::string> adapterName;
    std::vector<std::uint32_t> virtualAddress;   // bus, target, LUN
    bool identifyFails = false;
    IdentifyFields identify;
    std::vector<FeaturePage> featurePages;
    std::optional<std::uint16_t> featureTotalLength;   // 61h wTotalLength; the pages' end when absent
    std::optional<ExpansionAbility> expansion;
    std::uint32_t powermW = 0;                   // 66h dwCurrentControllerPowermW
    std::vector<ControllerPort> ports;           // 66h port tables, 64h connector modes
    std::optional<std::uint8_t> internalPortCount;   // the counts claimed, whatever the ports
    std::optional<std::uint8_t> externalPortCount;
    std::optional<std::uint32_t> subsystemLength;    // 66h dwTotalStructureLength
    std::uint16_t mnpDelay = 0;                  // 72h wMNPDelay
    std::uint16_t surfaceDelay = 0;              // 70h wSurfaceDelay; 0 the surface scan is off
    std::optional<CacheStatusFields> cache;      // C1h until a set replaces it
    std::optional<ParameterFields> controllerParameters;   // 64h until a set replaces it
    std::optional<PowerFields> power;            // EDh and EEh; refused when absent
    std::optional<OutOfBandFields> outOfBand;    // 80h; refused when absent
    std::uint8_t controllerTemperature = 0;
    std::uint8_t cacheTemperature = 0;
    std::uint8_t capacitorTemperature = 0;
    std::uint8_t maxParallelScans = 0;
    std::uint8_t currentParallelScans = 0;
    std::uint8_t ofaStatus = 0xFF;               // D4h initiate status
    std::uint8_t ofaPercent = 0;
    std::uint16_t ofaDelaySet = 0;
    std::uint16_t ofaDelayRemaining = 0;
    BackplaneProtocols backplaneProtocols;
    std::optional<ManufacturingFields> manufacturing;   // 82h; refused when absent
    // Read opcodes of the controller answered with CHECK CONDITION.
    std::vector<std::uint8_t> failingReads;
    std::uint8_t drivesPerBus = 0;               // identify's bDrivesPerBus
    bool supplementalInfo = true;
    bool pciIdInFile = true;
    bool boardIdInFile = true;
    bool openable = true;
    // Write opcodes of the controller answered with CHECK CONDITION.
    std::vector<std::uint8_t> failingWrites;
    // A cache module that failed its backup: recover (C3h) is accepted only then.
    bool cacheModuleFailed = false;
    // The debug token log (77h, log type 4) as hex; the command is refused
    // when absent, the controller's other logs are empty.
    std::optional<std::string> debugToken;
    // Identify (11h) reports support for extended drive maps.
    bool extendedDriveMaps = false;

    // Run time (saved): the cache module recovered, and what is paused.
    bool cacheModuleRecovered = false;
    BackgroundPause background;
    // Run time: the name 87h last sent (its bytes, at most
    // kHostAttributeNameBytes).
    std::string hostAttributeName;
    // The controller parameter block and the cache configuration status last
    // set (empty until set, their structure sizes once set).
    std::vector<std::uint8_t> parameters;
    std::vector<std::uint8_t> cacheStatus;
    Maintenance maintenance;
    // Device specifiers of the re-queries taken, in order (in memory only).
    std::vector<std::uint32_t> requeried;
    // The driver's reset request: answered busy this many times first (a
    // countdown, in memory only), or refused outright.
    std::uint32_t resetBusy = 0;
    bool resetFails = false;
    // Sense feature pages (61h) name the physical-drive re-query as
    // supported; read only when identify names the feature pages.
    bool requerySupported = false;
    // Run time (saved): the reset kinds taken, oldest first, at most
    // kMaxResets of them.
    std::vector<std::uint8_t> resets;
    static constexpr std::size_t kMaxResets = 64;
    // Inject Fault (FAh) is answered CHECK CONDITION.
    bool injectFaultRefused = false;
    // Run time (saved): the out-of-band records last set (80h sub-commands
    // 0, 3 and 5; empty until set), and a controller locked up by an
    // injected fault, which answers nothing until it is reset.
    std::vector<std::uint8_t> i2cRecord;
    std::vector<std::uint8_t> mctpRecord;
    std::vector<std::uint8_t> messageInterfaceRecord;
    bool lockedUp = false;
    // The length the debug log command (77h) reports for every log, whatever
    // bytes the log holds.
    std::optional<std::uint32_t> debugLogLength;
    // The link error counters (68h) of the phys listed, with the CSMI return
    // code each answers; the other phys answer zero counters.
    std::vector<LinkErrors> linkErrors;
    // Run time (saved): performance monitoring started (A7h) and not stopped (A9h).
    bool performanceMonitoring = false;
    // Firmware commands answered with faults, and the failure flags (bytes 1
    // and 2 of the reply, byte 1 low) that online activation validate and
    // initiate report; 0 reports none.
    std::vector<FirmwareFault> firmwareFaults;
    std::uint16_t ofaValidateFlags = 0;
    // The failure code abort answers (with response code 1) whatever the
    // activation; absent, abort answers by the activation's state.
    std::optional<std::uint8_t> ofaAbortCode;
    // The performance monitoring record; A8h is refused when absent.
    std::optional<PerformanceRecord> performanceRecord;
    // The debug logs by type; the debug token, when given, is log 4.
    std::vector<DebugLogContent> debugLogs;
    // Run time (saved): the debug log types cleared, which answer empty.
    std::vector<std::uint8_t> clearedDebugLogs;
    // 32-bit words set over the surface status answer (70h).
    std::vector<RecordWord> surfaceWords;
    // The controller reports SAS support (identify, bMoreControllerFlags bit 5).
    bool sas = false;
    // 32-bit words set over every box's bus parameters answer (65h).
    std::vector<RecordWord> busWords;
    // The firmware and option ROM revisions of the HBA mode (66h), as raw bytes.
    std::string hbaFirmwareRevision;
    std::string hbaOptionRomRevision;
    // Two ROM images (FCh toggles the active one) unless set.
    bool noRecoveryRom = false;
    // The cache module's firmware version; 6Ch replaces it (saved).
    std::string cacheModuleFirmware;
    // I2C ids whose NVRAM takes writes without keeping them (46h).
    std::vector<std::uint8_t> stuckNvram;
    // 32-bit words set over the drive erase progress answer (E5h), where
    // they fit in the transfer: its layout and logical drive states.
    std::vector<RecordWord> eraseWords;
    // Run time (saved): the active ROM image, 0 A and 1 B (FCh).
    std::uint8_t activeRomImage = 0;
    // Run time (saved): 256 bytes of backplane NVRAM per I2C id (46h).
    std::map<std::uint8_t, std::vector<std::uint8_t>> backplaneNvram;
    // Diagnostic answers: power supply load tests running by device index
    // (bits 1 and 2 of the maintenance flags), where the extended
    // maintenance flags are claimed, the maximum physical devices reported
    // in place of the one the drive indexes call for, the local NVRAM
    // record (43h: its bytes, the rest a fixed pattern, and its size), the
    // controller's own VPD 80h and 83h pages as whole pages, and the reads
    // that fail below the SCSI layer (a low-level error, no status).
    std::vector<std::uint8_t> loadTests;
    std::optional<std::uint16_t> maintenanceFlagsOffset;
    std::optional<std::uint16_t> maxPhysicalUnits;
    std::string localNvram;
    std::uint32_t localNvramSize = 4096;
    std::optional<std::string> vpd80;
    std::optional<std::string> vpd83;
    std::vector<std::uint8_t> lowLevelFailingReads;
    // Run time (saved): deferred drive updates queued (37h) by drive location,
    // applied at the next simulated reboot.
    std::map<std::string, DeferredDriveUpdate> deferredUpdates;
    // Serial console text pending on the controller, one line per event
    // notification (D0h, class 11) before the idle answer; a console command
    // (6Ah) is echoed as a line. A never-idle console repeats its last line.
    std::vector<std::string> consoleLines;
    bool consoleNeverIdle = false;
    // The event log: the ring's records from slot 0, the count (the number of
    // records when absent) and the start slot.
    std::vector<ControllerEvent> events;
    std::optional<std::uint16_t> eventCount;
    std::uint16_t eventStart = 0;
    // Run time (not saved): console lines read, commands echoed not yet read.
    std::size_t consoleRead = 0;
    std::vector<std::string> consoleEchoes;

    std::uint32_t BoardId() const;

    // O(1) through the indexes Reindex builds.
    const PhysicalDrive* FindDrive(const std::string& location) const;
    PhysicalDrive* FindDrive(const std::string& location);
    const LogicalDrive* FindLogicalDrive(int number) const;
    LogicalDrive* FindLogicalDrive(int number);
    // The drive or enclosure processor of a device index; -1 for none (and
    // for a removed drive).
    int DriveAt(std::uint16_t index) const;
    int EnclosureAt(std::uint16_t index) const;
    std::uint16_t DriveIndex(std::size_t position) const;
    std::uint16_t EnclosureIndex(std::size_t position) const;

    // Rebuilds the indexes; call after drives, enclosures or arrays change.
    void Reindex();

private:
    std::unordered_map<std::string, std::size_t> byLocation_;
    std::unordered_map<std::uint16_t, std::size_t> driveByIndex_;
    std::unordered_map<std::uint16_t, std::size_t> enclosureByIndex_;
    std::unordered_map<int, std::pair<std::size_t, std::size_t>> logicalByNumber_;
};

// A file the scenario places on the host (an absolute path).
struct HostFile {
    std::string path;
    std::string contents;
    std::uint32_t mode = 0644;
};

// A server whose system firmware keeps legacy variables instead of UEFI:
// the vendor's management library serves the variables (hexadecimal data,
// at most 256 bytes; writes are kept in the state), and the BIOS segment
// holds the firmware's IPL table.
struct LegacyVariable {
    std::string name;
    std::string data;
};

struct IplEntry {
    std::uint16_t deviceType = 0;
    std::uint8_t location = 0;
    std::string description;
};

struct LegacyFirmware {
    std::string library = "libqrasmintrfc.so.3.4";   // the name the library's path links to
    std::vector<LegacyVariable> variables;
    std::vector<IplEntry> ipl;
};

// A removable device of the host: its persistent name below
// /dev/disk/by-id/, the node it links to below /dev/ and, for the host's own
// boot partition, where the host mounted it.
struct RemovableDevice {
    std::string name;
    std::string node;
    std::string mountedAt;
};

struct Scenario {
    std::string name;
    std::string digest;   // of the scenario's JSON text, to tie a state file to it
    std::int64_t clockStart = 1767225600;  // 2026-01-01 00:00:00 UTC
    std::vector<Controller> controllers;
    std::vector<HostFile> hostFiles;
    std::vector<FirmwareFile> files;
    std::optional<LegacyFirmware> legacyFirmware;
    // The host's random source: a fixed sequence from the seed; with a
    // budget it fails once that many bytes were given.
    std::uint64_t randomSeed = 1;
    std::optional<std::uint64_t> randomBudget;
    std::vector<RemovableDevice> removableDevices;

    // False with a message naming the file (or "scenario") and the field's
    // path on bad input; `out` is left as it was then.
    static bool Load(const std::string& path, Scenario& out, std::string& error);
    static bool Parse(const std::string& text, Scenario& out, std::string& error);
    static bool FromJson(const nlohmann::json& j, Scenario& out, std::string& error);

    Controller* FindController(const std::string& serial);
    void Reindex();
};

// Limits of what a scenario may declare.
constexpr std::size_t kMaxNesting = 32;
constexpr std::size_t kMaxScenarioBytes = 16u << 20;
constexpr std::size_t kMaxControllers = 64;
constexpr std::size_t kMaxDrives = 1024;
constexpr std::size_t kMaxAnswerBytes = 16u << 20;
// The longest performance monitoring record the simulated host builds.
constexpr std::size_t kMaxPerformanceRecordBytes = 1u << 20;

// What the run-time stores hold at most: payloads at their structure sizes,
// blocks per logical or physical drive, and the bytes of a logical-drive block.
constexpr std::size_t kLogicalDriveConfigurationBytes = 1024;
constexpr std::size_t kControllerParameterBytes = 512;
constexpr std::size_t kOutOfBandRecordBytes = 256;
constexpr std::size_t kCacheStatusBytes = 512;
constexpr std::size_t kMaxStoredBlocks = 1024;
constexpr std::size_t kMinLogicalBlockBytes = 512;
constexpr std::size_t kMaxLogicalBlockBytes = 32768;

// The fields the host presentation and enclosure commands fill: host
// attribute records and their name, an enclosure's chassis serial number and
// switch configuration.
constexpr std::size_t kHostAttributeBytes = 40;
constexpr std::size_t kMaxHostAttributes = kMaxAnswerBytes / kHostAttributeBytes;
constexpr std::size_t kHostAttributeNameBytes = 8;
constexpr std::size_t kChassisSerialBytes = 32;
constexpr std::size_t kSwitchConfigurationBytes = 352;

// The part of a controller that commands change: its arrays (with their
// logical drives and spares), the states, firmware and written media of its
// drives, the firmware of its enclosures and its own, its encryption, its
// parameter block, cache configuration status and host attributes, its
// enclosures' chassis serials, register windows and switch configurations,
// and the configuration payloads and written blocks of its logical drives
// (see sim/state/RunTimeState.h).
// Reading refuses unknown members, wrong types and what does not fit the
// controller, with a message naming the member.
nlohmann::json ConfigurationToJson(const Controller& controller);
bool ConfigurationFromJson(const nlohmann::json& j, Controller& controller, std::string& error);

// The state file's form: {"controllers": {"<serial>": <configuration>}}.
// ApplyState puts each stored configuration on the controller of that serial
// (false, scenario unchanged, when one does not fit); StoreState writes every
// controller's configuration into `state`, keeping its other keys.
bool ApplyState(const nlohmann::json& state, Scenario& scenario, std::string& error);
void StoreState(const Scenario& scenario, nlohmann::json& state);
// A host file that stands for a variable of the server firmware; the state
// keeps what was written to those.
bool IsFirmwareVariable(const std::string& path);
// Writes one controller's configuration into `state`, keeping the others.
void StoreState(const Controller& controller, nlohmann::json& state);

// Checks that arrays name existing drives, no drive is used twice, RAID
// levels are known, logical drives fit their arrays, logical-drive numbers
// are unique, caching links name caching logical drives and the run-time
// stores stay within their bounds.
bool CheckConfiguration(const Controller& controller, std::string& error);

const char* KindName(DriveKind kind);

// Blocks a logical drive of a RAID level can hold on `drives` drives of
// `smallest` blocks each; 0 for an unknown level or too few drives.
std::uint64_t RaidCapacity(const std::string& raid, std::size_t drives, std::uint64_t smallest);

// FNV-1a-64 of a text as 16 lowercase hexadecimal digits.
std::string Digest(const std::string& text);

} // namespace Sim

#endif
