#ifndef VEK_SIM_SCENARIO_ENCLOSURES_H
#define VEK_SIM_SCENARIO_ENCLOSURES_H

// A controller's enclosures (boxes) as the scenario gives them: identity,
// enclosure processor, bus parameters, NVRAM images and firmware faults.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/scenario/DeviceParts.h"

namespace Sim {

// One manufacturing inquiry entry of an enclosure processor.
struct EnclosureVersion {
    bool valid = true;
    std::uint8_t type = 0;
    std::string version;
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

} // namespace Sim

#endif
