// "show status": the line of each device kind, spares printed once per
// command, and the refusal of other kinds.

#include <gtest/gtest.h>

#include <string>

#include "cli/strings/CLIStringMapper.h"
#include "cli/operations/CStatusOp.h"
#include "cli/operations/OperationNames.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;

class StatusOp : public FacadeTest {
protected:
    std::string show(const DevicePtr& target) {
        CStatusOp op(printer);
        op(target);
        return printed();
    }
    // The text of one status command on the target alone.
    static std::string alone(const DevicePtr& target) {
        Common::OutputStreamToBuffer own;
        CLIPrinter ownPrinter(&own);
        CStatusOp op(ownPrinter);
        op(target);
        return *own.buffer();
    }
    DevicePtr controller = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"}}, root());
};

TEST_F(StatusOp, PhysicalDriveLines) {
    struct Case {
        const char* name;
        Attributes attributes;
        std::string line;
    } cases[] = {
        {"box and bay",
         {{N::ATTR_NAME_PORT, "1I"}, {N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, "4"},
          {N::ATTR_NAME_TOTAL_BLOCKS, "3906250000"}, {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}},
         "   physicaldrive 1I:1:4 (port 1I:box 1:bay 4, 2 TB): OK\n"},
        {"unknown port, no size",
         {{N::ATTR_NAME_PORT, N::ATTR_VALUE_PORT_UNKNOWN}, {N::ATTR_NAME_BOX, "2"}, {N::ATTR_NAME_BAY, "7"},
          {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}},
         "   physicaldrive 2:7 (box 2:bay 7, 0 GB): OK\n"},
        {"bus and target",
         {{N::ATTR_NAME_SCSI_BUS, "0"}, {N::ATTR_NAME_SCSI_ID, "5"}, {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}},
         "   physicaldrive 1:5 (port 1:id 5, 0 GB): OK\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alone(make(Types::PHYSICAL_DRIVE, c.attributes, controller)), c.line) << c.name;
    }
}

TEST_F(StatusOp, ASharedSpareIsPrintedOncePerCommand) {
    DevicePtr first = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "A"}}, controller);
    DevicePtr second = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "B"}}, controller);
    DevicePtr spare = make(Types::PHYSICAL_DRIVE,
                           {{N::ATTR_NAME_UNIQUE_ID, "SPARE-1"}, {N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, "9"},
                            {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}},
                           controller);
    associate(spare, N::ASSOCIATION_SPARE_DRIVE, {first, second});
    const std::string line = "   physicaldrive 1:9 (box 1:bay 9, 0 GB, spare): OK\n";
    {
        CStatusOp op(printer);
        op(spare);
        op(spare);
    }
    EXPECT_EQ(printed(), line);
    // The next command prints it again; an active spare says so.
    set(spare, N::ATTR_NAME_IS_ACTIVE_SPARE, N::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE);
    CStatusOp next(printer);
    next(spare);
    EXPECT_EQ(printed(), line + "   physicaldrive 1:9 (box 1:bay 9, 0 GB, active spare): OK\n");
}

TEST_F(StatusOp, LogicalDriveAndArrayLines) {
    DevicePtr array = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "A"}, {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}},
                           controller);
    Attributes common = {{N::ATTR_NAME_DRIVE_NUMBER, "1"}, {N::ATTR_NAME_VOLUME_SIZE_KB, "1048576"},
                         {N::ATTR_NAME_RAID, N::ATTR_VALUE_RAID_5}};
    auto drive = [&](const Attributes& more) {
        Attributes all = common;
        all.insert(all.end(), more.begin(), more.end());
        return make(Types::LOGICAL_DRIVE, all, array);
    };
    const std::string head = "   logicaldrive 2 (" +
                             CLIStringMapper::getDisplayValue(N::ATTR_NAME_VOLUME_SIZE_KB, "1048576", "") + ", RAID " +
                             CLIStringMapper::getDisplayValue(N::ATTR_NAME_RAID, N::ATTR_VALUE_RAID_5, "");
    struct Case {
        const char* name;
        Attributes attributes;
        std::string line;
    } cases[] = {
        {"encrypted", {{N::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, N::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON},
                       {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}}, head + ", Encrypted): OK\n"},
        {"expanding", {{N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_EXPANDING}, {N::ATTR_NAME_EXPAND_PERCENT_COMPLETE, "42"}},
         head + "): Transforming, " + CLIStringMapper::getDisplayValue(N::ATTR_NAME_EXPAND_PERCENT_COMPLETE, "42", "") +
             " complete\n"},
        {"recovering without progress", {{N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_RECOVERING}},
         head + "): " + CLIStringMapper::getDisplayValue(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_RECOVERING, "") + "\n"},
        {"recovering, fault tolerance first",
         {{N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_RECOVERING}, {N::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "10"},
          {N::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, "30"}},
         head + "): " + CLIStringMapper::getDisplayValue(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_RECOVERING, "") + ", " +
             CLIStringMapper::getDisplayValue(N::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, "30", "") +
             " complete\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alone(drive(c.attributes)), c.line) << c.name;
    }
    EXPECT_EQ(show(array), "   Array A: OK\n");
}

TEST_F(StatusOp, EnclosureNames) {
    struct Case {
        const char* name;
        Attributes attributes;
        std::string text;
    } cases[] = {
        {"bare", {}, "   Storage Enclosure\n"},
        {"internal cage with port, box and status",
         {{N::ATTR_NAME_LOCATION, N::ATTR_VALUE_LOCATION_INTERNAL}, {N::ATTR_NAME_PORT, "1I"}, {N::ATTR_NAME_BOX, "1"},
          {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}},
         "   Internal Drive Cage  at Port 1I: Box 1: OK\n\n"},
        {"marketing name", {{N::ATTR_NAME_MARKETING_NAME, "Vanta Shelf 12"}, {N::ATTR_NAME_PRODUCT_ID, "VS12"}},
         "   Vanta Shelf 12\n"},
        {"plain marketing name gives way to the product id",
         {{N::ATTR_NAME_MARKETING_NAME, "Storage Enclosure"}, {N::ATTR_NAME_PRODUCT_ID, "VS12"}}, "   VS12\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alone(make(Types::ENCLOSURE, c.attributes, controller)), c.text) << c.name;
    }
}

TEST_F(StatusOp, ControllerBlocks) {
    set(controller, N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK);
    const std::string name = CLIStringMapper::ctrlName(controller);
    EXPECT_EQ(show(controller), name + "\n   Controller Status: OK\n\n");

    Common::OutputStreamToBuffer own;
    CLIPrinter ownPrinter(&own);
    set(controller, N::ATTR_NAME_CACHE_STATUS, N::ATTR_VALUE_STATUS_OK);
    set(controller, N::ATTR_NAME_BATTERY_STATUS, N::ATTR_VALUE_STATUS_OK);
    make(N::ATTR_VALUE_TYPE_PAIRED_CONTROLLER, {{N::ATTR_NAME_PAIRING_STATUS, N::ATTR_VALUE_STATUS_OK}}, controller);
    CStatusOp op(ownPrinter);
    op(controller);
    EXPECT_EQ(*own.buffer(), name +
                                 "\n   Controller Status: OK\n   Cache Status: OK\n   Battery/Capacitor Status: OK\n"
                                 "   Controller Pairing Status: OK\n\n");
}

TEST_F(StatusOp, OtherKindsAreRefusedAndTheNextTargetIsStillShown) {
    DevicePtr array = make(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "C"}, {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK}},
                           controller);
    CStatusOp op(printer);
    for (const char* type : {Types::SEP, Types::PORT, Types::TAPE})
        op(make(type, {}, controller));
    op(array);
    const std::string refusal = errorBlock("Cannot show status for this device.");
    EXPECT_EQ(printed(), refusal + refusal + refusal + "   Array C: OK\n");
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

} // namespace
