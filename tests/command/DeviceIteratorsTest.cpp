/*
 * Runs the adapter, physical device and logical device iterators against a simulated host and
 * checks what they list. A fixture test installs the host, takes the controller's handle from an
 * adapter iteration, wraps it in a device and builds the other iterators on that device. Handles
 * are strings, so results are checked by unpacking them into numbered fields, and traffic by
 * counting opcodes in the emulator's history. The driver lists, the mask type and the read-command
 * cache are shared by the whole process, so what one test leaves in them reaches the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/DiscoveryCache.h"
#include "command/PhysicalDeviceIterator.h"
#include "command/SCSIDevice.h"
#include "command/StorageAdapterIterator.h"
#include "command/admission/ControllerAdmission.h"
#include "sim/host/Host.h"
#include "system/SysModUtils.h"
#include "tests/command/FreshCommandCache.h"

namespace D = Interface::SysMod::Discovery;
using Operations::ControllerAdmission;

namespace {

// A parse error is recorded as a test failure but does not stop the run: the caller still gets the
// scenario, in whatever state the parser left it.
Sim::Scenario ScenarioOf(const std::string& json) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Parse(json, s, error)) << error;
    return s;
}

// A native-driver controller with three drives, an enclosure and three logical drives.
const char* const kNative = R"({"controllers": [{"serial": "NQ00", "productId": "VEK RAID 8i", "driver": "nqrdv",
    "pci": {"vendor": "0xfe57", "device": "0x7a01", "subvendor": "0xfe58", "subdevice": "0x0101",
            "address": "0000:03:00.0"},
    "enclosures": [{"port": "1I", "box": 1, "bays": 8, "index": 9}],
    "drives": [
        {"port": "1I", "box": 1, "bay": 1, "blocks": 100000},
        {"port": "1I", "box": 1, "bay": 2, "blocks": 100000, "index": 5},
        {"port": "1I", "box": 1, "bay": 3, "blocks": 100000, "index": 3}],
    "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
        {"number": 1, "raid": "1", "blocks": 1000}, {"number": 3, "raid": "1", "blocks": 1000}]}]}]})";

// Unpacks a handle into its 28 fields so that tests can address them by position. The tests below
// rely on field 19 holding the device's index or number as decimal text, and field 23 its type.
std::vector<std::string> Fields(const std::string& handle) {
    std::string f[28];
    Core::SysMod::toPropertyTable(handle, f);
    return std::vector<std::string>(f, f + 28);
}

// Counts the commands since the history was last cleared whose first CDB byte is the opcode. The
// check for an empty CDB must come first, or reading byte 0 would be out of range.
int Sent(Sim::Host& sim, std::uint8_t opcode) {
    int n = 0;
    for (const Sim::Command& c : sim.Controllers().History())
        if (!c.cdb.empty() && c.cdb[0] == opcode) ++n;
    return n;
}

// The cache is reset before and after each test because it outlives the fixture: lists or switches
// left by one test would change how many commands the next one sends.
struct NativeController : ::testing::Test {
    Sim::Host sim{ScenarioOf(kNative)};
    void SetUp() override {
        sim.Install();
        ResetCommandCache();
    }
    void TearDown() override {
        ResetCommandCache();
    }
    // Runs a fresh adapter iteration on every call. With no adapter found it records a failure and
    // returns an empty string instead of calling front() on an empty vector, so callers can stop
    // on an empty handle.
    std::string Controller() {
        StorageAdapterIterator adapters;
        EXPECT_EQ(adapters.m_controllers.size(), 1u);
        return adapters.m_controllers.empty() ? std::string() : adapters.m_controllers.front();
    }
};

// The handle fields the predicate reads.
void AdapterFields(std::string (&f)[28], const std::string& pci, const std::string& subsystem,
                   const std::string& driver, const std::string& node = "/dev/qrdv0") {
    // Fields not set below stay empty, so a result depends on these four alone.
    for (std::string& s : f) s.clear();
    f[0] = pci;
    f[1] = subsystem;
    f[4] = node;
    f[11] = driver;
}

} // namespace

// The predicate accepts all the table's cases, even those typed 9, so the type is what tells them
// apart. The nvme driver gets its listed type 6 with an all-zero model, while qrdv also needs a
// known, enabled model: FE577A01/FE580101 gives 0, and the unknown subsystem FE58FFFF gives 9. On
// a block SCSI generic node a model not allowed there gives 1.
TEST(StorageAdapterPredicate, TypesByDriverModelAndNode) {
    D::StorageAdapterDriverWhiteList.insert(D::StorageAdapterDriverMap::value_type("qrdv", D::EnStorageAdapterType(0)));
    D::StorageAdapterDriverWhiteList.insert(D::StorageAdapterDriverMap::value_type("nvme", D::EnStorageAdapterType(6)));
    struct Case {
        const char* name;
        const char* pci;
        const char* subsystem;
        const char* driver;
        const char* node;
        bool enabled;
        int type;
    } cases[] = {
        {"nvme without a model lookup", "00000000", "00000000", "nvme", "/dev/nvme0", true, 6},
        {"enabled model", "FE577A01", "FE580101", "qrdv", "/dev/qrdv0", true, 0},
        {"model allowed on block SCSI generic", "FE577A01", "FE580101", "qrdv", "/dev/bsg/0:0:0:0", true, 0},
        {"model not allowed on block SCSI generic", "FE577A01", "FE580102", "qrdv", "/dev/bsg/0:0:0:0", true, 1},
        {"disabled model", "FE577A01", "FE580101", "qrdv", "/dev/qrdv0", false, 9},
        {"model not in the table", "FE577A01", "FE58FFFF", "qrdv", "/dev/qrdv0", true, 9},
        {"empty identifier", "", "FE580101", "qrdv", "/dev/qrdv0", true, 9},
        {"driver on no list", "FE577A01", "FE580101", "other", "/dev/x", true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sense is inverted: a disabled mask leaves the model enabled, and an enabled mask
        // turns it off.
        ControllerAdmission::s_maskType = c.enabled ? "ATTR_VALUE_MASK_TYPE_DISABLED" : "ATTR_VALUE_MASK_TYPE_ENABLED";
        std::string f[28];
        AdapterFields(f, c.pci, c.subsystem, c.driver, c.node);
        // Starts at a value no case expects, so a predicate that returned true without setting the
        // type would be caught.
        D::EnStorageAdapterType type = D::EnStorageAdapterType(-1);
        StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
        EXPECT_TRUE(predicate.CanDiscoverStorageAdapter(f, type));
        EXPECT_EQ(static_cast<int>(type), c.type);
    }
    // The mask type is static, so it is left at the unmasked value whichever case ran last.
    ControllerAdmission::s_maskType = "ATTR_VALUE_MASK_TYPE_DISABLED";

    // Only a deny-listed driver is refused.
    D::StorageAdapterDriverBlackList.insert(D::StorageAdapterDriverMap::value_type("other", D::EnStorageAdapterType(0)));
    // The table accepted this driver while it was on no list, and accepted an empty identifier
    // too, so the refusal here comes from the deny list.
    std::string f[28];
    AdapterFields(f, "", "", "other");
    D::EnStorageAdapterType type = D::EnStorageAdapterType(0);
    StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
    EXPECT_FALSE(predicate.CanDiscoverStorageAdapter(f, type));
    // The list is shared, so an entry left behind would refuse the driver in later tests.
    D::StorageAdapterDriverBlackList.clear();
}

TEST_F(NativeController, PhysicalDevicesByCategoryAndIndex) {
    std::string controllerHandle = Controller();
    ASSERT_FALSE(controllerHandle.empty());
    ConcreteSCSIDevice controller(controllerHandle);
    PhysicalDeviceIterator devices(controller);

    ASSERT_EQ(devices.size(D::PHYSICAL_DEVICE_DRIVE), 3u);
    ASSERT_EQ(devices.size(D::PHYSICAL_DEVICE_SEP), 1u);
    EXPECT_EQ(devices.size(D::PHYSICAL_DEVICE_TAPE), 0u);
    // A category without devices gives an empty range, so a loop over it runs zero times.
    EXPECT_TRUE(devices.begin(D::PHYSICAL_DEVICE_TAPE) == devices.end(D::PHYSICAL_DEVICE_TAPE));

    // Drives first, then the enclosure processor.
    std::vector<std::string> combined(devices.begin(), devices.end());
    std::vector<std::string> drives(devices.begin(D::PHYSICAL_DEVICE_DRIVE), devices.end(D::PHYSICAL_DEVICE_DRIVE));
    ASSERT_EQ(combined.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(combined.begin(), combined.begin() + 3), drives);
    EXPECT_EQ(Fields(combined[3])[23], "SEP");

    // Lookup goes by the device's index, not its place in the list: the scenario gives its second
    // drive index 5 and its third index 3, and they are found at positions 1 and 2.
    EXPECT_EQ(Fields(devices.find(5))[19], "5");
    EXPECT_EQ(devices.find(5), drives[1]);
    // An index that no device has gives an empty string, which callers must check before using the
    // handle.
    EXPECT_EQ(devices.find(7), "");
    EXPECT_EQ(devices.find(3), drives[2]);

    // A masked drive is fetched by index into its category.
    std::string masked = devices.GetDeviceInfo(controller, 120, D::PHYSICAL_DEVICE_DRIVE);
    // The scenario has no drive 120, yet the fetch returns a handle and also stores it, so the
    // category grows from three to four and find() then knows the index. Earlier entries stay
    // reachable.
    EXPECT_EQ(Fields(masked)[19], "120");
    EXPECT_EQ(devices.size(D::PHYSICAL_DEVICE_DRIVE), 4u);
    EXPECT_EQ(devices.find(120), masked);
    EXPECT_EQ(devices.find(5), drives[1]);
}

TEST_F(NativeController, LogicalDevicesByNumberWithMaskedLookup) {
    ConcreteSCSIDevice controller(Controller());
    LogicalDeviceIterator logical(controller);
    // The scenario numbers its logical drives 1 and 3 while the keys here count from zero, so key
    // 0 is a reported drive and key 1 falls in the gap.
    LogicalDeviceIterator::IndexMap::iterator first = logical.findInternal(0);
    ASSERT_TRUE(first != logical.endInternal());
    EXPECT_EQ(Fields(first->second)[23], "LOCAL_LOGICAL_DEVICE");
    // Drive number 1 is not reported: the masked lookup names it.
    LogicalDeviceIterator::IndexMap::iterator masked = logical.findInternal(1);
    ASSERT_TRUE(masked != logical.endInternal());
    EXPECT_EQ(Fields(masked->second)[19], "1");
}

TEST_F(NativeController, DiscoveryListsComeFromTheCacheWhileItIsOn) {
    // Both switches must be on before the adapter iteration, since it is that iteration which
    // gives the controller its cache state.
    SetCommandCacheState(true);
    SetDefaultCacheFlag(true);
    std::string controllerHandle = Controller();
    EXPECT_TRUE(IsValidDeviceHandle(controllerHandle));
    EXPECT_TRUE(GetCacheStateForDevice(controllerHandle));

    ConcreteSCSIDevice controller(controllerHandle);
    // From here on the history holds only what the iterators send, so the first one's count
    // becomes the unit for the later comparisons.
    sim.Controllers().ClearHistory();
    PhysicalDeviceIterator first(controller);
    int reports = Sent(sim, 0xC3);
    // Without this check a count of zero would make the comparisons below hold trivially.
    EXPECT_GT(reports, 0);
    PhysicalDeviceIterator second(controller);
    EXPECT_EQ(Sent(sim, 0xC3), reports);
    EXPECT_EQ(second.size(D::PHYSICAL_DEVICE_DRIVE), 3u);

    // Later adapter iterations serve the first discovery's lists.
    StorageAdapterIterator again;
    EXPECT_EQ(again.m_controllers.size(), 1u);

    // Emptying the device's caches makes the next iterator ask again.
    EmptyCacheFor(controllerHandle);
    PhysicalDeviceIterator third(controller);
    EXPECT_EQ(Sent(sim, 0xC3), 2 * reports);

    // Switched off and on again, the cache serves the first lists and gives
    // no device a state again: nothing is cached any more.
    SetCommandCacheState(false);
    SetCommandCacheState(true);
    SetDefaultCacheFlag(true);
    StorageAdapterIterator later;
    EXPECT_EQ(later.m_controllers.size(), 1u);
    EXPECT_FALSE(IsValidDeviceHandle(controllerHandle));
    PhysicalDeviceIterator fourth(controller);
    PhysicalDeviceIterator fifth(controller);
    // Two rounds were sent before the switch-off. The fourth and fifth iterators each add one,
    // since without a device state neither can use the other's list: 2 + 1 + 1 = 4.
    EXPECT_EQ(Sent(sim, 0xC3), 4 * reports);
}

// The argument need not be a real handle, because the iterator is empty for it and needs no
// simulated host here.
TEST(StorageExtents, NoExtentsAreReported) {
    StorageExtentIterator extents("any");
    EXPECT_EQ(extents.size(), 0u);
    EXPECT_TRUE(extents.beginExtent() == extents.endExtent());
}
