// What a logical drive creation does to the controller cache: the ratio
// comes back to the controller's step after each volume, and the first
// logical drive of a controller brings its default settings back.

#include "tests/config/CacheHostFixture.h"

#include "command/PayloadStructures.h"
#include "config/ConfigModNames.h"
#include "storage/schema/Finders.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;

class CreateCache : public CacheHost::OnHost {
protected:
    CreateCache() : OnHost("acceleration.json") {}

    // One name can be set more than once on an operation: the array creation below gets one unique
    // id per drive this way.
    static void set(const OperationPtr& op, const char* name, const std::string& value) {
        op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                        Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
    }
    Core::OperationReturn createOn(CacheHost::DevicePtr array) {
        OperationPtr create = array->getOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
        // ASSERT_ macros need a function that returns void, so a missing operation is recorded
        // with EXPECT_TRUE and turned into a failure return before create is used.
        EXPECT_TRUE(create.get());
        if (!create.get())
            return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
        set(create, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1);
        set(create, LD::ATTR_NAME_USEABLE_BLOCKS, "100000");
        set(create, LD::ATTR_NAME_SECTORS, "32");
        set(create, LD::ATTR_NAME_STRIPE_SIZE_KB, "256");
        return array->perform(create);
    }
    // A newly made array is taken to be the last one the finder gives. Without arrays the result
    // is an empty pointer.
    CacheHost::DevicePtr lastArray() const {
        Core::DeviceList arrays = arrayFinder(controller());
        return arrays.empty() ? CacheHost::DevicePtr() : arrays.back();
    }
    std::string ratio() const { return controller()->getValueFor(AC::ATTR_NAME_CACHE_RATIO); }
};

TEST_F(CreateCache, RatioOffTheStepIsRoundedAfterTheNewVolume) {
    // Shares and sizes describe the same split of 1000 and are set together: 27 and 73 percent are
    // 270 and 730.
    cache().writePercent = 27;
    cache().readPercent = 73;
    cache().writeCache = 270;
    cache().readCache = 730;
    start();
    const Core::OperationReturn ret = createOn(lastArray());
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    const std::vector<std::uint8_t> set = last(0xC0);
    ASSERT_EQ(512u, set.size());
    EXPECT_EQ(250u, Payload::Typed<CS>(set.data(), set.size()).value(CS::wWriteCacheSize));
    rediscover();
    // The text puts the read share first, so a write share of 25 shows as 75_25.
    EXPECT_EQ("ATTR_VALUE_CACHE_RATIO_75_25", ratio());
}

TEST_F(CreateCache, TheFirstLogicalDriveBringsTheDefaultsBack) {
    // With the arrays gone, the next logical drive is the first one. The cache starts at write 75
    // and read 25, which would show as 25_75 if the defaults did not come back.
    scenario.controllers[0].arrays.clear();
    cache().writePercent = 75;
    cache().readPercent = 25;
    cache().writeCache = 750;
    cache().readCache = 250;
    start();
    // With no logical drive the controller shows its default ratio.
    ASSERT_EQ("ATTR_VALUE_CACHE_RATIO_50_50", ratio());
    OperationPtr make = controller()->getOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY);
    ASSERT_TRUE(make.get());
    Core::DeviceList drives;
    Schema::findDown(controller(), Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                     Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, drives);
    // The two SSDs of bays 1 and 2.
    Core::DeviceList::iterator d = drives.begin();
    // Takes the first two drives found and stops early if there are fewer.
    for (int n = 0; n < 2 && d != drives.end(); ++n, ++d)
        set(make, Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, (*d)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
    ASSERT_TRUE(controller()->perform(make));
    CacheHost::DevicePtr array = lastArray();
    // The new array is refreshed before createOn() asks it for the create operation.
    array->Refresh();
    const Core::OperationReturn ret = createOn(array);
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    rediscover();
    // The first check ties the ratio to the default the controller reports and the second pins the
    // value, so a wrong default cannot make both pass.
    EXPECT_EQ(controller()->getValueFor(AC::ATTR_NAME_DEFAULT_CACHE_RATIO), ratio());
    EXPECT_EQ("ATTR_VALUE_CACHE_RATIO_50_50", ratio());
}

} // namespace
