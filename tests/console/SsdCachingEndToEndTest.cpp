// Runs vekcli-sim on an SSD caching pair and an orphaned caching volume:
// each member shows its role, the pair's policy, line and state as the
// controller keeps them, and compares the output byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// Shows three logical drives of one scenario and compares each complete view, so a line added,
// lost or moved fails the test. The three views differ in which caching lines follow the drive
// type, and that is what sets a cached data volume, its cache volume and a cache volume without a
// partner apart.
const std::string kPair = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/ssd-caching-pair.json";

// Logical drives 1 and 4 are the pair: both name primary LUN 1 and cache LUN 4 and repeat the same
// line size, write policy and state. Only the data side prints an acceleration method, and the
// association line is worded differently on each side. Logical drive 5 lies on the same two SSDs
// as 4 and is also of type Cache, yet its view ends at the drive type, as it has no pair whose
// settings could be shown.
TEST_F(Console, SsdCachingPairMembersShowTheirRoleAndThePairSettings) {
    // The blanks count as well, such as the two after "Caching:" and the two empty lines that
    // close each view. The full stripe equals the strip size, for example 256 KB for logical drive
    // 1, because a RAID 1 pair holds one drive's worth of data. Each case also expects exit code
    // 0, for the volume without a partner too.
    expectRuns({
    {{"ctrl", "slot=3", "ld", "1", "show"},
     "\n"
     "Dravin in Slot 3\n"
     "\n"
     "   Array A\n"
     "\n"
     "      Logical Drive: 1\n"
     "         Size: 190.73 GB\n"
     "         Fault Tolerance: 1\n"
     "         Heads: 255\n"
     "         Sectors Per Track: 32\n"
     "         Cylinders: 65535\n"
     "         Strip Size: 256 KB\n"
     "         Full Stripe Size: 256 KB\n"
     "         Status: OK\n"
     "         Unrecoverable Media Errors: None\n"
     "         Caching:  Enabled\n"
     "         Unique Identifier: 6053432D4D41494E0000000000000001\n"
     "         Mirror Group 1:\n"
     "            physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 460 GB, OK)\n"
     "         Mirror Group 2:\n"
     "            physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 460 GB, OK)\n"
     "         Drive Type: Data\n"
     "         Cache Line Size: 64 KB\n"
     "         Cache Write Policy: writeback\n"
     "         Cache Write Policy Status: OK\n"
     "         Caching Association: Flexora 4.0 for Logical Drive\n"
     "         Primary LUN: 1\n"
     "         Cache LUN: 4\n"
     "         LU Cache State: Good\n"
     "         LD Acceleration Method: Flexora 4.0\n"
     "\n"
     "\n",
     0},
    {{"ctrl", "slot=3", "ld", "4", "show"},
     "\n"
     "Dravin in Slot 3\n"
     "\n"
     "   Flexora 4.0 array B\n"
     "\n"
     "      Logical Drive: 4\n"
     "         Size: 19.07 GB\n"
     "         Fault Tolerance: 1\n"
     "         Heads: 255\n"
     "         Sectors Per Track: 32\n"
     "         Cylinders: 65535\n"
     "         Strip Size: 64 KB\n"
     "         Full Stripe Size: 64 KB\n"
     "         Status: OK\n"
     "         Unrecoverable Media Errors: None\n"
     "         Caching:  Enabled\n"
     "         Unique Identifier: 6053432D4D41494E0000000000000004\n"
     "         Mirror Group 1:\n"
     "            physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SAS SSD, 102 GB, OK)\n"
     "         Mirror Group 2:\n"
     "            physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SAS SSD, 102 GB, OK)\n"
     "         Drive Type: Cache\n"
     "         Cache Line Size: 64 KB\n"
     "         Cache Write Policy: writeback\n"
     "         Cache Write Policy Status: OK\n"
     "         Caching Association: Cache LUN\n"
     "         Primary LUN: 1\n"
     "         Cache LUN: 4\n"
     "         LU Cache State: Good\n"
     "\n"
     "\n",
     0},
    {{"ctrl", "slot=3", "ld", "5", "show"},
     "\n"
     "Dravin in Slot 3\n"
     "\n"
     "   Flexora 4.0 array B\n"
     "\n"
     "      Logical Drive: 5\n"
     "         Size: 19.07 GB\n"
     "         Fault Tolerance: 1\n"
     "         Heads: 255\n"
     "         Sectors Per Track: 32\n"
     "         Cylinders: 65535\n"
     "         Strip Size: 64 KB\n"
     "         Full Stripe Size: 64 KB\n"
     "         Status: OK\n"
     "         Unrecoverable Media Errors: None\n"
     "         Caching:  Enabled\n"
     "         Unique Identifier: 6053432D4D41494E0000000000000005\n"
     "         Mirror Group 1:\n"
     "            physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SAS SSD, 102 GB, OK)\n"
     "         Mirror Group 2:\n"
     "            physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SAS SSD, 102 GB, OK)\n"
     "         Drive Type: Cache\n"
     "\n"
     "\n",
     0},
    }, kPair);
}

} // namespace
