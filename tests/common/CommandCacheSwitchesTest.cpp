/*
 * Tests what ClearCommandCache and EnableCommandCache ask of the write-cache-settings operation
 * and what that leaves in the command cache. The first fixture registers recording probes, so the
 * arguments of each perform can be compared as text. The second runs the real operation against a
 * simulated controller and compares the cache's flags and per-device state before and after. The
 * registries are static lists, so operations must be in them before a device looks for its own,
 * and they are emptied when a test is done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/ReadCommandCache.h"
#include "common/ControllerSupport.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/operations/root/WriteCacheSettings.h"
#include "storage/schema/ModRoot.h"
#include "storage/registration/StorageModOperationNames.h"
#include "tests/storage/SchemaSim.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace {

namespace MR = Interface::StorageMod::ModRoot;
namespace AC = Interface::StorageMod::ArrayController;
typedef std::vector<std::vector<std::string> > Performs;

// Offered on array controllers only (the root offers its own copy).
class ControllersOnly : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        // A default-built verdict lets the device pass; other kinds get a reason set.
        if (!device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

// Stands for the cache-settings operation: records the arguments of every
// perform, which the real operation clears before anyone can see them.
class CacheSettingsProbe : public Core::DeviceOperation {
public:
    // Keeps a reference, so the log must outlive every registry entry that holds this probe.
    explicit CacheSettingsProbe(Performs& log) : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT), m_log(log) {}
    Core::OperationReturn visit(Core::Device&) override {
        std::vector<std::string> arguments;
        // Each argument becomes number:name=value, the form set() builds for the expected side.
        for (ArgumentList::const_iterator i = beginArgument(); i != endArgument(); ++i)
            arguments.push_back(std::to_string(i->first) + ":" + i->second.first + "=" + i->second.second.text());
        m_log.push_back(arguments);
        return Core::OperationReturn();
    }

protected:
    std::string nameImpl() const override { return MR::OPERATION_WRITE_CACHE_SETTINGS; }
    unsigned int eTypeImpl() const override { return TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override {
        return Common::shared_ptr<Core::Filter>(new ControllersOnly());
    }

private:
    Performs& m_log;
};

// ControllersOnly would turn the root down, so this probe goes back to the base class filter.
class RootProbe : public CacheSettingsProbe {
public:
    using CacheSettingsProbe::CacheSettingsProbe;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override { return Core::DeviceOperation::pFilterImpl(); }
};

std::string set(const char* name, const char* value) { return "8:" + std::string(name) + "=" + value; }

class CacheSwitches : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceOperationRegistry<Schema::ModRoot>::sm_operations.push_back(
            Common::shared_ptr<Core::DeviceOperation>(new RootProbe(log)));
        // Controller and drive are both of the Plain kind and share this list; only the filter
        // keeps the probe off the drive.
        DeviceOperationRegistry<TestKinds::Plain>::sm_operations.push_back(
            Common::shared_ptr<Core::DeviceOperation>(new CacheSettingsProbe(log)));
        root->receive(controller);
        root->receive(drive);
        for (const Schema::DevicePtr& device : {root, controller, drive})
            device->RefreshOperations(); // offers the write operations at the next look-up
    }
    void TearDown() override {
        // The probes refer to log, which goes away with the fixture, so they must not stay
        // registered.
        DeviceOperationRegistry<Schema::ModRoot>::sm_operations.clear();
        DeviceOperationRegistry<TestKinds::Plain>::sm_operations.clear();
    }

    Performs log;
    Schema::DevicePtr root = Schema::ModRoot::Create();
    Schema::DevicePtr controller = TestKinds::plain(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC:1");
    Schema::DevicePtr drive = TestKinds::plain("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PD:1");
};

// Each row calls one switch on one device and compares the performs it caused, in order. Clearing
// on the root takes two, off and then on; a controller gets a single one.
TEST_F(CacheSwitches, ArgumentsOfEachPerform) {
    const std::vector<std::string> off = {set(MR::ATTR_NAME_COMMAND_CACHE, MR::ATTR_VALUE_COMMAND_CACHE_DISABLED)};
    const std::vector<std::string> on = {set(MR::ATTR_NAME_COMMAND_CACHE, MR::ATTR_VALUE_COMMAND_CACHE_ENABLED),
                                         set(MR::ATTR_NAME_DEVICE_CACHE_DEFAULT, MR::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED)};
    // A controller's results are dropped through its own device cache arguments, without switching
    // the command cache as a whole.
    const std::vector<std::string> renewed = {set(AC::ATTR_NAME_DEVICE_CACHE, AC::ATTR_VALUE_DEVICE_CACHE_ENABLED),
                                              set(AC::ATTR_NAME_CLEAR_DEVICE_CACHE, AC::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE)};
    struct Case {
        const char* what;
        void (*call)(Common::shared_ptr<Core::Device>);
        Schema::DevicePtr device;
        Performs performs;
    } cases[] = {
        {"clear on the root: off, then on with new devices cached", VEKCOMMON::ClearCommandCache, root, {off, on}},
        {"enable on the root", VEKCOMMON::EnableCommandCache, root, {on}},
        {"clear on a controller drops its own results", VEKCOMMON::ClearCommandCache, controller, {renewed}},
        {"enable has no kind test", VEKCOMMON::EnableCommandCache, controller, {on}},
        {"a drive does not offer the operation", VEKCOMMON::ClearCommandCache, drive, {}},
        {"nor for enabling", VEKCOMMON::EnableCommandCache, drive, {}},
        {"no device", VEKCOMMON::ClearCommandCache, Schema::DevicePtr(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one log, so what the previous call recorded has to go first.
        log.clear();
        c.call(c.device);
        EXPECT_EQ(c.performs, log);
        // Arguments left on the operation could turn up in a later perform, so the switch must
        // take them off again. The empty device of the last row is ruled out first.
        if (c.device.get() && c.device->hasOperation(MR::OPERATION_WRITE_CACHE_SETTINGS)) {
            Common::shared_ptr<Core::DeviceOperation> op = c.device->getOperation(MR::OPERATION_WRITE_CACHE_SETTINGS);
            EXPECT_TRUE(op->beginArgument() == op->endArgument());
        }
    }
    EXPECT_FALSE(drive->hasOperation(MR::OPERATION_WRITE_CACHE_SETTINGS));
}

// The switches over the real cache-settings operation, on the root and the
// controller of a simulated host.
class CacheSwitchesPerformed : public SchemaSim::Tree {
protected:
    void SetUp() override {
        SchemaSim::Tree::SetUp();
        for (Core::OperationList* list : {&DeviceOperationRegistry<Schema::ModRoot>::sm_operations,
                                          &DeviceOperationRegistry<Schema::ArrayController>::sm_operations})
            list->push_back(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteCacheSettings()));
        // The cache functions are asked by this handle string. Casting to a reference throws if
        // access() yields another kind of device.
        handle = dynamic_cast<ConcreteBMICDevice&>(access()).handle();
        // The flag outlives a test, so it is turned off here and again in TearDown.
        SetDefaultCacheFlag(false);
    }
    void TearDown() override {
        DeviceOperationRegistry<Schema::ModRoot>::sm_operations.clear();
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations.clear();
        SetDefaultCacheFlag(false);
        SchemaSim::Tree::TearDown();
    }
    // With the cache and the device's caching on, the result of this read is what gives the device
    // cached contents.
    bool readIdentify() {
        SenseControllerCommand<IdentifyControllerTrait> identify;
        return identify(access());
    }

    std::string handle;
};

TEST_F(CacheSwitchesPerformed, EachSwitchLeavesTheCacheAsItSays) {
    // The loop arranges the Before columns; the After columns are what the call must leave. Take
    // the clear on a controller whose caching was off: cache and device state exist, caching does
    // not. The clear turns caching on, while the default flag stays false and the contents stay
    // empty.
    struct Case {
        const char* what;
        void (*call)(Common::shared_ptr<Core::Device>);
        bool onRoot;
        bool cacheBefore, stateBefore, cachingBefore, contentsBefore;
        bool cacheAfter, defaultAfter, stateAfter, cachingAfter, contentsAfter;
    } cases[] = {
        {"clear on the root while the cache is off", VEKCOMMON::ClearCommandCache, true,
         false, false, false, false, true, true, false, false, false},
        {"clear on the root drops every cache state", VEKCOMMON::ClearCommandCache, true,
         true, true, true, true, true, true, false, false, false},
        {"enable on the root", VEKCOMMON::EnableCommandCache, true,
         false, false, false, false, true, true, false, false, false},
        {"clear on a controller whose caching was off", VEKCOMMON::ClearCommandCache, false,
         true, true, false, false, true, false, true, true, false},
        {"clear on a controller empties its results", VEKCOMMON::ClearCommandCache, false,
         true, true, true, true, true, true, true, true, false},
        {"enable on a controller misses its argument", VEKCOMMON::EnableCommandCache, false,
         true, true, true, true, true, true, true, true, true},
        {"a controller not yet cached is not offered it", VEKCOMMON::ClearCommandCache, false,
         true, false, false, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCommandCacheState(true); // switching off below drops every state
        SetCommandCacheState(false);
        SetCommandCacheState(c.cacheBefore);
        // Comes ahead of InsertCacheState() because a newly inserted state takes its caching from
        // the default flag.
        SetDefaultCacheFlag(c.cachingBefore);
        if (c.stateBefore) {
            InsertCacheState(handle);
        }
        if (c.contentsBefore) {
            ASSERT_TRUE(readIdentify());
        }
        // Without this check, a row that expects empty contents afterwards would pass even if the
        // cache had never been filled.
        ASSERT_EQ(GetCacheHasContentsForDevice(handle), c.contentsBefore);
        // The offer depends on the cache state just arranged: the last row has no device state and
        // expects no operation. Both devices therefore have to look again.
        for (const Schema::DevicePtr& device : {root, controller})
            device->RefreshOperations();

        c.call(c.onRoot ? root : controller);
        // A clear on the root ends with the default flag on and no device state; a clear on a
        // controller keeps an existing state and empties it.
        EXPECT_EQ(GetCommandCacheState(), c.cacheAfter);
        EXPECT_EQ(GetDefaultCacheFlag(), c.defaultAfter);
        EXPECT_EQ(IsValidDeviceHandle(handle), c.stateAfter);
        EXPECT_EQ(GetCacheStateForDevice(handle), c.cachingAfter);
        EXPECT_EQ(GetCacheHasContentsForDevice(handle), c.contentsAfter);
    }
}

} // namespace

namespace {

// A root that no enumeration has visited offers no write operation yet, so
// the switch leaves the cache alone; the root the callers pass has been
// refreshed, which registers the operation, and there it turns the cache on.
TEST(CommandCacheAtStart, OnlyARootOfferingTheOperationSwitchesTheCache) {
    DeviceOperationRegistry<Schema::ModRoot>::sm_operations.push_back(
        Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteCacheSettings()));
    SetCommandCacheState(false);
    SetDefaultCacheFlag(false);

    Schema::DevicePtr fresh = Schema::ModRoot::Create();
    VEKCOMMON::EnableCommandCache(fresh);
    EXPECT_FALSE(GetCommandCacheState());
    EXPECT_FALSE(GetDefaultCacheFlag());
    EXPECT_FALSE(fresh->hasOperation(MR::OPERATION_WRITE_CACHE_SETTINGS));

    Schema::DevicePtr refreshed = Schema::ModRoot::Create();
    refreshed->Refresh();
    VEKCOMMON::EnableCommandCache(refreshed);
    EXPECT_TRUE(GetCommandCacheState());
    EXPECT_TRUE(GetDefaultCacheFlag());
    ASSERT_TRUE(refreshed->hasOperation(MR::OPERATION_WRITE_CACHE_SETTINGS));
    Common::shared_ptr<Core::DeviceOperation> op = refreshed->getOperation(MR::OPERATION_WRITE_CACHE_SETTINGS);
    EXPECT_TRUE(op->beginArgument() == op->endArgument());

    // Without the operation registered for the root the cache stays off.
    DeviceOperationRegistry<Schema::ModRoot>::sm_operations.clear();
    // The refreshed root turned the cache on, so it must be off again for the check on the bare
    // root to mean anything.
    SetCommandCacheState(false);
    Schema::DevicePtr bare = Schema::ModRoot::Create();
    bare->Refresh();
    VEKCOMMON::EnableCommandCache(bare);
    EXPECT_FALSE(GetCommandCacheState());
    // Still on from the refreshed root; later tests should not inherit it.
    SetDefaultCacheFlag(false);
}

} // namespace
