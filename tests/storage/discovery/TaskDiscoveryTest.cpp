/*
 * Checks the surface scan task that task discovery puts below a controller. One simulated
 * controller is reused for every case: its delay and its failing reads are changed in the model,
 * the old task is removed, discovery runs again and the new task is compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/discovery/DiscoverTasks.h"
#include "storage/schema/Tasks.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace TK = Interface::StorageMod::Tasks;
typedef DiscoverySim::DevicePtr DevicePtr;

const char* const kScenario = R"({"controllers": [
  {"serial": "T1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss", "surfaceDelay": 3,
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"}}]})";

class SurfaceScanTask : public DiscoverySim::Test {
protected:
    SurfaceScanTask() : DiscoverySim::Test(kScenario) {}

    // The task after one run: its name and status.
    std::vector<DevicePtr> Tasks() {
        DevicePtr controller = FirstController();
        // The run must report success even in the case where the read fails.
        EXPECT_TRUE(Run<Operations::DiscoverTasks>(controller)) << "the run never fails";
        return Below(controller, TK::ATTR_VALUE_TYPE_TASK);
    }
};

TEST_F(SurfaceScanTask, StatusFollowsTheDelay) {
    // The loop and Tasks both start from FirstController, so the controllers have to be discovered
    // before either is used.
    DiscoverControllers();
    // A delay of 3 means running and 0 means stopped. With a failing read the task still appears,
    // but its status is empty despite the delay of 3.
    const struct {
        std::uint16_t delay;
        bool fails;
        const char* status;
    } cases[] = {
        {3, false, TK::ATTR_VALUE_TASK_STATUS_RUNNING},
        {0, false, TK::ATTR_VALUE_TASK_STATUS_STOPPED},
        {3, true, ""},
    };
    for (const auto& c : cases) {
        sim.Model().controllers[0].surfaceDelay = c.delay;
        // The list is assigned in every case, so a failure set by one case cannot carry over to
        // another.
        sim.Model().controllers[0].failingReads = c.fails ? std::vector<std::uint8_t>{0x70} : std::vector<std::uint8_t>{};
        // A task's identity is its path text, which a new one lacks until
        // it is held: a re-enumeration's stale sweep removes the old one.
        for (const DevicePtr& t : Below(FirstController(), TK::ATTR_VALUE_TYPE_TASK))
            FirstController()->clear(t);
        std::vector<DevicePtr> tasks = Tasks();
        ASSERT_EQ(1u, tasks.size());
        EXPECT_EQ("SurfaceScan", tasks[0]->getValueFor(TK::ATTR_NAME_TASK_NAME));
        EXPECT_EQ(TK::ATTR_VALUE_TASK_TYPE_SURFACE_SCAN, tasks[0]->getValueFor(TK::ATTR_NAME_TASK_TYPE));
        EXPECT_EQ(c.status, tasks[0]->getValueFor(TK::ATTR_NAME_TASK_STATUS)) << c.delay << " " << c.fails;
    }
}

} // namespace
