/*
 * Builds the text of a scenario of any size as nlohmann::json values that are dumped at the end. A
 * controller's serial comes from its number and starts the serials of its enclosures and drives,
 * which keeps them distinct. Neither count is checked, so a test can also ask for more than the
 * reader accepts.
 */
#ifndef VEK_TESTS_SIM_SCENARIO_SCENARIOGENERATOR_H
#define VEK_TESTS_SIM_SCENARIO_SCENARIOGENERATOR_H

// Makes the JSON text of a scenario with `controllers` controllers of
// `drives` SAS drives each, in enclosures of 24 bays, the first two drives
// of each controller mirrored in one logical drive.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace SimTest {

inline std::string GeneratedScenario(std::size_t controllers, std::size_t drives) {
    const std::size_t bays = 24;
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t c = 0; c < controllers; ++c) {
        std::string serial = "GEN" + std::to_string(c);
        nlohmann::json enclosures = nlohmann::json::array(), disks = nlohmann::json::array();
        // Rounds up to whole enclosures: 40 drives give boxes 1 and 2, 48 drives also two, and no
        // drives none.
        for (std::size_t box = 1; (box - 1) * bays < drives; ++box)
            enclosures.push_back({{"port", "1I"}, {"box", box}, {"bays", bays}, {"vendor", "VEK"},
                                  {"model", "BP24"}, {"serial", serial + "B" + std::to_string(box)}});
        // Boxes and bays count from 1, so drive 24 is box 2, bay 1.
        for (std::size_t d = 0; d < drives; ++d)
            disks.push_back({{"port", "1I"}, {"box", d / bays + 1}, {"bay", d % bays + 1}, {"kind", "HDD"},
                             {"interface", "SAS"}, {"blocks", 2000000}, {"model", "VK1G"},
                             {"serial", serial + "D" + std::to_string(d)}, {"firmware", "A1"}});
        nlohmann::json arrays = nlohmann::json::array();
        // The mirror names 1I:1:1 and 1I:1:2, which exist from two drives on; with fewer the list
        // of arrays stays empty.
        if (drives >= 2)
            arrays.push_back({{"id", "A"}, {"drives", {"1I:1:1", "1I:1:2"}},
                              {"logicalDrives", {{{"number", 1}, {"raid", "1"}, {"blocks", 1000000}}}}});
        list.push_back({{"serial", serial}, {"productId", "VEK RAID 8i"}, {"firmware", "1.00"}, {"transport", "ciss"},
                        {"slot", c}, {"enclosures", enclosures}, {"drives", disks}, {"arrays", arrays}});
    }
    return nlohmann::json{{"name", "generated"}, {"controllers", list}}.dump();
}

} // namespace SimTest

#endif
