/*
 * Checks two values worked out for presenting a drive: a rounded block count and a hint at where
 * the drive sits. Both are derived from attributes alone, so small helpers set the attributes a
 * case needs, leave out those given as null and return the resulting text. The block count is
 * looked up in a table by its exact text first and calculated only when that finds nothing. The
 * hint depends on the controller's name and on the drive's box and bay.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/schema/StoragePresPhysicalDrive.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/Server.h"

namespace {

using namespace Interface::StorageMod::PhysicalDrive;

// A device carrying the two attributes (an absent one is null).
std::string Marketing(const char* totalBlocks, const char* blockSize) {
    // A server serves merely as a carrier of attributes; the function takes the device and reads
    // the two values by name.
    Schema::Server device;
    if (totalBlocks) device.Receive(Core::Attribute(ATTR_NAME_TOTAL_BLOCKS, Core::AttributeValue(std::string(totalBlocks))));
    if (blockSize) device.Receive(Core::Attribute(ATTR_NAME_BLOCK_SIZE, Core::AttributeValue(std::string(blockSize))));
    return StoragePres::PhysicalDrive::marketingBlocksFor(device);
}

} // namespace

// For counts outside the table, the size in bytes is cut to one decimal in its decimal unit,
// multiplied by the matching power of 1024 and divided by the block size. The result then rises to
// the next multiple of 10. For 2400 blocks of 512, 1228800 bytes become 1.2, then 1.2 x 1048576 /
// 512 = 2457 and finally 2460. Without a block size, 512 is used. Text that is no number counts as
// 0 and still ends at 10.
TEST(MarketingBlocks, TableAndRoundingRule) {
    struct Case {
        const char* total;
        const char* blockSize;
        const char* expected;
    } cases[] = {
        // From the table, whatever the block size says.
        {"976773168", "4096", "1048576000"},
        {"644700", nullptr, "675840"},
        {"636508", "512", "675840"},
        {"71132960", "512", "75497478"},
        {"8371888", "512", "9017758"},
        {"7814037168", "512", "8589934592"},
        // Exact text only: a leading blank or zero is not the table's number.
        {" 976773168", "512", "1048785720"},
        {"0976773168", "512", "1048785720"},
        // 512000000000 bytes: 512.0 x 1024^3 / 512 = 1073741824, raised to ...830.
        {"1000000000", "512", "1073741830"},
        {"1000000000", nullptr, "1073741830"},
        // 1000204886016 bytes: 1.000205 cut to 1.0; 1024^4 / 4096 = 268435456.
        {"244190646", "4096", "268435460"},
        // A multiple of 10 still moves up by 10: 1.0 x 1024 / 512 = 2 -> 10; 1.2 x 1024^2 / 512 = 2457 -> 2460.
        {"2", "512", "10"},
        {"2400", "512", "2460"},
        // Not a number: 0 blocks.
        {"many", "512", "10"},
        {"inf", "512", "10"},
        {"nan", "512", "10"},
        {" 4096", " 512", "4100"},
    };
    for (const Case& c : cases) {
        // A missing block size is shown as "-", because a string must not be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.total) + " / " + (c.blockSize ? c.blockSize : "-"));
        EXPECT_EQ(Marketing(c.total, c.blockSize), c.expected);
    }
}

TEST(MarketingBlocks, WithoutACountOrABlockSize) {
    // Without a block count there is nothing to look up or calculate, so the result is empty text
    // and not the 10 that a count of 0 would give.
    EXPECT_EQ(Marketing(nullptr, "512"), "");
    // A block size of 0 (also 65536 or text, which read as 0) presents nothing.
    EXPECT_EQ(Marketing("1000000000", "0"), "");
    // Dividing by a block size of 0 has no result. The empty answer must therefore come before the
    // calculation, though after the table lookup.
    EXPECT_EQ(Marketing("1000000000", "65536"), "");
    EXPECT_EQ(Marketing("1000000000", "none"), "");
    // The table still answers.
    EXPECT_EQ(Marketing("976773168", "0"), "1048576000");
}

namespace {

std::string Hint(const char* controllerName, const char* box, const char* bay) {
    using namespace Interface::StorageMod::ArrayController;
    // The controller is passed to the hint function directly, so the drive needs no place in a
    // tree.
    Common::shared_ptr<Core::Device> controller(new Schema::ArrayController("h", false, 32, 128, "X"));
    if (controllerName)
        controller->Receive(Core::Attribute(ATTR_NAME_CONTROLLER_NAME, Core::AttributeValue(std::string(controllerName))));
    Schema::PhysicalDrive drive("d", 0, Schema::PhysicalDrive::DRIVE_TYPE_DATA);
    if (box) drive.Receive(Core::Attribute(ATTR_NAME_BOX, Core::AttributeValue(std::string(box))));
    if (bay) drive.Receive(Core::Attribute(ATTR_NAME_BAY, Core::AttributeValue(std::string(bay))));
    return StoragePres::PhysicalDrive::locationHintFor(controller, drive);
}

} // namespace

// Model name, box and bay must all match, and box and bay are compared as text: "06" is not bay 6
// and "00" is not box 0. A missing box is not taken as box 0 either. In every other case the
// answer is the explicit "none" value.
TEST(LocationHint, OnlyBaysSixAndSevenOfBoxZeroOfTheOneModel) {
    using Interface::StorageMod::ArrayController::ATTR_VALUE_CONTROLLER_NAME_MDL010;
    using Interface::StorageMod::ArrayController::ATTR_VALUE_CONTROLLER_NAME_MDL110;
    struct Case {
        const char* controller;
        const char* box;
        const char* bay;
        const char* hint;
    } cases[] = {
        {ATTR_VALUE_CONTROLLER_NAME_MDL010, "0", "6", ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY},
        {ATTR_VALUE_CONTROLLER_NAME_MDL010, "0", "7", ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY},
        {ATTR_VALUE_CONTROLLER_NAME_MDL010, "0", "5", ATTR_VALUE_LOCATION_HINT_NONE},
        {ATTR_VALUE_CONTROLLER_NAME_MDL010, "0", "06", ATTR_VALUE_LOCATION_HINT_NONE},
        {ATTR_VALUE_CONTROLLER_NAME_MDL010, "00", "6", ATTR_VALUE_LOCATION_HINT_NONE},
        {ATTR_VALUE_CONTROLLER_NAME_MDL010, "1", "7", ATTR_VALUE_LOCATION_HINT_NONE},
        {ATTR_VALUE_CONTROLLER_NAME_MDL010, nullptr, "7", ATTR_VALUE_LOCATION_HINT_NONE},
        {ATTR_VALUE_CONTROLLER_NAME_MDL010, "0", nullptr, ATTR_VALUE_LOCATION_HINT_NONE},
        {ATTR_VALUE_CONTROLLER_NAME_MDL110, "0", "7", ATTR_VALUE_LOCATION_HINT_NONE},
        {nullptr, "0", "7", ATTR_VALUE_LOCATION_HINT_NONE},
    };
    for (const Case& c : cases) {
        // Absent values appear as "-" in the trace, which keeps them apart from real ones and
        // avoids building a string from null.
        SCOPED_TRACE(std::string(c.controller ? c.controller : "-") + " " + (c.box ? c.box : "-") + ":" +
                     (c.bay ? c.bay : "-"));
        EXPECT_EQ(Hint(c.controller, c.box, c.bay), c.hint);
    }
}
