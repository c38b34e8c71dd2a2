/*
 * Builds, as JSON text, the scenario that a benchmark parses to set up its simulated host. For
 * each controller it lays out enclosures, then drives, then arrays; the drive loop records a
 * port:box:bay string per drive and the array loop names members and spares by those strings, so
 * the drives must come first. The same two counts give the same text on each call.
 */
#ifndef VEK_BENCH_GENERATEDHOST_H
#define VEK_BENCH_GENERATEDHOST_H

// The generated hosts of the benchmarks: a scenario text for a number of
// controllers with a number of drives each.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Bench {

// Boxes of 16 bays on two internal ports and one external, arrays of 8
// data drives with one spare and two logical drives each, the rest
// unassigned.
inline std::string GeneratedHost(std::size_t controllers, std::size_t drives) {
    const std::size_t bays = 16;
    const char* const ports[] = {"1I", "2I", "3E"};
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t c = 0; c < controllers; ++c) {
        const std::string serial = "BN" + std::to_string(c);
        // Explicit arrays, so that a list which stays empty is written as [] and not as null.
        nlohmann::json enclosures = nlohmann::json::array(), disks = nlohmann::json::array(), arrays = nlohmann::json::array();
        // Rounded up, so a partly filled last box still gets an enclosure: 128 drives need 8
        // boxes, 130 need 9.
        const std::size_t boxes = (drives + bays - 1) / bays;
        for (std::size_t box = 1; box <= boxes; ++box)
            enclosures.push_back({{"port", ports[(box - 1) % 3]}, {"box", box}, {"bays", bays}, {"vendor", "VEK"},
                                  {"model", "VEK BP 16SFF"}, {"serial", serial + "E" + std::to_string(box)},
                                  {"firmware", "1.00"}});
        std::vector<std::string> locations;
        for (std::size_t d = 0; d < drives; ++d) {
            // Boxes and bays count from 1: d = 20 falls in box 2, bay 5, on port 2I, so its
            // location is 2I:2:5.
            const std::size_t box = d / bays + 1;
            const std::string port = ports[(box - 1) % 3];
            locations.push_back(port + ":" + std::to_string(box) + ":" + std::to_string(d % bays + 1));
            disks.push_back({{"port", port}, {"box", box}, {"bay", d % bays + 1}, {"interface", "SAS"},
                             {"blocks", 1172123568}, {"model", "VK600SAS"}, {"serial", serial + "D" + std::to_string(d)},
                             {"firmware", "A1"}});
        }
        int number = 1;
        // Nine consecutive drives per array, from the first half only: with 128 drives the last
        // array starts at 54, since 63 + 9 exceeds 64, which makes 7 arrays and leaves 65 drives
        // unassigned. Fewer than 18 drives give no array.
        for (std::size_t first = 0, a = 0; first + 9 <= drives / 2; first += 9, ++a) {
            nlohmann::json members = nlohmann::json::array();
            for (std::size_t k = 0; k < 8; ++k)
                members.push_back(locations[first + k]);
            nlohmann::json logical = nlohmann::json::array();
            for (int l = 0; l < 2; ++l)
                logical.push_back({{"number", number++}, {"raid", "5"}, {"blocks", 4000000}});
            arrays.push_back({{"id", std::string(1, static_cast<char>('A' + a))}, {"drives", members},
                              {"spares", {locations[first + 8]}}, {"logicalDrives", logical}});
        }
        char address[16];
        std::snprintf(address, sizeof address, "0000:%02zx:00.0", c + 3);
        list.push_back({{"serial", serial}, {"productId", "VEK RAID 8i"}, {"firmware", "2.10"}, {"driver", "qrdv"},
                        {"transport", "ciss"}, {"slot", c + 1},
                        {"pci", {{"vendor", "0xFE57"}, {"device", "0x7A01"}, {"subvendor", "0xFE58"}, {"subdevice", "0x0101"},
                                 {"address", address}}},
                        {"enclosures", enclosures}, {"drives", disks}, {"arrays", arrays}});
    }
    return nlohmann::json{{"name", "discovery benchmark"}, {"controllers", list}}.dump();
}

} // namespace Bench

#endif
