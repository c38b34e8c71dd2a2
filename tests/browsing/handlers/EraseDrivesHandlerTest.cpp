// The drive erase handlers: erase groups from the drives' erase choices
// with their pattern and completion-mode controls, the erase of each
// submitted group's drives from the kept page, and stopping and re-enabling
// erased drives, failures gathered into one page.

#include "browsing/details/SALDetailPages.h"
#include "tests/browsing/PortHandlerTree.h"

namespace {

using namespace PortHandlerTree;
using OperationText::messages;

const char* const kErase = "OPERATION_WRITE_ERASE_DRIVES";
const char* const kPattern = "ATTR_NAME_ERASE_PATTERN";
const char* const kCompletion = "ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE";
const char* const kUnrestricted = "ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED";
const char* const kRestricted = "ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_RESTRICTED";
const char* const kOverwrite = "ATTR_VALUE_ERASE_PATTERN_OVERWRITE";
const char* const kBlock = "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE";
const char* const k4 = "ATTR_VALUE_ERASE_PATTERN_4";
const char* const k3 = "ATTR_VALUE_ERASE_PATTERN_3";
const char* const k2 = "ATTR_VALUE_ERASE_PATTERN_2";

bool isSanitize(const std::string& pattern) { return pattern == kOverwrite || pattern == kBlock; }

class EraseDrives : public Tree {
protected:
    // The drive's erase patterns in order; its sanitize patterns offer the
    // unrestricted completion when it has it.
    void offerPatterns(const DevicePtr& drive, const std::vector<const char*>& patterns, bool unrestricted) {
        std::vector<Value> values;
        for (const char* pattern : patterns)
            values.push_back({pattern, false, false});
        CapabilityPtr cls = argumentClass(kPattern, values);
        for (const char* pattern : patterns)
            if (isSanitize(pattern)) {
                std::vector<Value> modes;
                if (unrestricted)
                    modes.push_back({kUnrestricted, false, false});
                modes.push_back({kRestricted, false, true});
                instanceOf(cls, kPattern, pattern)->Subscribe(argumentClass(kCompletion, modes));
            }
        offer(drive, ERASE, rootOf({cls}));
    }
    // First and third drive share their choices in another order.
    void offerThree() {
        offerPatterns(drives[0], {kOverwrite, kBlock, k4, k3, k2}, true);
        offerPatterns(drives[1], {kOverwrite, kBlock, k4, k3, k2}, false);
        offerPatterns(drives[2], {k2, k3, k4, kBlock, kOverwrite}, true);
    }
    void selectDrives(const std::vector<std::string>& ids) {
        selectController();
        VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds = Common::vector<std::string>();
        for (const std::string& i : ids)
            VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds.push_back(i);
    }
    void selectAll() { selectDrives({id(drives[0]), id(drives[1]), id(drives[2])}); }
    std::string erased(const DevicePtr& drive, const std::string& arguments) {
        return std::string(ERASE) + " " + id(drive) + " " + kPattern + "=" + arguments;
    }
    static std::string labelOf(const DevicePtr& drive) {
        const VEKSAL_PRIVATE::DetailPage page = VEKSAL_PRIVATE::_SALGetPhysicalDriveDetails(drive, 0);
        for (const auto& row : page[0].second)
            if (row.first == VEKSAL_PRIVATE::LABEL)
                return row.second;
        return std::string();
    }
};

TEST_F(EraseDrives, DrivesWithTheSameChoicesShareAGroup) {
    offerThree();
    selectAll();
    const VEKSAL::DetailsPtr built = page(kErase);
    ASSERT_EQ(built->controls.size(), 2u);
    const VEKSAL::OperationControl& first = built->controls[0];
    EXPECT_EQ(first.name, "STR_SEL_ERASE_TYPE_GROUP0");
    EXPECT_EQ(first.label, "STR_SEL_ERASE_TYPE");
    EXPECT_EQ(joined(first.values), std::string(kOverwrite) + "," + kBlock + "," + k4 + "," + k3 + "," + k2);
    EXPECT_EQ(attributesOf(first), std::string("CONTROL_TYPE=RadioDevices;DATA_TYPE=String;CARDINALITY=Single;DEFAULT_VALUE=") +
                                       k4 + ";DEFAULT_VALUE_INDEX=2;CONTAINED_DEVICES=" + id(drives[0]) + "|" + id(drives[2]) + ";");
    ASSERT_EQ(first.valueControls.size(), 2u);
    for (const auto& entry : first.valueControls) {
        EXPECT_TRUE(isSanitize(entry.first)) << entry.first;
        ASSERT_EQ(entry.second.size(), 1u);
        EXPECT_EQ(entry.second[0].name, std::string(kCompletion) + "0");
        EXPECT_EQ(entry.second[0].label, kCompletion);
        EXPECT_EQ(joined(entry.second[0].values), std::string(kUnrestricted) + "," + kRestricted);
        EXPECT_EQ(attributesOf(entry.second[0]), std::string("CONTROL_TYPE=Radio;DATA_TYPE=String;CARDINALITY=Single;DEFAULT_VALUE=") +
                                                     kRestricted + ";DEFAULT_VALUE_INDEX=1;");
    }
    // Without the unrestricted completion: a group of its own.
    const VEKSAL::OperationControl& second = built->controls[1];
    EXPECT_EQ(second.GetAtrributeValue("CONTAINED_DEVICES"), id(drives[1]));
    EXPECT_EQ(joined(second.GetChildControls(kOverwrite)[0].values), kRestricted);
    EXPECT_EQ(second.GetChildControls(kOverwrite)[0].GetAtrributeValue("DEFAULT_VALUE_INDEX"), "0");
    EXPECT_EQ(second.GetChildControls(kOverwrite)[0].name, std::string(kCompletion) + "1");
}

TEST_F(EraseDrives, GroupsWithoutPatternFourAndDrivesThatJoinNone) {
    offerPatterns(drives[0], {kOverwrite, k3}, false);
    // The second drive does not offer the erase; the last id is unknown.
    selectDrives({id(drives[0]), id(drives[1]), "PD:nowhere"});
    const VEKSAL::DetailsPtr built = page(kErase);
    ASSERT_EQ(built->controls.size(), 1u);
    EXPECT_EQ(built->controls[0].GetAtrributeValue("DEFAULT_VALUE"), "");
    EXPECT_EQ(built->controls[0].GetAtrributeValue("DEFAULT_VALUE_INDEX"), "");
    EXPECT_EQ(built->controls[0].GetAtrributeValue("CONTAINED_DEVICES"), id(drives[0]));

    selectController();
    EXPECT_TRUE(page(kErase)->controls.empty());
}

TEST_F(EraseDrives, EachSubmittedGroupIsErasedInArgumentOrder) {
    offerThree();
    selectAll();
    page(kErase);
    const VEKSAL::DetailsPtr result = execute(
        kErase, pairs({{"STR_SEL_ERASE_TYPE_GROUP1", k2}, {"STR_SEL_ERASE_TYPE_GROUP0", kOverwrite},
                       {std::string(kCompletion) + "0", kUnrestricted}, {"STR_SEL_ERASE_TYPE_GROUP", k3},
                       {"STR_SEL_ERASE_TYPE_GROUP7", k3}, {"STR_SEL_ERASE_TYPE_GROUP1", kOverwrite},
                       {std::string(kCompletion) + "1", kUnrestricted}}));
    const std::string unrestricted = std::string(kOverwrite) + " " + kCompletion + "=" + kUnrestricted;
    EXPECT_EQ(performed(), std::vector<std::string>({erased(drives[1], k2), erased(drives[0], unrestricted),
                                                     erased(drives[2], unrestricted), erased(drives[1], kOverwrite)}));
    // The success page is the output step's.
    EXPECT_NE(result->resultKind, "ExecutedWithError");
    EXPECT_EQ(messages(result).find("ERROR"), std::string::npos);
}

TEST_F(EraseDrives, FailuresReplaceTheEarlierSuccess) {
    offerThree();
    answer(drives[2], ERASE, "fail:ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_BUSY");
    selectAll();
    page(kErase);
    set(drives[1], "gone", "1");
    const VEKSAL::DetailsPtr result =
        execute(kErase, pairs({{"STR_SEL_ERASE_TYPE_GROUP0", k4}, {"STR_SEL_ERASE_TYPE_GROUP1", k4}}));
    EXPECT_EQ(performed(), std::vector<std::string>({erased(drives[0], k4), erased(drives[2], k4)}));
    EXPECT_EQ(messages(result), "ERROR " + labelOf(drives[2]) + ": ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_BUSY "
                                "STR_ERROR_DEVICE_NO_LONGER_VALID;NOTE STR_ERROR_OTHER_DRIVES_WILL_CONTINUE;");
    EXPECT_EQ(buttonsOf(result), "STR_DISMISS/Refresh*;");
    EXPECT_EQ(result->resultKind, "ExecutedWithError");
    EXPECT_EQ(result->deviceId, "");
}

// Through the operation API: the page handed out is the kept page, so the
// groups' drives are those the caller's page names.
TEST_F(EraseDrives, TheCallersPageIsTheKeptPageThatNamesTheDrives) {
    offerThree();
    selectAll();
    VEKSAL::SALSelectOperation(kErase);
    VEKSAL::DetailsPtr page = VEKSAL::SALGetOperationDetails(kErase);
    EXPECT_EQ(page.get(), VEKSAL_PRIVATE::SALGlobals.m_operationDetails.get());
    page->controls[0].ChangeAtrributeValue("CONTAINED_DEVICES", id(drives[1]));
    VEKSAL::NameValueList submitted = pairs({{"STR_SEL_ERASE_TYPE_GROUP0", k3}});
    // The erase asks first; nothing runs until it is confirmed.
    EXPECT_EQ(VEKSAL::SALExecuteOperation(submitted)->resultKind, "ConfirmNeeded");
    EXPECT_TRUE(performed().empty());
    VEKSAL::NameValueList confirmed = pairs({{"STR_SEL_ERASE_TYPE_GROUP0", k3}, {"Confirmed", "Yes"}});
    VEKSAL::SALExecuteOperation(confirmed);
    EXPECT_EQ(performed(), std::vector<std::string>({erased(drives[1], k3)}));
}

class ErasingDrives : public EraseDrives {};

TEST_F(ErasingDrives, StopAndEnableRunOnEverySelectedDrive) {
    for (const char* operation : {"OPERATION_WRITE_STOP_DRIVES_ERASE", "OPERATION_WRITE_ENABLE_ERASED_DRIVES"}) {
        const char* device = std::string(operation) == "OPERATION_WRITE_STOP_DRIVES_ERASE" ? STOP : ENABLE;
        for (const DevicePtr& drive : drives) {
            drive->Clear("gone");
            set(drive, std::string(device) + ".return", "");
            offer(drive, device, rootOf({}));
        }
        performed().clear();
        selectAll();
        EXPECT_TRUE(page(operation)->controls.empty()) << operation;
        VEKSAL::DetailsPtr result = execute(operation, pairs({}));
        EXPECT_EQ(performed().size(), 3u) << operation;
        EXPECT_NE(result->resultKind, "ExecutedWithError") << operation;
        EXPECT_EQ(messages(result).find("ERROR"), std::string::npos) << operation;

        // A drive gone, one failing, one with an odd status, an unknown id.
        set(drives[0], "gone", "1");
        answer(drives[1], device, "fail:R");
        answer(drives[2], device, "status:ATTR_VALUE_STATUS_ODD");
        selectDrives({id(drives[0]), id(drives[1]), id(drives[2]), "PD:nowhere"});
        page(operation);
        performed().clear();
        result = execute(operation, pairs({}));
        EXPECT_EQ(performed().size(), 2u) << operation;
        EXPECT_EQ(messages(result), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID " + labelOf(drives[1]) + ": R " + labelOf(drives[2]) +
                                        ": ATTR_VALUE_STATUS_ODD STR_ERROR_DEVICE_NO_LONGER_VALID;"
                                        "NOTE STR_ERROR_OTHER_DRIVES_WILL_CONTINUE;")
            << operation;
        EXPECT_EQ(buttonsOf(result), "STR_DISMISS/Refresh*;") << operation;
    }
}

TEST_F(ErasingDrives, NoSelectionAndReturnsWithoutStatus) {
    selectDrives({});
    page("OPERATION_WRITE_STOP_DRIVES_ERASE");
    VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds = Common::vector<std::string>();
    VEKSAL::DetailsPtr result = execute("OPERATION_WRITE_STOP_DRIVES_ERASE", pairs({}));
    EXPECT_EQ(messages(result), "");
    EXPECT_EQ(result->resultKind, "");

    offer(drives[0], STOP, rootOf({}));
    answer(drives[0], STOP, "nostatus");
    selectDrives({id(drives[0])});
    result = execute("OPERATION_WRITE_STOP_DRIVES_ERASE", pairs({}));
    EXPECT_EQ(messages(result), "ERROR STR_ERROR_VERIFY_STATUS;NOTE STR_ERROR_OTHER_DRIVES_WILL_CONTINUE;");
}

} // namespace
