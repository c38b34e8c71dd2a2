#ifndef VEK_SIM_SCENARIO_CONTROLLER_H
#define VEK_SIM_SCENARIO_CONTROLLER_H

// One emulated RAID controller as the scenario gives it, with its
// enclosures, drives and arrays, and the indexes that find them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/scenario/ControllerParts.h"
#include "sim/scenario/Drives.h"
#include "sim/scenario/Enclosures.h"
#include "sim/scenario/LogicalDrives.h"

namespace Sim {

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
    // Where the drive erase progress answer (E5h) keeps its drive words.
    std::uint16_t eraseStateOffset = 32;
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

} // namespace Sim

#endif
