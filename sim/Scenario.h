#ifndef VEK_SIM_SCENARIO_H
#define VEK_SIM_SCENARIO_H

// The simulated host's hardware: controllers, their enclosures, drives,
// arrays and logical drives, loaded from a JSON scenario file. Every member
// the scenario may give is declared here with its type; the reader refuses
// anything else. Members marked "run time" are changed by the emulated
// commands and are not read from the scenario.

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

// Bytes a target received by WRITE BUFFER or DOWNLOAD MICROCODE (run time).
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

struct Enclosure {
    std::string port;          // "1I", "2E" ...; external when it ends in 'E'
    int box = 0;
    int bays = 0;
    bool processor = true;     // an enclosure processor answers for it
    std::string vendor;
    std::string model;
    std::string serial;
    std::string firmware;
    std::optional<std::uint16_t> index;          // device index of its processor
    std::optional<std::string> sasAddress;       // 16 hex digits
    std::vector<EnclosureVersion> versions;      // empty: one entry of its firmware
    std::uint32_t statusBufferSize = 64;
    std::uint32_t notReady = 0;                  // TEST UNIT READY countdown
    std::uint32_t writeBufferBusy = 0;           // TASK SET FULL countdown
    std::uint8_t autoRevision = 0x05;
    std::string switchConfiguration;             // start value; WRITE BUFFER replaces it
    // Sense bus parameters: the alarm bytes as the box reports them, the
    // first enclosure processor type, its paths and the active one.
    std::uint8_t alarmValid = 0;
    std::uint8_t alarmStatus = 0;
    std::uint8_t temperatureStatus = 0;
    std::uint8_t sepType = 0;
    std::vector<DevicePath> paths;
    std::uint8_t activePath = 0;
    // Run time.
    std::optional<std::string> chassisSerial;
    std::uint8_t window = 0;
    FirmwareDownload firmwareDownload;

    bool External() const { return !port.empty() && port.back() == 'E'; }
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
    std::optional<std::uint64_t> failReadAt;          // an LBA whose reads fail
    std::uint32_t notReady = 0;
    std::uint32_t writeBufferBusy = 0;
    std::uint64_t risStart = 0;                  // reserved information sector
    std::uint32_t risBlocks = 0;
    std::uint8_t zjm = 0;
    // The SCSI peripheral type its inquiry reports (a tape's 01h, a disk's
    // 00h when absent) and the inquiry's vendor; its paths and the active one.
    std::optional<std::uint8_t> deviceType;
    std::string vendor = "VEK";
    bool quickBootRestore = false;               // the inquiry's "BR-" signature
    std::vector<DevicePath> paths;
    std::uint8_t activePath = 0;
    // Run time.
    std::map<std::uint64_t, std::vector<std::uint8_t>> media;   // written blocks by LBA
    std::optional<std::uint8_t> sanitize;        // the last accepted service action
    FirmwareDownload firmwareDownload;

    // "port:box:bay", as an administrator names the drive.
    std::string Location() const;
    // A drive pulled from its bay (state "Removed"): the controller no
    // longer reports it anywhere.
    bool Removed() const { return state == "Removed"; }
    std::uint64_t Bytes() const { return blocks * blockSize; }
};

struct LogicalDrive {
    int number = 0;            // 1-based, unique on its controller
    std::string raid;          // "0", "1", "10", "5", "50", "6", "60", "1ADM" ...
    std::uint64_t blocks = 0;
    std::uint32_t stripSizeKiB = 256;
    std::string status = "OK";
    std::optional<std::string> uniqueId;         // 32 hex digits
    int cachedBy = 0;          // the caching logical drive's number, 0 none
    RawAnswers raw;
    std::uint32_t notReady = 0;
    // A logical drive under transformation: the data drives of its
    // original configuration.
    std::vector<std::string> originalDrives;
    std::uint8_t parityGroups = 2;             // of RAID 50 and 60
};

struct Array {
    std::string id;            // "A", "B" ...
    std::vector<std::string> drives;   // locations of its data drives
    std::vector<std::string> spares;
    std::vector<LogicalDrive> logicalDrives;
    bool caching = false;      // an SSD caching array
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
};

struct Expander {
    std::optional<std::string> sasAddress;
    bool fanout = false;
    std::uint8_t wide = 4;     // adapter phys of its port
};

// One temperature sensor of the controller.
struct Sensor {
    std::uint8_t location = 0;
    std::uint32_t current = 0;
    std::uint32_t highest = 0;
    std::uint16_t feedsController = 0;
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

struct Controller {
    std::string model;
    std::string serial;        // unique; the key of its state
    std::string firmware;
    std::optional<std::uint32_t> boardId;   // subdevice and subvendor when absent
    int slot = 0;
    PciId pci;
    std::string driver;        // the host driver that owns it
    std::string transport;     // how commands reach it: "ciss", "bsg", "sg", "nqrdv", "npqi", "csmi", "nvme" ...
    std::string status = "OK";   // as the CSMI driver reports it
    std::uint16_t cacheSizeMiB = 0;
    Battery battery;
    Encryption encryption;
    std::vector<Enclosure> enclosures;
    std::vector<PhysicalDrive> drives;
    std::vector<Array> arrays;
    std::optional<Expander> expander;
    std::vector<NvmeNamespace> namespaces;
    // Commands answered with unit attention, then with not ready, before the first real answer.
    std::uint32_t unitAttentions = 0;
    std::uint32_t notReady = 0;

    // What the controller answers about itself.
    bool inquiry = false;                        // INQUIRY of LUN 0
    std::optional<std::vector<Sensor>> sensors;  // three sensors when absent
    std::optional<std::uint32_t> sensorCount;    // the count claimed, whatever the records
    std::optional<std::vector<HostMode>> hostModes;
    std::vector<std::string> hostAttributes;     // 40-byte records as hex; 87h replaces them
    std::optional<std::string> hostKey;
    bool aclEnabled = false;
    std::vector<AclEntry> acl;
    std::optional<std::uint32_t> reportedListLength;
    std::vector<ExtraPhysicalLun> extraPhysicalLuns;
    std::vector<ExternalLogicalUnit> externalLogicalUnits;
    std::optional<std::uint8_t> reportedPhys;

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
    bool identifyFails = false;                  // NVMe identify and controller identify (11h) fail
    std::uint8_t drivesPerBus = 0;               // identify's bDrivesPerBus
    bool supplementalInfo = true;
    bool pciIdInFile = true;
    bool boardIdInFile = true;
    bool openable = true;

    // Run time.
    std::string hostAttributeName;

    // The driver version and status, by key, for code that reads them so;
    // Reindex fills it.
    nlohmann::json options;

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

struct Scenario {
    std::string name;
    std::string digest;   // of the scenario's JSON text, to tie a state file to it
    std::int64_t clockStart = 1767225600;  // 2026-01-01 00:00:00 UTC
    std::vector<Controller> controllers;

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
constexpr std::size_t kMaxControllers = 64;
constexpr std::size_t kMaxDrives = 1024;
constexpr std::size_t kMaxAnswerBytes = 16u << 20;

// The part of a controller that write commands change: its arrays (with
// their logical drives and spares) and the states of its drives, as
// {"arrays": [...], "driveStates": {"1I:1:1": "Failed", ...}}.
nlohmann::json ConfigurationToJson(const Controller& controller);
bool ConfigurationFromJson(const nlohmann::json& j, Controller& controller, std::string& error);

// The state file's form: {"controllers": {"<serial>": <configuration>}}.
// ApplyState puts each stored configuration on the controller of that serial
// (false, scenario unchanged, when one does not fit); StoreState writes every
// controller's configuration into `state`, keeping its other keys.
bool ApplyState(const nlohmann::json& state, Scenario& scenario, std::string& error);
void StoreState(const Scenario& scenario, nlohmann::json& state);

// Checks that arrays name existing drives, no drive is used twice, RAID
// levels are known, logical drives fit their arrays, logical-drive numbers
// are unique and caching links name caching logical drives.
bool CheckConfiguration(const Controller& controller, std::string& error);

const char* KindName(DriveKind kind);

// Blocks a logical drive of a RAID level can hold on `drives` drives of
// `smallest` blocks each; 0 for an unknown level or too few drives.
std::uint64_t RaidCapacity(const std::string& raid, std::size_t drives, std::uint64_t smallest);

// FNV-1a-64 of a text as 16 lowercase hexadecimal digits.
std::string Digest(const std::string& text);

} // namespace Sim

#endif
