// A controller that states a physical device list longer than the host can
// hold: the run is made under a cap on its address space, so the list's
// handles (or their copy for a discovery step) cannot be allocated.

#include <gtest/gtest.h>

#include <string>

#include "tests/common/LowMemoryChild.h"
#include "tests/console/ConsoleFixture.h"

namespace VEKTEST {
namespace {

const std::string kUnholdable = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/physical-list-unholdable.json";

class DeviceListMemory : public Console {};

TEST_F(DeviceListMemory, AListTheHostCannotHoldFailsThatControllersListingInsteadOfAbortingTheRun) {
    SKIP_WITHOUT_ADDRESS_SPACE_CAP();
    // The tighter cap fails the list as it is made, the looser one its copy
    // for each discovery step once the whole list is held.
    for (const char* kib : {"500000", "1500000"}) {
        Options options;
        options.scenario = kUnholdable;
        options.withState = false;
        options.prefix = {"/bin/sh", "-c", std::string("ulimit -v ") + kib + " && exec \"$0\" \"$@\""};
        const Outcome r = run({"ctrl", "all", "show", "config"}, options);
        EXPECT_EQ(r.signal, 0) << kib;
        EXPECT_EQ(r.exitCode, 0) << kib;
        // The first controller's drives are still found by index; its
        // enclosure processor, known only from the list, is not listed.
        EXPECT_EQ(r.out, kDefaultSlot0Config + kDefaultSlot3Config) << kib;
    }
}

} // namespace
} // namespace VEKTEST
