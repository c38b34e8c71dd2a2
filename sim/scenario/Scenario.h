#ifndef VEK_SIM_SCENARIO_SCENARIO_H
#define VEK_SIM_SCENARIO_SCENARIO_H

// The simulated host's hardware: controllers, their enclosures, drives,
// arrays and logical drives, loaded from a JSON scenario file. Every member
// the scenario may give is declared with its type in the headers below, one
// per kind of device; the reader refuses anything else. Members marked
// "run time" are changed by the emulated commands and are not read from the
// scenario. Countdowns, firmware download counts and the last SANITIZE
// action are test behaviour, not configuration: they are kept in memory only
// and never saved in the state.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/scenario/Controller.h"
#include "sim/scenario/HostParts.h"

namespace Sim {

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
