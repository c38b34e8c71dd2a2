// The add command over a hand-built array: how a drive list is cut into
// drives, what a failed expansion reports, and the expansion-type query on
// an array whose expand operation offers no expansion types.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/EngineBench.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;

const char kExpand[] = "OPERATION_WRITE_EXPAND_ARRAY";
const char kExpandType[] = "ATTR_NAME_EXPAND_TYPE";
const char kOriginal[] = "ATTR_VALUE_EXPAND_TYPE_ORIGINAL";
const char kSas[] = "ATTR_VALUE_INTERFACE_SAS";

// Original expansion (the default) of one to four new drives among bays 3 and 4.
CapabilityPtr expandTree() {
    CapabilityPtr root = capRoot();
    CapabilityPtr types = add(root, classOf(kExpandType));
    CapabilityPtr original = add(types, instance(kOriginal, true));
    CapabilityPtr ids = add(original, classOf(N::ATTR_NAME_UNIQUE_ID));
    set(ids, "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", "1");
    set(ids, "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", "4");
    set(ids, "ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT", "1");
    add(ids, instance("PD-3"));
    add(ids, instance("PD-4"));
    return root;
}

// An array on drives 1 and 2 with unassigned drives 3 and 4.
struct Bench : EngineBench {
    Bench() {
        array = device(N::ATTR_VALUE_TYPE_ARRAY, {{N::ATTR_NAME_INTERFACE, kSas}}, controller);
        DevicePtr data[2];
        int i = 0;
        for (const char* bay : {"1", "2"}) {
            data[i] = unassignedDrive(controller, bay, {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_DATA"}});
            associate(data[i], "ASSOCIATION_DATA_DRIVE", {array});
            ++i;
        }
        associate(array, "ASSOCIATION_DATA_DRIVE", {data[0], data[1]});
        for (const char* bay : {"3", "4"})
            unassignedDrive(controller, bay);
        target(array);
    }
    DevicePtr array;
};

class AddCommand : public ::testing::Test {};

TEST_F(AddCommand, EveryCommaCutsTheListAndAQuotedDriveIsNoDrive) {
    const struct {
        const char* list;
        std::vector<std::string> added;  // ids expanded with; none: nothing performed
        std::string printed;
    } cases[] = {
        {"1I:1:3,,1I:1:4", {"PD-3", "PD-4"}, ""},
        {",1I:1:4,", {"PD-4"}, ""},
        {"\"1I:1:3\",1I:1:4", {}, errorBlock("Invalid drive specified: \"1I:1:3\"")},
    };
    for (const auto& c : cases) {
        Bench b;
        const RecordingPtr expand = ops(b.array).offer(kExpand, expandTree());
        b.parameter("drives", c.list);
        b.parameter("forced", "");
        b.engine.ExecuteAddCommand();
        EXPECT_EQ(c.printed, b.printed()) << c.list;
        if (c.added.empty()) {
            EXPECT_TRUE(expand->runs.empty()) << c.list;
            EXPECT_TRUE(expand->beginArgument() == expand->endArgument()) << c.list;
            continue;
        }
        ASSERT_EQ(1u, expand->runs.size()) << c.list;
        ArgumentTexts sent;
        for (const std::string& id : c.added)
            sent.push_back({N::ATTR_NAME_UNIQUE_ID, id});
        sent.push_back({kExpandType, kOriginal});
        EXPECT_EQ(sent, expand->runs[0]) << c.list;
    }
}

TEST_F(AddCommand, AFailedExpansionPastTheStripSizeLimitNamesTheLimit) {
    const struct {
        const char* reason;
        std::string printed;
    } cases[] = {
        {"ATTR_VALUE_OPERATION_FAILURE_REASON_MAX_STRIP_SIZE_EXCEEDED",
         errorBlock("The maximum strip size has been exceeded. Please select fewer number of drives, or an even number "
                    "of drives, and try again.")},
        {"ATTR_VALUE_OPERATION_FAILURE_REASON_SOMETHING_ELSE", kGenericFailure},
        {"", kGenericFailure},
    };
    for (const auto& c : cases) {
        Bench b;
        const RecordingPtr expand = ops(b.array).offer(kExpand, expandTree());
        expand->answer = failure(c.reason);
        b.parameter("drives", "1I:1:3");
        b.parameter("forced", "");
        b.engine.ExecuteAddCommand();
        ASSERT_EQ(1u, expand->runs.size()) << c.reason;
        const ArgumentTexts sent = {{N::ATTR_NAME_UNIQUE_ID, "PD-3"}, {kExpandType, kOriginal}};
        EXPECT_EQ(sent, expand->runs[0]) << c.reason;
        EXPECT_EQ(c.printed, b.printed()) << c.reason;
        EXPECT_EQ(1, CError::errorCode()) << c.reason;
    }
}

TEST_F(AddCommand, TheTypeQueryWithoutOfferedTypesIsReportedBeforeListing) {
    struct Case {
        const char* name;
        bool typesOffered;
        int code;
    };
    for (const Case& c : {Case{"types offered", true, 0}, Case{"no expansion-type node", false, 1}}) {
        Bench b;
        CapabilityPtr tree = capRoot();
        if (c.typesOffered)
            tree = expandTree();
        const RecordingPtr expand = ops(b.array).offer(kExpand, tree);
        b.parameter("modifyparitygroups", "?");
        b.engine.ExecuteAddCommand();
        EXPECT_TRUE(expand->runs.empty()) << c.name;
        EXPECT_EQ(c.code, CError::errorCode()) << c.name << "\n" << b.printed();
        EXPECT_EQ(c.code == 1, b.printed().rfind("\nError: ", 0) == 0) << c.name << "\n" << b.printed();
        EXPECT_TRUE(expand->beginArgument() == expand->endArgument()) << c.name;
    }
}

} // namespace
