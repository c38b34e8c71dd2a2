// The caching change of one logical drive on a hand-built tree: a controller
// whose array-accelerator operation records its runs, an array and logical
// drive 0 below it.

#include <gtest/gtest.h>

#include <string>

#include "cli/console/CError.h"
#include "cli/show/ControllerDetailNames.h"
#include "cli/operations/OperationNames.h"
#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;

const std::string kOnList = "\nAvailable options are:\n   enable (current value) (default value)\n   disable\n";
const std::string kOffList = "\nAvailable options are:\n   enable (default value)\n   disable (current value)\n";
const std::string kNoOptions = "\nThere are no options currently available.\n";
const std::string kBypass = "Warning: Caching cannot be enabled on this logical drive because the SSD I/O Bypass "
                            "feature is currently enabled on the array. - Ignoring caching=enable\n";
const std::string kCacheOff = "\nWarning: Controller cache is disabled. Enabling logical drive cache will not take "
                              "effect until this has been resolved.\n";

struct Tree {
    // The capability offers the logical drive unless told otherwise; the
    // controller offers the operation unless told otherwise.
    explicit Tree(bool offered = true, bool operation = true) : printer(&out) {
        CError::m_nErrorCode = 0;
        controller = device(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"},
                                                {AC::ATTR_NAME_CONTROLLER_VENDOR_ID, "ZZ"}},
                            root());
        array = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}}, controller);
        logical = device(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "0"}}, array);
        uniqueId = logical->getValueFor(N::ATTR_NAME_UNIQUE_ID);
        ops(logical).offer(N::OPERATION_READ_LOGICAL_DRIVE_INFO);
        if (!operation)
            return;
        CapabilityPtr tree = capRoot();
        add(add(tree, classOf(N::ATTR_NAME_UNIQUE_ID)), instance(offered ? uniqueId : "another drive"));
        accelerate = ops(controller).offer(N::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR, tree);
    }
    ~Tree() { CError::m_nErrorCode = 0; }

    void change(const std::string& value, bool stop = false) {
        StorageUTILS utils(printer, stop);
        utils.ChangeArrayAccel(logical, value);
    }
    std::string printed() { return *out.buffer(); }

    Common::OutputStreamToBuffer out;
    CLIPrinter printer;
    DevicePtr controller, array, logical;
    std::string uniqueId;
    RecordingPtr accelerate;
    // The one argument a run gets: the drive's unique id.
    ArgumentTexts drive() const { return ArgumentTexts{{N::ATTR_NAME_UNIQUE_ID, uniqueId}}; }
};

TEST(ArrayAccelerator, ListsAndRefusalsChangeNothing) {
    struct Case {
        const char* value;
        bool offered;
        const char* current;
        std::string output;
        int code;
    } cases[] = {
        {"?", true, N::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, kOnList + "\n", 0},
        {"?", true, N::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED, kOffList + "\n", 0},
        {"?", true, nullptr, kOffList + "\n", 0},
        {"?", false, N::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, kNoOptions + "\n", 0},
        {"Enable", true, N::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, errorBlock("Invalid parameters.\n" + kOnList), 1},
        {"on", false, nullptr, errorBlock("Invalid parameters.\n" + kNoOptions), 1},
        {"disable", false, nullptr, errorBlock("Invalid drive specified: 1"), 1},
    };
    for (const Case& c : cases) {
        Tree t(c.offered);
        if (c.current)
            set(t.logical, N::ATTR_NAME_ARRAY_ACCELERATOR, c.current);
        t.change(c.value);
        EXPECT_EQ(t.printed(), c.output) << c.value;
        EXPECT_EQ(CError::errorCode(), c.code) << c.value;
        EXPECT_TRUE(t.accelerate->runs.empty()) << c.value;
    }
}

// Action 1 switches caching on, 4 off.
TEST(ArrayAccelerator, EnableDefaultAndDisableRunTheOperation) {
    struct Case {
        const char* value;
        unsigned int action;
        int refreshes;
    } cases[] = {{"enable", 1, 1}, {"default", 1, 1}, {"disable", 4, 0}};
    for (const Case& c : cases) {
        Tree t;
        unsigned int action = 0;
        t.accelerate->effect = [&](const ArgumentTexts&) { action = t.accelerate->beginArgument()->first; };
        t.change(c.value);
        ASSERT_EQ(t.accelerate->runs.size(), 1u) << c.value;
        EXPECT_EQ(t.accelerate->runs[0], t.drive());
        EXPECT_EQ(action, c.action) << c.value;
        EXPECT_EQ(ops(t.controller).reenumerations, c.refreshes) << c.value;
        EXPECT_EQ(t.printed(), "") << c.value;
        EXPECT_EQ(CError::errorCode(), 0);
    }
}

// The cache-disabled warning follows only a successful enable.
TEST(ArrayAccelerator, ADisabledControllerCacheWarnsAfterEnabling) {
    struct Case {
        const char* value;
        bool fails;
        std::string output;
    } cases[] = {
        {"enable", false, kCacheOff},
        {"disable", false, ""},
        {"enable", true, kGenericFailure},
    };
    for (const Case& c : cases) {
        Tree t;
        set(t.controller, N::ATTR_NAME_CACHE_DISABLED, N::ATTR_VALUE_CACHE_DISABLED_TRUE);
        if (c.fails)
            t.accelerate->answer = failure();
        t.change(c.value);
        EXPECT_EQ(t.accelerate->runs.size(), 1u);
        EXPECT_EQ(t.printed(), c.output) << c.value;
        EXPECT_EQ(CError::errorCode(), c.fails ? 1 : 0);
        EXPECT_EQ(ops(t.controller).reenumerations, c.fails || c.value == std::string("disable") ? 0 : 1);
    }
}

TEST(ArrayAccelerator, AnSsdCachedDriveIsNeverChanged) {
    Tree t;
    set(t.logical, N::ATTR_NAME_CACHING_ASSOCIATION, N::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    t.change("enable");
    EXPECT_EQ(t.printed(), errorBlock("Cannot enable/disable caching on a logical drive that is SSD cached"));
    EXPECT_EQ(CError::errorCode(), 1);
    EXPECT_TRUE(t.accelerate->runs.empty());

    Tree none;
    set(none.logical, N::ATTR_NAME_CACHING_ASSOCIATION, N::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
    none.change("disable");
    EXPECT_EQ(none.accelerate->runs.size(), 1u);
}

// Only "enable" meets the bypass warning; "default" names the drive.
TEST(ArrayAccelerator, TheBypassPathRefusesEnableOnly) {
    for (const std::string value : {"enable", "default"}) {
        Tree t(false);
        set(t.array, N::ATTR_NAME_ACCELERATION_MODE, N::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH);
        t.change(value);
        EXPECT_EQ(t.printed(), value == "enable" ? kBypass : errorBlock("Invalid drive specified: 1")) << value;
        EXPECT_EQ(CError::errorCode(), value == "enable" ? 0 : 1);
        EXPECT_TRUE(t.accelerate->runs.empty());
    }
}

// A stopped change leaves no drive on the operation for its next perform,
// and an argument left by an earlier command does not join this one.
TEST(ArrayAccelerator, AStopFlagPreparesWithoutPerformingAndLeavesNoArgument) {
    Tree t;
    t.change("enable", true);
    EXPECT_TRUE(t.accelerate->runs.empty());
    EXPECT_EQ(t.accelerate->beginArgument(), t.accelerate->endArgument());
    EXPECT_EQ(t.printed(), "");
    EXPECT_EQ(ops(t.controller).reenumerations, 0);

    t.accelerate->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(N::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(std::string("stale")))));
    t.change("disable");
    ASSERT_EQ(t.accelerate->runs.size(), 1u);
    EXPECT_EQ(t.accelerate->runs[0], t.drive());
}

// The branded controller names its own bypass feature.
TEST(ArrayAccelerator, TheBrandedBypassWarningNamesItsFeature) {
    Tree t(false);
    set(t.controller, AC::ATTR_NAME_CONTROLLER_VENDOR_ID, "QR");
    set(t.array, N::ATTR_NAME_ACCELERATION_MODE, N::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH);
    t.change("enable");
    EXPECT_EQ(t.printed(), "Warning: Caching cannot be enabled on this logical drive because the SSD Pathora feature is "
                           "currently enabled on the array. - Ignoring caching=enable\n");
}

// Without the operation the controller's cache state explains why, and
// "?" gets that explanation instead of a list.
TEST(ArrayAccelerator, WithoutTheOperationTheCacheStateDecides) {
    const std::string notSupported = "Reason: Operation not supported";
    struct Case {
        const char* value;
        bool bypass;
        const char* board;
        const char* supported;
        const char* disabled;
        std::string contains;
        int code;
    } cases[] = {
        {"enable", true, N::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE, nullptr, nullptr, kBypass, 0},
        {"?", false, N::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE, "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE", nullptr,
         notSupported, 1},
        {"enable", false, nullptr, nullptr, nullptr, notSupported, 1},
        {"disable", false, nullptr, "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE", N::ATTR_VALUE_CACHE_DISABLED_TRUE,
         notSupported, 1},
        {"enable", false, N::ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE, "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE",
         nullptr, errorBlock("Operation not supported"), 1},
        {"?", false, nullptr, "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE", nullptr, "", 0},
    };
    for (const Case& c : cases) {
        Tree t(true, false);
        ops(t.controller).refuseFor(N::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR,
                                    N::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED);
        if (c.bypass)
            set(t.array, N::ATTR_NAME_ACCELERATION_MODE, N::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH);
        if (c.board)
            set(t.controller, DetailNames::ATTR_NAME_CACHE_BOARD_PRESENT, c.board);
        if (c.supported)
            set(t.controller, N::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, c.supported);
        if (c.disabled)
            set(t.controller, N::ATTR_NAME_CACHE_DISABLED, c.disabled);
        t.change(c.value);
        if (c.contains.empty())
            EXPECT_EQ(t.printed(), "") << c.value;
        else
            EXPECT_NE(t.printed().find(c.contains), std::string::npos) << c.value << ": " << t.printed();
        EXPECT_EQ(t.printed().find("Available options"), std::string::npos);
        EXPECT_EQ(CError::errorCode(), c.code) << c.value;
    }
}

} // namespace
