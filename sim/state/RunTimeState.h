#ifndef VEK_SIM_STATE_RUNTIMESTATE_H
#define VEK_SIM_STATE_RUNTIMESTATE_H

// The members of a controller's saved configuration beyond its arrays and
// drive states: what commands change at run time.
//
//   "firmware": "2.10",
//   "encryption": {"enabled": true, "state": 3},
//   "parameters": "<hex>", "cacheStatus": "<hex>"       ("" until set)
//   "hostAttributes": ["<hex>", ...], "hostAttributeName": "<hex>",
//   "enclosures": {"1I:1": {"firmware": "1.04", "window": 0, "switchConfiguration": "<hex>",
//                           "chassisSerial": "<hex>"}},
//   "drives": {"1I:1:1": {"firmware": "A101", "media": {"<lba>": "<hex>"}, "eraseWord": 0,
//                         "eraseReadsSeen": 0, "statistics": [6 numbers], "risCleared": true,
//                         "controllerErase": true}},
//   "logicalDrives": {"1": {"configuration": "<hex>", "blocks": {"<lba>": "<hex>"}}}
//
// "drives" and "logicalDrives" are the whole truth when present: media and
// blocks of what they do not name are none; so is "enclosures" for chassis
// serials, which it names only once sent. Blocks are kept sparse, keyed by
// their decimal LBA, one hexadecimal text each. What commands sent as bytes
// (names, serials, configurations) is kept as hexadecimal text too, so any
// byte survives the file.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/scenario/Scenario.h"

namespace Sim {

// Bytes as lowercase hexadecimal text, two digits each.
std::string HexText(const std::uint8_t* bytes, std::size_t length);
std::string HexText(const std::vector<std::uint8_t>& bytes);
std::string HexText(const std::string& bytes);

// Value of a hexadecimal digit, -1 for any other character.
int HexDigit(char c);

// The names of the members below.
const std::vector<std::string>& RunTimeMemberNames();

// Adds the run-time members of a controller to its configuration.
void RunTimeToJson(const Controller& controller, nlohmann::json& out);

// Reads the run-time members present in `j` into the controller, whose
// arrays are already read and indexed. False with a message naming the
// member; the bounds are checked by CheckRunTime.
bool RunTimeFromJson(const nlohmann::json& j, Controller& controller, std::string& error);

// The run-time stores are within their bounds: payloads empty or at their
// structure sizes, at most kMaxStoredBlocks blocks per drive, each at its
// drive's block size and inside its capacity, and the host attributes,
// chassis serials and switch configurations within their fields.
bool CheckRunTime(const Controller& controller, std::string& error);

// Keeps a written block by its LBA; one of zeros leaves none there unless
// `zerosKept`.
void KeepBlock(std::map<std::uint64_t, std::vector<std::uint8_t>>& blocks, std::uint64_t lba,
               std::vector<std::uint8_t> bytes, bool zerosKept = false);

// Block 0 of a logical drive whose scenario sets a boot signature reads
// otherwise until written, so zeros written there are kept.
bool KeepsZeros(const LogicalDrive& drive, std::uint64_t lba);

} // namespace Sim

#endif
