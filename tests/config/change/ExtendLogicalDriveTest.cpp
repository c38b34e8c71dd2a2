// Extending a logical drive on the simulated host: the offered sizes, the
// rounding of a request to the largest size within its MiB, refusals that
// send nothing, and the larger drive the next invocation sees.

#include <string>
#include <utility>
#include <vector>

#include "config/change/LogicalDriveChangeNames.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"
#include "tests/config/TransformationFixture.h"

namespace {

using namespace TransformationTest;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char kExtend[] = "OPERATION_WRITE_EXTEND_LOGICAL_DRIVE";

// Logical drives 1 and 2 on array A of three 2,000,000-block drives.
class Extend : public OnHost {
protected:
    Extend() : OnHost("logical-drive-changes.json") {}

    Core::OperationReturn extend(const std::vector<std::pair<std::string, std::string> >& arguments) {
        DevicePtr drive = logicalDrive("0");
        Common::shared_ptr<Core::DeviceOperation> op = drive->getOperation(kExtend);
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(a.second))));
        return drive->perform(op);
    }
    CapabilityPtr sizeClass(const char* name) {
        DevicePtr drive = logicalDrive("0");
        return Core::CapabilityFinder(drive->getOperation(kExtend)->getCapabilityPtr(drive)).findAttributeName(name);
    }
    unsigned long long maximum(const char* name) { return Common::toQWord(sizeClass(name)->getValueFor(CAP::ATTR_NAME_MAXIMUM_VALUE)); }
    unsigned long long useable() { return Common::toQWord(logicalDrive("0")->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS)); }
};

TEST_F(Extend, OffersBlocksThenKiBFromTheCurrentSizeToTheLargest) {
    ASSERT_TRUE(logicalDrive("0")->hasOperation(kExtend));
    DevicePtr drive = logicalDrive("0");
    const CapabilityPtr root = drive->getOperation(kExtend)->getCapabilityPtr(drive);
    ASSERT_EQ(2u, root->size());
    EXPECT_EQ(LD::ATTR_NAME_USEABLE_BLOCKS, (*root->beginChild())->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME));
    const CapabilityPtr blocks = sizeClass(LD::ATTR_NAME_USEABLE_BLOCKS);
    const CapabilityPtr kib = sizeClass(LD::ATTR_NAME_VOLUME_SIZE_KB);
    EXPECT_EQ(drive->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS), blocks->getValueFor(CAP::ATTR_NAME_MINIMUM_VALUE));
    EXPECT_GT(maximum(LD::ATTR_NAME_USEABLE_BLOCKS), useable());
    EXPECT_EQ(maximum(LD::ATTR_NAME_USEABLE_BLOCKS) * 512 / 1024, maximum(LD::ATTR_NAME_VOLUME_SIZE_KB));
    EXPECT_EQ(CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, kib->getValueFor(CAP::ATTR_NAME_INSTANCE_TYPE));
}

// Sectors per track of 0 give a largest size of 0: nothing is offered.
TEST_F(Extend, ADriveWithoutSectorsPerTrackIsOfferedNoLargerSize) {
    DevicePtr drive = logicalDrive("0");
    ASSERT_EQ("32", drive->getValueFor(LD::ATTR_NAME_SECTORS));
    drive->Receive(Core::Attribute(LD::ATTR_NAME_SECTORS, Core::AttributeValue(std::string("0"))));
    EXPECT_EQ(0u, drive->getOperation(kExtend)->getCapabilityPtr(drive)->size());
}

TEST_F(Extend, ARequestInTheLargestSizesMiBTakesTheLargest) {
    const unsigned long long largest = maximum(LD::ATTR_NAME_USEABLE_BLOCKS);
    const unsigned long long largestKiB = maximum(LD::ATTR_NAME_VOLUME_SIZE_KB);
    // Both arguments: the KiB request decides.
    const Core::OperationReturn result =
        extend({{LD::ATTR_NAME_USEABLE_BLOCKS, "1"}, {LD::ATTR_NAME_VOLUME_SIZE_KB, Conversion::toString(largestKiB / 1024 * 1024)}});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    rediscover();
    EXPECT_EQ(largest, useable());
}

TEST_F(Extend, ARequestOneMiBBelowTheLargestStaysBelowIt) {
    const unsigned long long current = useable();
    const unsigned long long largest = maximum(LD::ATTR_NAME_USEABLE_BLOCKS);
    const unsigned long long below = (maximum(LD::ATTR_NAME_VOLUME_SIZE_KB) / 1024 - 1) * 1024;
    const Core::OperationReturn result = extend({{LD::ATTR_NAME_VOLUME_SIZE_KB, Conversion::toString(below)}});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    rediscover();
    // The model keeps whole stripes: at most the blocks asked for.
    EXPECT_GT(useable(), current);
    EXPECT_LE(useable(), below * 1024 / 512);
    EXPECT_LT(useable(), largest);
}

// Without a size nothing is sent.
TEST_F(Extend, RefusesAMissingSize) {
    const unsigned long long current = useable();
    const std::string before = stateText();
    const Core::OperationReturn result = extend({});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
    rediscover();
    EXPECT_EQ(current, useable());
}

// The minimum is the caller's to enforce (the console refuses a size below
// the current one): the visit hands a smaller size to the array model too.
TEST_F(Extend, ASmallerSizeGoesToTheArrayModelAsTheCallersRule) {
    const unsigned long long current = useable();
    const Core::OperationReturn result =
        extend({{LD::ATTR_NAME_USEABLE_BLOCKS, Conversion::toString(current / 2)}});
    EXPECT_NE(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_FALSE(sent.empty());
}

// The visit checks no minimum: the current size goes to the array model,
// whose save commits the drive at the size it has.
TEST_F(Extend, TheCurrentSizeIsCommittedAsTheSaveGivesIt) {
    const unsigned long long current = useable();
    const Core::OperationReturn result = extend({{LD::ATTR_NAME_USEABLE_BLOCKS, Conversion::toString(current)}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_FALSE(sent.empty());
    rediscover();
    EXPECT_EQ(current, useable());
}

// Bounding the size by the offered maximum is the caller's business: a
// request above it goes to the array model, which keeps what fits.
TEST_F(Extend, ASizeAboveTheOfferedMaximumGoesToTheArrayModel) {
    const unsigned long long largest = maximum(LD::ATTR_NAME_USEABLE_BLOCKS);
    const Core::OperationReturn result =
        extend({{LD::ATTR_NAME_VOLUME_SIZE_KB, Conversion::toString(maximum(LD::ATTR_NAME_VOLUME_SIZE_KB) + 2048)}});
    EXPECT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_FALSE(sent.empty());
    rediscover();
    EXPECT_EQ(largest, useable());
}

} // namespace
