#ifndef VEK_SIM_SCENARIO_H
#define VEK_SIM_SCENARIO_H

// The simulated host's hardware: controllers, their enclosures, drives,
// arrays and logical drives, loaded from a JSON scenario file. Every object
// keeps its JSON object in `options`, so emulator code can read settings the
// model does not name.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sim {

enum class DriveKind { HDD, SSD, NVMe };

struct Enclosure {
    std::string port;          // "1I", "2E" ...
    int box = 0;
    int bays = 0;
    std::string vendor;
    std::string model;
    std::string serial;
    std::string firmware;
    nlohmann::json options;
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
    std::string state = "OK";
    nlohmann::json options;

    // "port:box:bay", as an administrator names the drive.
    std::string Location() const;
    std::uint64_t Bytes() const { return blocks * blockSize; }
};

struct LogicalDrive {
    int number = 0;            // 1-based, unique on its controller
    std::string raid;          // "0", "1", "10", "5", "50", "6", "60", "1ADM" ...
    std::uint64_t blocks = 0;
    std::uint32_t stripSizeKiB = 256;
    std::string status = "OK";
    nlohmann::json options;
};

struct Array {
    std::string id;            // "A", "B" ...
    std::vector<std::string> drives;   // locations of its data drives
    std::vector<std::string> spares;
    std::vector<LogicalDrive> logicalDrives;
    nlohmann::json options;
};

struct PciId {
    std::uint16_t vendor = 0;
    std::uint16_t device = 0;
    std::uint16_t subvendor = 0;
    std::uint16_t subdevice = 0;
    std::string address;       // "0000:03:00.0"
};

struct Controller {
    std::string model;
    std::string serial;        // unique; the key of its state
    std::string firmware;
    int slot = 0;
    PciId pci;
    std::string driver;        // the host driver that owns it
    std::string transport;     // how commands reach it: "ciss", "bsg", "sg", "nqrdv", "npqi", "csmi", "nvme" ...
    std::vector<Enclosure> enclosures;
    std::vector<PhysicalDrive> drives;
    std::vector<Array> arrays;
    // Commands answered with unit attention, then with not ready, before the first real answer.
    std::uint32_t unitAttentions = 0;
    std::uint32_t notReady = 0;
    nlohmann::json options;

    const PhysicalDrive* FindDrive(const std::string& location) const;
    PhysicalDrive* FindDrive(const std::string& location);
    const LogicalDrive* FindLogicalDrive(int number) const;
};

struct Scenario {
    std::string name;
    std::string digest;   // of the scenario's JSON text, to tie a state file to it
    std::int64_t clockStart = 1767225600;  // 2026-01-01 00:00:00 UTC
    std::vector<Controller> controllers;
    nlohmann::json options;

    // False with a message naming the file (or "scenario") on bad input;
    // `out` is left as it was then.
    static bool Load(const std::string& path, Scenario& out, std::string& error);
    static bool Parse(const std::string& text, Scenario& out, std::string& error);
    static bool FromJson(const nlohmann::json& j, Scenario& out, std::string& error);

    Controller* FindController(const std::string& serial);
};

// The part of a controller that write commands change: its arrays (with
// their logical drives) and the states of its drives, as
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
// levels are known and logical-drive numbers are unique.
bool CheckConfiguration(const Controller& controller, std::string& error);

const char* KindName(DriveKind kind);

} // namespace Sim

#endif
