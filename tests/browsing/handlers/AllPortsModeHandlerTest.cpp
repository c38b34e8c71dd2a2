// The all-ports mode handler on a controller of the test kind: its one
// radio control from the controller's and ports' capabilities, and its
// perform step with the whole-controller and per-port paths, the HBA-last
// order, the encryption refusal and the combined error page.

#include "tests/browsing/PortHandlerTree.h"

namespace {

using namespace PortHandlerTree;
using OperationText::messages;

// Drives the all-ports mode handler on a tree of one controller and its ports whose capabilities,
// attributes and answers are set by each test. The offers decide what the radio control holds, a
// submission goes through execute, and the operations that reached a device are read back from a
// log and compared in order with expected strings. The result page is then compared as text. The
// log and the canned answers belong to the fixture and outlive one submission, so a test that
// submits in a loop and checks the log has to clear it first.
const char* const kOperation = "OPERATION_WRITE_SET_ALL_PORTS_MODE";
const char* const kMode = "ATTR_NAME_PORT_MODE";
// The devices take ATTR_VALUE_PORT_MODE_ values, while the main control shows and submits
// ATTR_VALUE_ALL_PORT_MODE_ ones. The handler translates between them:
// ATTR_VALUE_ALL_PORT_MODE_DRAVIN submitted for the controller must arrive there as this value.
const char* const kRaid = "ATTR_VALUE_PORT_MODE_DRAVIN";
const char* const kHba = "ATTR_VALUE_PORT_MODE_HBA";
const char* const kMixed = "ATTR_VALUE_PORT_MODE_MIXED";
// The main control's extra choice. With it the mode of each port comes from its own name and value
// pair in the same submission.
const char* const kSeparately = "STR_SET_PORT_MODE_SET_TYPE_SEPARATELY";
// A per-port control is named by this prefix followed by the port id, so port 1I has
// STR_SEL_PORT_MODE_FOR_PORT_1I. The handler finds the id by the prefix's length, so a change of
// length here must match the handler's.
const std::string kPrefix = "STR_SEL_PORT_MODE_FOR_PORT_";

class AllPortsMode : public Tree {
protected:
    // Each value is a triple: its text, whether it is current, and whether it is the default. An
    // offer puts the operation on that device, and the handler counts a port as settable by this,
    // not by its mode attribute.
    void offerModes(const DevicePtr& device, std::vector<Value> values) {
        offer(device, PORT_MODE, rootOf({argumentClass(kMode, values)}));
    }
    // The controller offers RAID (current) and HBA; ports 1I and 3I offer
    // every mode, 2I none.
    void offerAll() {
        offerModes(controller, {{kRaid, true, false}, {kHba, false, false}});
        offerModes(ports[0], {{kRaid, false, false}, {kHba, true, false}, {kMixed, false, false}});
        offerModes(ports[2], {{kRaid, true, false}, {kHba, false, false}, {kMixed, false, false}});
    }
    std::vector<std::string> runs() { return performed(); }
    // Builds the log entry expected for one operation: the operation, the device id, then the
    // argument as name=value. Comparing whole entries checks the target and the translated mode at
    // once.
    std::string run(const DevicePtr& device, const char* mode) {
        return std::string(PORT_MODE) + " " + id(device) + " " + kMode + "=" + mode;
    }
};

TEST_F(AllPortsMode, ControllerValuesWithItsCurrentModeAsDefault) {
    // The unknown mode stands between the two known ones to show that it is dropped without
    // disturbing their order. RAID is marked current, not default, yet it becomes the control's
    // DEFAULT_VALUE.
    offerModes(controller, {{kRaid, true, false}, {"ATTR_VALUE_PORT_MODE_ODD", false, false}, {kHba, false, false}});
    const VEKSAL::OperationControl main = mainControl(kOperation);
    EXPECT_EQ(main.name, "STR_SEL_PORT_MODE_SET_TYPE");
    EXPECT_EQ(main.label, "STR_SEL_CONTROLLER_PORT_OPTIONS");
    EXPECT_EQ(joined(main.values), "ATTR_VALUE_ALL_PORT_MODE_DRAVIN,ATTR_VALUE_ALL_PORT_MODE_HBA");
    EXPECT_EQ(attributesOf(main),
              "CONTROL_TYPE=Radio;DATA_TYPE=String;CARDINALITY=Single;DEFAULT_VALUE=ATTR_VALUE_ALL_PORT_MODE_DRAVIN;");
    // No port offers the operation here, so there is neither a separate choice nor a control below
    // it.
    EXPECT_TRUE(main.valueControls.empty());
}

TEST_F(AllPortsMode, SettablePortsAddTheSeparateChoiceAsDefaultWithOneControlEach) {
    offerAll();
    set(ports[2], "ATTR_NAME_PORT_IS_BOOT_CONNECTOR", "ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_TRUE");
    // Replaces the capability that offerAll gave port 3I. No value is marked current any more, and
    // ODD is a mode the handler does not know; the controller's list would drop it, but a port's
    // list keeps it.
    capabilities()[id(ports[2]) + " " + PORT_MODE] = rootOf({argumentClass(kMode, {{kRaid, false, false}, {"ODD", false, false}})});
    const VEKSAL::OperationControl main = mainControl(kOperation);
    EXPECT_EQ(joined(main.values), std::string("ATTR_VALUE_ALL_PORT_MODE_DRAVIN,ATTR_VALUE_ALL_PORT_MODE_HBA,") + kSeparately);
    // The separate choice wins as default although RAID is still marked current on the controller.
    EXPECT_EQ(main.GetDefaultValue(), kSeparately);
    ASSERT_EQ(main.valueControls.size(), 1u);
    EXPECT_EQ(main.valueControls[0].first, kSeparately);
    const VEKSAL::OperationControls& perPort = main.valueControls[0].second;
    // Two controls for three ports: 2I offers nothing and gets none.
    ASSERT_EQ(perPort.size(), 2u);
    EXPECT_EQ(perPort[0].name, kPrefix + "1I");
    EXPECT_EQ(perPort[0].label, "STR_SEL_PORT_MODE_FOR_PORT_X|Port 1I");
    EXPECT_EQ(attributesOf(perPort[0]), std::string("CONTROL_TYPE=Radio;DATA_TYPE=String;CURRENT_VALUE=") + kHba + ";");
    EXPECT_EQ(joined(perPort[0].values), std::string(kRaid) + "," + kHba + "," + kMixed);
    // A boot port without a current mode; its values exactly as offered.
    EXPECT_EQ(perPort[1].name, kPrefix + "3I");
    EXPECT_EQ(perPort[1].label, "STR_SEL_PORT_MODE_FOR_PORT_X|Port 3I (Boot Port)");
    // CURRENT_VALUE is written even when no value is current, and is then empty.
    EXPECT_EQ(attributesOf(perPort[1]), "CONTROL_TYPE=Radio;DATA_TYPE=String;CURRENT_VALUE=;");
    EXPECT_EQ(joined(perPort[1].values), std::string(kRaid) + ",ODD");
}

TEST_F(AllPortsMode, WithoutTheOperationOrWithoutAControllerAsMasterNoValues) {
    // Nothing has been offered yet. The control is still built, but without values and without a
    // DEFAULT_VALUE.
    EXPECT_EQ(attributesOf(mainControl(kOperation)), "CONTROL_TYPE=Radio;DATA_TYPE=String;CARDINALITY=Single;");
    offerAll();
    // The offers stay in place; only the master device changes. The empty control and the refusal
    // below therefore come from the master not being a controller, not from a lack of
    // capabilities.
    selectAdapter();
    const VEKSAL::OperationControl main = mainControl(kOperation);
    EXPECT_TRUE(main.values.empty());
    EXPECT_EQ(attributesOf(main), "CONTROL_TYPE=Radio;DATA_TYPE=String;CARDINALITY=Single;");
    const VEKSAL::DetailsPtr result = execute(kOperation, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", "ATTR_VALUE_ALL_PORT_MODE_DRAVIN"}}));
    EXPECT_EQ(result->resultKind, "ExecutedWithError");
    EXPECT_EQ(messages(result), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID;");
    EXPECT_TRUE(performed().empty());
}

TEST_F(AllPortsMode, OneModeForAllPortsRunsOnTheControllerOnly) {
    offerAll();
    const VEKSAL::DetailsPtr result = execute(kOperation, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", "ATTR_VALUE_ALL_PORT_MODE_DRAVIN"}}));
    // One entry proves that the ports are not set one by one as well, although 1I and 3I could be.
    EXPECT_EQ(runs(), std::vector<std::string>({run(controller, kRaid)}));
    EXPECT_EQ(result->resultKind, "ExecutedWithMessage");
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS;");
    EXPECT_EQ(buttonsOf(result), "STR_DISMISS/Dismiss*;");
    EXPECT_EQ(result->invalidateTypes.size(), 19u);
    EXPECT_TRUE(result->controls.empty());
}

TEST_F(AllPortsMode, PerPortRunsRaidAndMixedBeforeHba) {
    offerAll();
    // Makes 2I settable too, so that three ports can take part and the order within the first pass
    // can be seen.
    offerModes(ports[1], {{kRaid, true, false}});
    const VEKSAL::DetailsPtr result = execute(
        kOperation, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", kSeparately}, {kPrefix + "1I", kHba}, {kPrefix + "2I", kRaid},
                           {kPrefix + "3I", kMixed}}));
    // The handler goes through the pairs twice, first for RAID and mixed, then for HBA, keeping
    // the submitted order within each pass. 1I is submitted first but wants HBA, so it runs after
    // 2I and 3I.
    EXPECT_EQ(runs(), std::vector<std::string>({run(ports[1], kRaid), run(ports[2], kMixed), run(ports[0], kHba)}));
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS;");
}

TEST_F(AllPortsMode, PerPortValuesOfNeitherPassAndArgumentsBeyondTheSettablePortsRunNothing) {
    offerAll();
    // Neither pass takes an empty value or ODD. The third pair would be valid for 1I, but two
    // ports are settable and so two pairs are read; it is left alone. With no failure recorded,
    // the page still reports success.
    const VEKSAL::DetailsPtr result = execute(
        kOperation, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", kSeparately}, {kPrefix + "1I", ""}, {kPrefix + "3I", "ODD"},
                           {kPrefix + "1I", kRaid}}));
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS;");
}

// The port id is what follows the prefix's length; those characters are
// not compared with the prefix.
TEST_F(AllPortsMode, ThePortIdIsTheNameAfterThePrefixLengthWhateverItsStart) {
    offerAll();
    // PART has as many letters as PORT, so the id still starts at the right place and 1I is found.
    const VEKSAL::DetailsPtr result = execute(
        kOperation, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", kSeparately}, {"STR_SEL_PORT_MODE_FOR_PART_1I", kRaid}}));
    EXPECT_EQ(runs(), std::vector<std::string>({run(ports[0], kRaid)}));
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS;");
}

// A name that names no settable port sets nothing and counts once per pass.
TEST_F(AllPortsMode, NamesMatchingNoSettablePortAreReportedInEachPass) {
    offerAll();
    // In turn: no such port, a port without the operation, an empty id, a name shorter than the
    // prefix, and the mere start of an id. The last shows that ids must match in full, since 1
    // does not find 1I.
    const std::string names[] = {kPrefix + "9I", kPrefix + "2I", kPrefix, "STR_SEL_PORT", kPrefix + "1"};
    for (const std::string& name : names) {
        performed().clear();
        const VEKSAL::DetailsPtr result =
            execute(kOperation, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", kSeparately}, {name, kRaid}, {kPrefix + "3I", kMixed}}));
        // The bad name does not stop the rest: 3I is still set.
        EXPECT_EQ(runs(), std::vector<std::string>({run(ports[2], kMixed)})) << name;
        // The name is looked up before the mode is compared with the pass. That is why a RAID pair
        // also adds an error in the HBA pass, giving two for one bad name.
        EXPECT_EQ(messages(result), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID STR_ERROR_DEVICE_NO_LONGER_VALID;"
                                    "NOTE STR_ERROR_SOME_PORTS_HAVE_ERRORS;")
            << name;
        EXPECT_EQ(buttonsOf(result), "STR_DISMISS/Refresh*;") << name;
    }
}

TEST_F(AllPortsMode, FailuresOfPortsAndOfTheController) {
    offerAll();
    // An answer beginning with fail: makes the operation fail with the reason that follows, while
    // nostatus makes it return no status. Both operations still count as performed.
    answer(ports[0], PORT_MODE, "fail:ATTR_VALUE_OPERATION_FAILURE_REASON_PORT_BUSY");
    answer(ports[2], PORT_MODE, "nostatus");
    VEKSAL::DetailsPtr result = execute(
        kOperation, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", kSeparately}, {kPrefix + "1I", kRaid}, {kPrefix + "3I", kMixed}}));
    EXPECT_EQ(runs().size(), 2u);
    // Only 1I is reported. For a single port a missing status adds no error, unlike on the
    // controller, where the first case below expects STR_ERROR_VERIFY_STATUS.
    EXPECT_EQ(messages(result), "ERROR STR_PORT_NAME_X|Port 1I ATTR_VALUE_OPERATION_FAILURE_REASON_PORT_BUSY;"
                                "NOTE STR_ERROR_SOME_PORTS_HAVE_ERRORS;");
    EXPECT_EQ(result->resultKind, "ExecutedWithError");

    // The controller's answers with the page each must give. A failure without a reason becomes
    // UNKNOWN_ERROR, and a bad status is used as the reason itself. The text after the bar in
    // STR_PORT_NAME_X is empty because the failing device is the controller and not a port. The
    // second case submits MIXED, which the controller does not offer, and it is still performed
    // there.
    const struct {
        const char* answer;
        const char* selection;
        const char* expected;
    } cases[] = {
        {"nostatus", "ATTR_VALUE_ALL_PORT_MODE_DRAVIN", "ERROR STR_ERROR_VERIFY_STATUS;NOTE STR_ERROR_SOME_PORTS_HAVE_ERRORS;"},
        {"fail", "ATTR_VALUE_ALL_PORT_MODE_MIXED",
         "ERROR STR_PORT_NAME_X| ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR;NOTE STR_ERROR_SOME_PORTS_HAVE_ERRORS;"},
        {"status:ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ATTR_VALUE_ALL_PORT_MODE_DRAVIN",
         "ERROR STR_PORT_NAME_X| ATTR_VALUE_STATUS_ARGUMENT_INVALID;NOTE STR_ERROR_SOME_PORTS_HAVE_ERRORS;"},
        // Every port without the operation is HBA (none here): no note.
        {"fail:R", "ATTR_VALUE_ALL_PORT_MODE_HBA", "ERROR STR_PORT_NAME_X| R;"},
    };
    for (const auto& c : cases) {
        // Replaces the answer of the case before. The port answers set earlier do not matter here,
        // since these selections run on the controller alone.
        answer(controller, PORT_MODE, c.answer);
        set(ports[1], "ATTR_NAME_PORT_MODE", kHba);
        result = execute(kOperation, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", c.selection}}));
        EXPECT_EQ(messages(result), c.expected) << c.answer;
    }
}

// The refusal looks at the state the submission would lead to: with encryption configured and HBA
// encryption unsupported, not all ports may end up in HBA mode. A port that cannot be set counts
// with the mode it has or has pending, so 2I can decide the outcome although nothing is submitted
// for it.
TEST_F(AllPortsMode, EncryptionConfiguredWithoutHbaEncryptionRefusesAllPortsHba) {
    offerAll();
    set(controller, "ATTR_NAME_HBA_ENCRYPTION_SUPPORTED", "ATTR_VALUE_HBA_ENCRYPTION_SUPPORTED_FALSE");
    set(controller, "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE");
    // The cases vary one thing at a time around the refusal. With 1I and 3I submitted as HBA and
    // 2I in HBA mode nothing else is left, so it is refused; RAID on 3I or on 2I is enough to let
    // the submission through.
    const struct {
        const char* what;
        const char* otherPort;  // port 2I, which cannot be set
        bool pending;
        VEKSAL::NameValueList submitted;
        bool refused;
    } cases[] = {
        {"all HBA, other port HBA", kHba, false, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", "ATTR_VALUE_ALL_PORT_MODE_HBA"}}), true},
        {"all HBA, other port pending HBA", "ATTR_VALUE_PENDING_PORT_MODE_HBA", true,
         pairs({{"STR_SEL_PORT_MODE_SET_TYPE", "ATTR_VALUE_ALL_PORT_MODE_HBA"}}), true},
        {"all HBA, other port RAID", kRaid, false, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", "ATTR_VALUE_ALL_PORT_MODE_HBA"}}), false},
        {"per port all HBA", kHba, false,
         pairs({{"STR_SEL_PORT_MODE_SET_TYPE", kSeparately}, {kPrefix + "1I", kHba}, {kPrefix + "3I", kHba}}), true},
        {"per port one RAID", kHba, false,
         pairs({{"STR_SEL_PORT_MODE_SET_TYPE", kSeparately}, {kPrefix + "1I", kHba}, {kPrefix + "3I", kRaid}}), false},
        {"all RAID", kHba, false, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", "ATTR_VALUE_ALL_PORT_MODE_DRAVIN"}}), false},
    };
    for (const auto& c : cases) {
        performed().clear();
        // Both attributes are cleared so that 2I carries exactly one of them, the current or the
        // pending mode. A leftover from the case before could otherwise decide the result.
        ports[1]->Clear("ATTR_NAME_PENDING_PORT_MODE");
        ports[1]->Clear("ATTR_NAME_PORT_MODE");
        set(ports[1], c.pending ? "ATTR_NAME_PENDING_PORT_MODE" : "ATTR_NAME_PORT_MODE", c.otherPort);
        const VEKSAL::DetailsPtr result = execute(kOperation, c.submitted);
        if (c.refused) {
            // A refusal comes before the first operation, so no port is left changed halfway.
            EXPECT_TRUE(performed().empty()) << c.what;
            EXPECT_EQ(messages(result), "ERROR ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_CONFIGURED;") << c.what;
            EXPECT_EQ(buttonsOf(result), "STR_DISMISS/Dismiss*;") << c.what;
        } else {
            EXPECT_FALSE(performed().empty()) << c.what;
            EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS;") << c.what;
        }
    }
    // Without the HBA encryption attribute nothing is refused.
    controller->Clear("ATTR_NAME_HBA_ENCRYPTION_SUPPORTED");
    set(ports[1], "ATTR_NAME_PORT_MODE", kHba);
    // The submission of the first case, refused there. A missing attribute is not taken as
    // unsupported.
    EXPECT_EQ(messages(execute(kOperation, pairs({{"STR_SEL_PORT_MODE_SET_TYPE", "ATTR_VALUE_ALL_PORT_MODE_HBA"}}))),
              "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS;");
}

TEST_F(AllPortsMode, SubmittedThroughTheOperationAPI) {
    offerAll();
    // The page has to be opened first: SALExecuteOperation receives just the pairs, so the
    // operation and its device must already be known from the page.
    page(kOperation);
    VEKSAL::NameValueList submitted = pairs({{"STR_SEL_PORT_MODE_SET_TYPE", kSeparately}, {kPrefix + "3I", kHba}});
    const VEKSAL::DetailsPtr result = VEKSAL::SALExecuteOperation(submitted);
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS;");
    // 1I is settable too but was not submitted, so it is left as it is.
    EXPECT_EQ(runs(), std::vector<std::string>({run(ports[2], kHba)}));
}

} // namespace
