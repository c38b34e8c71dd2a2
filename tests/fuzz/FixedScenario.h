/*
 * Supplies one ready-made simulated setup, so that a harness can build a host for every input
 * without reading a scenario file. FixedScenario() hands FixedScenarioText() to
 * Sim::Scenario::Parse on its first call, and later calls return the same const object. Both
 * functions are inline, so several sources can include the header and still share that one object.
 */
#ifndef VEK_TESTS_FUZZ_FIXEDSCENARIO_H
#define VEK_TESTS_FUZZ_FIXEDSCENARIO_H

// The small scenario the state and emulator harnesses run on: two
// controllers, a few drives, an array with one logical drive and an
// enclosure.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/scenario/Scenario.h"

namespace FuzzSupport {

// Entries under "drives" and "spares" name a drive as port:box:bay, so "1I:1:2" is the drive in
// bay 2 of box 1 on port 1I. Moving a drive means changing these references too.
inline const char* FixedScenarioText() {
    return R"({
  "name": "fuzz",
  "controllers": [
    {
      "productId": "FZ RAID 4i", "serial": "FZ4I0001", "firmware": "1.00", "slot": 0,
      "pci": { "vendor": "0xFE57", "device": "0x7A01", "subvendor": "0xFE58", "subdevice": "0x0101", "address": "0000:03:00.0" },
      "driver": "qrdv", "transport": "ciss",
      "enclosures": [ { "port": "1I", "box": 1, "bays": 4, "vendor": "FZ", "model": "BP4", "serial": "BP0001", "firmware": "0.1" } ],
      "drives": [
        { "port": "1I", "box": 1, "bay": 1, "kind": "HDD", "interface": "SAS", "blocks": 2048, "model": "FZHDD", "serial": "D1", "firmware": "A1" },
        { "port": "1I", "box": 1, "bay": 2, "kind": "HDD", "interface": "SAS", "blocks": 2048, "model": "FZHDD", "serial": "D2", "firmware": "A1" },
        { "port": "1I", "box": 1, "bay": 3, "kind": "SSD", "interface": "SATA", "blocks": 1024, "blockSize": 4096, "model": "FZSSD", "serial": "D3", "firmware": "S1" }
      ],
      "arrays": [ { "id": "A", "drives": ["1I:1:1", "1I:1:2"], "spares": ["1I:1:3"],
                    "logicalDrives": [ { "number": 1, "raid": "1", "blocks": 2000 } ] } ]
    },
    {
      "productId": "FZ RAID 8e", "serial": "FZ8E0002", "firmware": "2.00", "slot": 1,
      "pci": { "vendor": "0xFE57", "device": "0x7A01", "subvendor": "0xFE58", "subdevice": "0x0102", "address": "0000:04:00.0" },
      "driver": "qrdv", "transport": "ciss",
      "drives": [ { "port": "1E", "box": 1, "bay": 1, "kind": "SSD", "interface": "SAS", "blocks": 4096, "model": "FZSSD", "serial": "E1", "firmware": "S2" } ],
      "arrays": []
    }
  ]
})";
}

// Parsed once; a scenario that does not load is a fault of the harness.
inline const Sim::Scenario& FixedScenario() {
    // A local static is initialised once, even when threads race for it. Aborting on a parse error
    // keeps a harness from running every input over a scenario that did not load.
    static const Sim::Scenario scenario = [] {
        Sim::Scenario s;
        std::string error;
        if (!Sim::Scenario::Parse(FixedScenarioText(), s, error)) {
            std::fprintf(stderr, "fixed scenario: %s\n", error.c_str());
            std::abort();
        }
        return s;
    }();
    return scenario;
}

} // namespace FuzzSupport

#endif
