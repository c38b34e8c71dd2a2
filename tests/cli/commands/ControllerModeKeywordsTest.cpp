// The decision tables of the controller and port mode keywords on
// hand-built controllers: which request is refused, which only keeps the
// running mode (a notice, no question) and what the mode operation is given.
// Without a console a question is always declined, so a change made without
// "forced" shows that no question was asked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands/ModifyKeywordHandlers.h"
#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;

const char kHbaOperation[] = "OPERATION_WRITE_SET_HBA_MODE";
const char kPortOperation[] = "OPERATION_WRITE_SET_PORT_MODE";
const char kEnable[] = "ATTR_VALUE_HBA_MODE_ENABLE";
const char kDisable[] = "ATTR_VALUE_HBA_MODE_DISABLE";
const char kRemainHba[] = "The controller will remain in HBA mode. No reboot is required for changes to take effect.\n";
const char kRemainRaid[] = "The controller will remain in RAID mode. No reboot is required for the change to take effect.\n";

class ModeKeywords : public FacadeTest {
protected:
    void run(ModifyKeywords::Handler handler, const std::string& keyword, const std::string& value, bool forced) {
        utils.m_paramList.clear();
        utils.m_paramList.push_back(Common::pair<std::string, std::string>(keyword, value));
        handler(cli, utils, keyword, forced);
    }
    void select(const std::vector<DevicePtr>& targets) {
        utils.m_targetList.clear();
        for (const DevicePtr& t : targets)
            utils.m_targetList.push_back(StorageUTILS::Target(t, false));
    }

    StorageUTILS utils{printer, false};
    StorageCLI cli{printer, &utils};
};

// ---- Whole-controller modes ---------------------------------------------

// A controller state, a request and what comes of it: the printed text and
// the mode argument performed ("" when nothing is performed).
struct ModeCase {
    const char* name;
    const char* keyword;
    const char* family;
    const char* running;   // "" without a running mode
    const char* setting;   // "TRUE", "FALSE" or ""
    const char* mixed;
    bool hbaSupported;
    bool offered;
    const char* value;
    bool forced;
    std::string out;
    const char* performed;
};

const char kDravin[] = "ATTR_VALUE_ADAPTER_TYPE_DRAVIN";
const char kKorHba[] = "ATTR_VALUE_ADAPTER_TYPE_KORHBA";

const ModeCase kModeCases[] = {
    // hbamode, running-mode checks
    {"hba running, waiting RAID: kept", "hbamode", kDravin, "HBA", "FALSE", "", true, true, "on", false, kRemainHba, kEnable},
    {"raid running, waiting HBA: kept", "hbamode", kDravin, "DRAVIN", "TRUE", "", true, true, "off", false, kRemainRaid, kDisable},
    {"hba running and set", "hbamode", kDravin, "HBA", "TRUE", "", true, true, "on", true,
     errorBlock("Invalid parameters. hbamode The controller will remain in HBA mode. No reboot is required for changes "
                "to take effect."),
     ""},
    {"mixed running, mixed set, off", "hbamode", kDravin, "MIXED", "FALSE", "TRUE", true, true, "off", true,
     errorBlock("Invalid parameters. hbamode not supported"), ""},
    // Mixed is neither confirmed nor announced.
    {"mixed running, on", "hbamode", kDravin, "MIXED", "FALSE", "", true, true, "on", false, "", kEnable},
    // A RAID-to-HBA change is confirmed; declined without a console.
    {"raid running, on, asked", "hbamode", kDravin, "DRAVIN", "FALSE", "", true, true, "on", false, "", ""},
    {"raid running, on, forced", "hbamode", kDravin, "DRAVIN", "FALSE", "", true, true, "on", true, "", kEnable},
    // hbamode, setting checks when no running mode is reported
    {"no running mode, already set", "hbamode", kDravin, "", "TRUE", "", true, true, "on", true,
     errorBlock("Invalid parameters. hbamode Already in HBA mode"), ""},
    {"no running mode, set, off", "hbamode", kDravin, "", "TRUE", "", true, true, "off", false, kRemainRaid, kDisable},
    {"no running mode, not set, off", "hbamode", kDravin, "", "FALSE", "", true, true, "off", true,
     errorBlock("Invalid parameters. hbamode not supported"), ""},
    {"hba not supported", "hbamode", kDravin, "DRAVIN", "FALSE", "", false, true, "on", true,
     errorBlock("HBA Mode NOT supported"), ""},
    {"hbamode on the hba family", "hbamode", kKorHba, "HBA", "TRUE", "", true, true, "on", true,
     errorBlock("hbamode is not supported on this controller."), ""},
    {"empty value", "hbamode", kDravin, "DRAVIN", "FALSE", "", true, true, "", true,
     errorBlock("Invalid parameters. hbamode\nAvailable options are:\n   on\n   off"), ""},
    {"query", "hbamode", kDravin, "DRAVIN", "FALSE", "", true, true, "?", true,
     "\nAvailable options are:\n   on\n   off\n", ""},
    // raidmode
    {"raid already off", "raidmode", kKorHba, "HBA", "TRUE", "FALSE", true, true, "off", true,
     errorBlock("Invalid parameters. Raid Mode is already disabled."), ""},
    {"raid already on", "raidmode", kKorHba, "DRAVIN", "FALSE", "FALSE", true, true, "on", true,
     errorBlock("Invalid parameters. Raid Mode is already enabled."), ""},
    {"hba running, raid off", "raidmode", kKorHba, "HBA", "TRUE", "TRUE", true, true, "off", true,
     errorBlock("Invalid parameters. hbamode The controller will remain in HBA mode. No reboot is required for changes "
                "to take effect."),
     ""},
    {"raid running, waiting HBA, raid on", "raidmode", kKorHba, "DRAVIN", "FALSE", "TRUE", true, true, "on", false,
     kRemainRaid, kDisable},
    // Without the family's switch support nothing is confirmed.
    {"hba running, raid on, no switch support", "raidmode", kKorHba, "HBA", "TRUE", "TRUE", true, true, "on", false, "",
     kDisable},
    {"raidmode off asks for hba", "raidmode", kKorHba, "MIXED", "FALSE", "TRUE", true, true, "off", true, "", kEnable},
};

TEST_F(ModeKeywords, ControllerModeDecisions) {
    for (const ModeCase& c : kModeCases) {
        CError::m_nErrorCode = 0;
        const std::size_t before = printed().size();
        Attributes attributes = {{"ATTR_NAME_ADAPTER_TYPE", c.family}};
        if (*c.running)
            attributes.push_back({"ATTR_NAME_CONTROLLER_MODE", std::string("ATTR_VALUE_CONTROLLER_MODE_") + c.running});
        if (*c.setting)
            attributes.push_back({"ATTR_NAME_HBA_MODE_ENABLED", std::string("ATTR_VALUE_HBA_MODE_ENABLED_") + c.setting});
        if (*c.mixed)
            attributes.push_back({"ATTR_NAME_HBA_MIXED_MODE_ENABLED", std::string("ATTR_VALUE_HBA_MIXED_MODE_ENABLED_") + c.mixed});
        if (c.hbaSupported)
            attributes.push_back({"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"});
        const DevicePtr controller = device(Types::CONTROLLER, attributes, root());
        RecordingPtr op = c.offered ? ops(controller).offer(kHbaOperation) : RecordingPtr();
        select({controller});
        run(ModifyKeywords::controllerMode, c.keyword, c.value, c.forced);
        EXPECT_EQ(c.out, printed().substr(before)) << c.name;
        const ArgumentTexts expected =
            *c.performed ? ArgumentTexts{{"ATTR_NAME_HBA_MODE", c.performed}} : ArgumentTexts();
        EXPECT_EQ(expected, op && op->runs.size() == 1 ? op->runs[0] : ArgumentTexts()) << c.name;
        if (op && !*c.performed) {
            EXPECT_TRUE(op->runs.empty()) << c.name;
        }
    }
}

TEST_F(ModeKeywords, ABadValueIsNotReportedWhenTheSwitchIsNotOffered) {
    const DevicePtr controller = device(Types::CONTROLLER,
                                        {{"ATTR_NAME_ADAPTER_TYPE", kDravin},
                                         {"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"}},
                                        root());
    ops(controller).refuseFor(kHbaOperation, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");
    select({controller});
    run(ModifyKeywords::controllerMode, "hbamode", "maybe", true);
    EXPECT_EQ(std::string::npos, printed().find("Invalid parameters")) << printed();
    EXPECT_NE(std::string::npos, printed().find("This operation is not supported")) << printed();
    EXPECT_EQ(1, CError::errorCode());
}

TEST_F(ModeKeywords, OnlyTheFirstControllerIsChanged) {
    const Attributes raid = {{"ATTR_NAME_ADAPTER_TYPE", kDravin},
                             {"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"},
                             {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"}};
    const DevicePtr first = device(Types::CONTROLLER, raid, root());
    const DevicePtr second = device(Types::CONTROLLER, raid, root());
    RecordingPtr firstOp = ops(first).offer(kHbaOperation);
    RecordingPtr secondOp = ops(second).offer(kHbaOperation);
    select({first, second});
    run(ModifyKeywords::controllerMode, "hbamode", "on", true);
    EXPECT_EQ(1u, firstOp->runs.size());
    EXPECT_TRUE(secondOp->runs.empty());
    EXPECT_EQ("", printed());
}

// ---- Port modes -----------------------------------------------------------

class PortModes : public ModeKeywords {
protected:
    PortModes() {
        controller = device(Types::CONTROLLER,
                            {{"ATTR_NAME_CONTROLLER_NAME", "Tessel 9"},
                             {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN"}},
                            root());
        for (const char* name : {"1I", "2I", "3I", "4I"}) {
            const DevicePtr port = device(Types::PORT, {{"ATTR_NAME_PORT_NAME", name},
                                                        {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_DRAVIN"}},
                                          controller);
            ports.push_back(port);
            portOps.push_back(ops(port).offer(kPortOperation, modes()));
        }
        controllerOp = ops(controller).offer(kPortOperation, modes());
    }
    static CapabilityPtr modes() {
        CapabilityPtr tree = capRoot();
        CapabilityPtr values = add(tree, classOf("ATTR_NAME_PORT_MODE"));
        add(values, instance("ATTR_VALUE_PORT_MODE_DRAVIN", false, true));
        add(values, instance("ATTR_VALUE_PORT_MODE_HBA"));
        add(values, instance("ATTR_VALUE_PORT_MODE_MIXED"));
        return tree;
    }
    static ArgumentTexts mode(const char* value) { return {{"ATTR_NAME_PORT_MODE", value}}; }

    DevicePtr controller;
    std::vector<DevicePtr> ports;
    std::vector<RecordingPtr> portOps;
    RecordingPtr controllerOp;
};

TEST_F(PortModes, ANoticeOnTheFirstPortAnswersTheQuestionForTheOthers) {
    set(ports[0], "ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA");
    select({ports[0], ports[1], ports[2]});
    run(ModifyKeywords::portMode, "portmode", "hba", false);
    EXPECT_EQ("Port 1I: The port will remain in HBA mode. No reboot is required for changes to take effect.\n"
              "Setting port 1I to portmode=hba\nSetting port 2I to portmode=hba\nSetting port 3I to portmode=hba\n",
              printed());
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(std::vector<ArgumentTexts>{mode("ATTR_VALUE_PORT_MODE_HBA")}, portOps[i]->runs) << i;
    EXPECT_TRUE(portOps[3]->runs.empty());
}

TEST_F(PortModes, AChangeIsAskedFirstAndAPortWithoutTheOperationIsSkipped) {
    select({ports[0], ports[1]});
    run(ModifyKeywords::portMode, "portmode", "hba", false);
    // Declined without a console: nothing announced or changed.
    EXPECT_EQ("", printed());
    EXPECT_TRUE(portOps[0]->runs.empty());

    ops(ports[1]).withdraw(kPortOperation);
    ops(ports[1]).refuseFor(kPortOperation, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");
    select({ports[0], ports[1], ports[2]});
    run(ModifyKeywords::portMode, "portmode", "raid", true);
    EXPECT_EQ(1u, portOps[0]->runs.size());
    EXPECT_EQ(1u, portOps[2]->runs.size());
    EXPECT_NE(std::string::npos, printed().find("Setting port 3I to portmode=raid")) << printed();
    EXPECT_EQ(1, CError::errorCode());
}

TEST_F(PortModes, EveryPortSelectedIsOneControllerRequest) {
    select(ports);
    run(ModifyKeywords::portMode, "portmode", "raid", false);
    // The controller runs RAID already: no question.
    EXPECT_EQ("No reboot is required for changes to take effect.\nSetting all ports to portmode=raid\n", printed());
    EXPECT_EQ(std::vector<ArgumentTexts>{mode("ATTR_VALUE_PORT_MODE_DRAVIN")}, controllerOp->runs);
    for (const RecordingPtr& op : portOps)
        EXPECT_TRUE(op->runs.empty());
    ASSERT_EQ(1u, utils.m_targetList.size());
    EXPECT_EQ(controller, utils.m_targetList[0].first);
}

TEST_F(PortModes, HbaBesideConfiguredEncryptionIsRefusedBeforeAnyChange) {
    set(controller, "ATTR_NAME_HBA_ENCRYPTION_SUPPORTED", "ATTR_VALUE_HBA_ENCRYPTION_SUPPORTED_FALSE");
    set(controller, "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE");
    select(ports);
    run(ModifyKeywords::portMode, "portmode", "hba", true);
    EXPECT_EQ(errorBlock("Not available because encryption is configured. Encryption must be disabled before all "
                         "ports can be set to HBA mode."),
              printed());
    EXPECT_TRUE(controllerOp->runs.empty());
    // A partial selection of another family is not tested.
    select({ports[0]});
    run(ModifyKeywords::portMode, "portmode", "hba", true);
    EXPECT_EQ(1u, portOps[0]->runs.size());
}

TEST_F(PortModes, AValueNotOfferedOrAQueryStopsAtTheFirstTarget) {
    select({ports[0], ports[1]});
    run(ModifyKeywords::portMode, "portmode", "?", true);
    EXPECT_EQ("\nAvailable options are:\n   raid (current value)\n   hba\n   mixed\n\n", printed());
    EXPECT_EQ(0, CError::errorCode());
    run(ModifyKeywords::portMode, "portmode", "jbod", true);
    EXPECT_NE(std::string::npos, printed().find("Error: Invalid parameters. portmode")) << printed();
    EXPECT_TRUE(portOps[0]->runs.empty());
    EXPECT_TRUE(portOps[1]->runs.empty());
}

} // namespace
