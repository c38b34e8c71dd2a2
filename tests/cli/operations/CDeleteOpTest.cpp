// The delete operation: which deletion it chooses, the clear configuration
// it performs itself, and the wording of every refusal.

#include <gtest/gtest.h>

#include <string>

#include "cli/operations/CDeleteOp.h"
#include "cli/operations/OperationNames.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;

class DeleteOp : public FacadeTest {
protected:
    DevicePtr controllerOf(int personality) {
        return device(Types::CONTROLLER,
                      {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"}, {AC::ATTR_NAME_CONTROLLER_VENDOR_ID, personality == 1 ? "QRX" : "ZZ"}},
                      root());
    }
    // The text printed for the target, with the operation's own printer.
    std::string run(const DevicePtr& target, bool override = false) {
        CDeleteOp op(printer);
        op.m_override = override;
        op(target);
        return printed();
    }
};

TEST_F(DeleteOp, ClearConfigurationIsPerformedAtOnceWithTheForcedArgumentOnlyOnOverride) {
    for (bool override : {false, true}) {
        DevicePtr controller = controllerOf(0);
        RecordingPtr clear = ops(controller).offer(N::OPERATION_WRITE_CLEAR_CONFIGURATION);
        CDeleteOp op(printer);
        op.m_override = override;
        CPerformOp::OperationPtr holder;
        EXPECT_FALSE(op.getDeviceOp(controller, holder));
        ASSERT_EQ(clear->runs.size(), 1u);
        ArgumentTexts expected;
        if (override)
            expected.push_back({N::ATTR_NAME_CLEAR_CONFIGURATION_FORCED, "true"});
        EXPECT_EQ(clear->runs[0], expected);
    }
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(DeleteOp, AFailedClearConfigurationIsReported) {
    DevicePtr mounted = controllerOf(0);
    ops(mounted).offer(N::OPERATION_WRITE_CLEAR_CONFIGURATION)->answer =
        failure(N::ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_MOUNTED_VOLUMES);
    EXPECT_EQ(run(mounted), "\nError: Has mounted volumes\n\n");
    EXPECT_EQ(CError::m_nErrorCode, 1);

    Common::OutputStreamToBuffer own;
    CLIPrinter ownPrinter(&own);
    CError::m_nErrorCode = 0;
    DevicePtr failing = controllerOf(0);
    ops(failing).offer(N::OPERATION_WRITE_CLEAR_CONFIGURATION)->answer = failure();
    CDeleteOp op(ownPrinter);
    op(failing);
    EXPECT_EQ(*own.buffer(), kGenericFailure);
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(DeleteOp, ArraysAndLogicalDrivesHandTheirDeletionToTheBase) {
    DevicePtr controller = controllerOf(0);
    DevicePtr array = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "A"}}, controller);
    RecordingPtr dropArray = ops(array).offer(N::OPERATION_WRITE_DELETE_ARRAY);
    DevicePtr free = device(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "0"}}, array);
    RecordingPtr dropFree = ops(free).offer(N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
    DevicePtr unmounted = device(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "1"}}, array);
    RecordingPtr dropUnmounted = ops(unmounted).offer(N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
    associate(unmounted, N::ASSOCIATION_STORAGE_VOLUME_DEVICE, {make(Types::VOLUME, {{N::ATTR_NAME_VOLUME_IN_USE, "ATTR_VALUE_VOLUME_IN_USE_FALSE"}})});
    DevicePtr none = device(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "2"}}, array);
    RecordingPtr dropNone = ops(none).offer(N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
    associate(none, N::ASSOCIATION_STORAGE_VOLUME_DEVICE, {});

    CDeleteOp op(printer);
    for (const DevicePtr& target : {array, free, unmounted, none})
        op(target);
    EXPECT_EQ(dropArray->runs.size(), 1u);
    EXPECT_EQ(dropFree->runs.size(), 1u);
    EXPECT_EQ(dropUnmounted->runs.size(), 1u);
    EXPECT_EQ(dropNone->runs.size(), 1u);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(DeleteOp, AMountedLogicalDriveIsRefused) {
    DevicePtr drive = device(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "0"}}, controllerOf(0));
    RecordingPtr drop = ops(drive).offer(N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
    associate(drive, N::ASSOCIATION_STORAGE_VOLUME_DEVICE,
              {make(Types::VOLUME, {{N::ATTR_NAME_VOLUME_IN_USE, N::ATTR_VALUE_VOLUME_IN_USE_TRUE}})});
    EXPECT_EQ(run(drive), "\nError: Has mounted volumes\n\n");
    EXPECT_TRUE(drop->runs.empty());
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(DeleteOp, AControllerWithoutClearConfigurationIsRefused) {
    EXPECT_EQ(run(controllerOf(1)),
              errorBlock("Could not clear configuration. Please check your configuration for possible hardware or "
                         "configuration problems. Use the \"show\" command on devices to show additional details "
                         "about the configuration."));
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

// M2-M8 under both personalities; only the caching feature's name differs.
TEST_F(DeleteOp, RefusalsOfLogicalDrivesAndArraysUnderBothPersonalities) {
    const char* primary = N::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN;
    const char* writeBack = N::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK;
    const std::string example = "For example, the following command converts logical drive 1 on the controller in "
                                "slot 0 to use the \"write-through\" write policy:\n\tctrl slot=0 ld 1 modify "
                                "writepolicy=writethrough\n";
    const std::string cacheLun = "This logical drive is a cache LUN and has its write policy currently set to "
                                 "\"write-back\". To be able to delete it, convert the associated primary LUN cache "
                                 "write policy to \"write-through\". " + example;
    const std::string lastOne = "Cannot delete this array. One or more logical drives in this array may have an "
                                "associated FEATURE that is not the last one created in the FEATURE Array.";
    struct Case {
        const char* name;
        const char* type;
        const char* caching;
        const char* policy;
        const char* reason;
        std::string message;  // "FEATURE" stands for the personality's wording
        std::string after;
    } cases[] = {
        {"M2", Types::LOGICAL_DRIVE, primary, writeBack, "ATTR_VALUE_UNAVAILABLE_REASON_X",
         "Unable to delete logicaldrive 3. This logical drive is currently being cached using the \"write-back\" "
         "write policy. To be able to delete it, convert it to \"write-through\" write policy. " + example,
         "Reason: ATTR_VALUE_UNAVAILABLE_REASON_X\n"},
        {"M3", Types::LOGICAL_DRIVE, primary, "", "",
         "Unable to delete logicaldrive 3. Its associated FEATURE is not the last one created in the FEATURE Array.",
         "Reason: \n"},
        {"M4", Types::LOGICAL_DRIVE, "", writeBack, "", "Unable to delete logicaldrive 3. " + cacheLun, "Reason: \n"},
        {"M5", Types::LOGICAL_DRIVE, "", "", "ATTR_VALUE_UNAVAILABLE_REASON_X",
         "Unable to delete logicaldrive 3. Please verify that the logical drive is the last logical drive on the "
         "array and no other operations are being performed on it.",
         "Reason: ATTR_VALUE_UNAVAILABLE_REASON_X\n"},
        {"M4 array", Types::ARRAY, "", writeBack, "", "Unable to delete array B. " + cacheLun, ""},
        {"M6", Types::ARRAY, "", "", N::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK,
         "Unable to delete array B. This array cannot be deleted since it contains a logical drive that has "
         "write-back cache write policy for FEATURE. To be able to delete it, convert the logical drive to "
         "\"write-through\" write policy. " + example,
         ""},
        {"M7", Types::ARRAY, "", "", "ATTR_VALUE_UNAVAILABLE_REASON_X", "Array B - " + lastOne, ""},
        {"M8", Types::ARRAY, "", "", "", lastOne, ""},
    };
    for (int personality : {0, 1}) {
        const std::string feature = personality == 1 ? "QRX Cachora" : "Flexora 4.0";
        for (const Case& c : cases) {
            Common::OutputStreamToBuffer own;
            CLIPrinter ownPrinter(&own);
            CError::m_nErrorCode = 0;
            DevicePtr array = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_LABEL, "B"}}, controllerOf(personality));
            const bool isArray = c.type == std::string(Types::ARRAY);
            DevicePtr target = isArray ? array : device(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "2"}}, array);
            if (*c.caching)
                set(target, N::ATTR_NAME_CACHING_ASSOCIATION, c.caching);
            if (*c.policy)
                set(target, N::ATTR_NAME_CACHE_WRITE_POLICY, c.policy);
            if (*c.reason)
                ops(target).refuseFor(isArray ? N::OPERATION_WRITE_DELETE_ARRAY : N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE,
                                      c.reason);
            CDeleteOp op(ownPrinter);
            op(target);
            std::string message = c.message;
            for (std::size_t at; (at = message.find("FEATURE")) != std::string::npos;)
                message.replace(at, 7, feature);
            EXPECT_EQ(*own.buffer(), errorBlock(message) + c.after) << c.name << " personality " << personality;
            EXPECT_EQ(CError::m_nErrorCode, 1) << c.name;
        }
    }
}

} // namespace
