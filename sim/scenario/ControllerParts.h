#ifndef VEK_SIM_SCENARIO_CONTROLLERPARTS_H
#define VEK_SIM_SCENARIO_CONTROLLERPARTS_H

// The parts of a controller as the scenario gives them: its ids, battery and
// encryption, the answers of its sense commands, its ports and sensors, the
// devices behind it beyond drives and enclosures, and what its maintenance,
// background, firmware and log commands keep.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/scenario/DeviceParts.h"

namespace Sim {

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

// What an expander and an external controller behind the controller both
// report of themselves: their inquiry names and firmware, the port they are
// seen through, a WWID, their paths and the active one, and an identify
// that fails.
struct PeripheryIdentity {
    std::string vendor;
    std::string product;
    std::string firmware;
    std::string port;
    std::optional<std::string> wwid;     // 8 bytes as hex
    std::vector<DevicePath> paths;
    std::uint8_t activePath = 0;
    bool identifyFails = false;
};

// An expander behind the controller: in the box of a box index, or of
// none (box index 255).
struct BoxExpander : PeripheryIdentity {
    std::uint16_t index = 0;             // device index
    int box = 0;
    std::uint8_t boxIndex = 255;
};

// An external array controller behind one of the controller's ports: its
// LUN holds its device index in byte 0 and its remote box index in byte 3.
struct ExternalController : PeripheryIdentity {
    std::uint8_t index = 0;
    std::uint8_t remoteBox = 0;
    // Its identification page: a vendor-specific descriptor whose bytes 16
    // to 19 hold the management address (4 bytes as hex, in that order),
    // then NAA descriptors of 8 bytes each, in page order.
    std::optional<std::string> managementAddress;
    std::vector<std::string> naa;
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

// A deferred drive update the controller keeps: the status and request
// blocks Sense Deferred Update Status (27h) answers, 156 bytes, and the
// firmware version the image carries.
constexpr std::size_t kDeferredUpdateBytes = 156;
struct DeferredDriveUpdate {
    std::vector<std::uint8_t> blocks;
    std::string firmware;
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

} // namespace Sim

#endif
