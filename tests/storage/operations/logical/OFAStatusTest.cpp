// The online firmware activation status on a controller of the simulated
// host: every initiate status code, the refusals without support or
// enablement, a failing sense, and the controller information read that
// publishes the status on its own.

#include <gtest/gtest.h>

#include <string>

#include "core/Filter.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "storage/operations/logical/ReadOFAStatus.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/registration/DeviceOperationRegistry.h"
#include "storage/schema/ModRoot.h"
#include "tests/command/CissSimHost.h"
#include "tests/storage/operations/controller/ControllerInfoFixtures.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;

// Feature page 14/6 with the support byte: bit 0 supported, bit 1 enabled.
std::string ControllerJson(const std::string& support) {
    // The support byte is spliced between two constant bytes of the page, so "03" gives the data
    // "000301". It has to be two hex digits.
    return R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "firmware": "8.32", "transport": "ciss",
        "identify": {"yetMoreFlags": 5242880, "evenMoreFlags": 2147483648, "fixedLength": 512, "totalLength": 1024},
        "featurePages": [{"page": 14, "subpage": 6, "data": "00)" + support + R"(01"}]}]})";
}

class OFAStatus : public CissSim::Test {
public:
    // The default argument lets TEST_F build the fixture with support and enablement both on.
    // Derived fixtures pass another byte, which must be known here because the scenario is handed
    // to the base constructor.
    explicit OFAStatus(const std::string& support = "03") : CissSim::Test(CissSim::ScenarioOf(ControllerJson(support))) {}

    void SetUp() override {
        // The override hides the base version, so the simulated host is only set up if it is
        // called explicitly.
        CissSim::Test::SetUp();
        root = Schema::ModRoot::Create();
        controller = Fixtures::OnCiss();
        controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_NAME,
                                            Core::AttributeValue(std::string("ATTR_VALUE_CONTROLLER_NAME_MDL080"))));
        root->receive(Schema::DevicePtr(controller));
    }

    // The information read publishes the support flags and calls the
    // status publisher itself.
    void readInfo() {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadArrayControllerInfo());
        // The operation gets its context before it is performed.
        op->SetOperationContext(Common::shared_ptr<Core::OperationContext>(
            new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_TOP_DOWN)));
        controller->perform(op);
    }
    // Runs the status operation directly, without asking its filter, so tests can also see what it
    // does on a controller the filter refuses.
    Core::OperationReturn readStatus() {
        return controller->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadOFAStatus()));
    }
    // Only asks the filter whether the operation is available; no status is read.
    Core::FilterReturn verdict() { return Operations::ReadOFAStatus().pFilter()->apply(controller); }
    // A missing attribute reads as empty text, which the table test uses to check for absence.
    std::string value(const char* name) { return controller->getValueFor(name); }

    Schema::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
};

// One row of expectations: the code the host reports, the status text, and whether the percentage
// and the two delay times are published with it.
struct Code {
    unsigned int code;
    const char* status;
    bool percent;
    bool delays;
};

TEST_F(OFAStatus, EveryInitiateStatusCodePublishesItsStatusPercentAndDelays) {
    // Codes 7 and 250 have no name and read as unknown, yet still carry a percentage. From 252 on
    // there is none. The delay times belong to 251 and 253 only.
    const Code codes[] = {
        {0, AC::ATTR_VALUE_OFA_STATUS_UNKNOWN, true, false},
        {1, AC::ATTR_VALUE_OFA_STATUS_FLUSHING, true, false},
        {2, AC::ATTR_VALUE_OFA_STATUS_PAUSING_BKGND, true, false},
        {3, AC::ATTR_VALUE_OFA_STATUS_FINAL_CHECK, true, false},
        {4, AC::ATTR_VALUE_OFA_STATUS_HOST_CALMING, true, false},
        {5, AC::ATTR_VALUE_OFA_STATUS_METADATA_PREP, true, false},
        {6, AC::ATTR_VALUE_OFA_STATUS_RESETTING, true, false},
        {7, AC::ATTR_VALUE_OFA_STATUS_UNKNOWN, true, false},
        {250, AC::ATTR_VALUE_OFA_STATUS_UNKNOWN, true, false},
        {251, AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING, true, true},
        {252, AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED, false, false},
        {253, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, false, true},
        {254, AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED, false, false},
        {255, AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING, false, false},
    };
    // The support flags have to be on the controller before the filter can accept the status read.
    readInfo();
    ASSERT_TRUE(static_cast<bool>(verdict()));
    // All codes run on the same controller, so the empty values also prove removal: 251 publishes
    // the percentage and both delays, and 252 right after it must show none of them.
    for (const Code& c : codes) {
        Model().ofaStatus = static_cast<std::uint8_t>(c.code);
        Model().ofaPercent = 40;
        Model().ofaDelaySet = 30;
        Model().ofaDelayRemaining = 0;
        EXPECT_TRUE(static_cast<bool>(readStatus())) << c.code;
        // The initiate status is class 3 of the activation senses.
        EXPECT_EQ(Last().cdb.size() >= 7 ? Last().cdb[6] : 0, 0xD4) << c.code;
        EXPECT_EQ(value(AC::ATTR_NAME_OFA_STATUS), c.status) << c.code;
        EXPECT_EQ(value(AC::ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE), c.percent ? "40" : "") << c.code;
        EXPECT_EQ(value(AC::ATTR_NAME_OFA_DELAY_TIME_SET), c.delays ? "30" : "") << c.code;
        // A remaining delay of 0 reads as 1.
        EXPECT_EQ(value(AC::ATTR_NAME_OFA_DELAY_TIME_REMAINING), c.delays ? "1" : "") << c.code;
    }
    Model().ofaStatus = 253;
    // Any remaining delay other than the special 0 is expected unchanged.
    Model().ofaDelayRemaining = 12;
    readStatus();
    EXPECT_EQ(value(AC::ATTR_NAME_OFA_DELAY_TIME_REMAINING), "12");
}

TEST_F(OFAStatus, ByDefaultTheInformationReadFindsNoActivationRunning) {
    readInfo();
    EXPECT_EQ(value(AC::ATTR_NAME_OFA_STATUS), AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING);
    // The running check goes by the published status, so the information read has to come first.
    EXPECT_FALSE(Schema::ArrayController::IsOFARunning(controller));
}

TEST_F(OFAStatus, AFailingSenseLeavesNoStatusAndFailsTheRead) {
    readInfo();
    // Code 3 carries a percentage, so this first read leaves both a status and a percentage that
    // the failing read then has to remove.
    Model().ofaStatus = 3;
    readStatus();
    ASSERT_TRUE(controller->hasAttribute(AC::ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE));
    // From here on the simulated host fails the sense with this code, the same one the table test
    // finds in the command.
    Model().failingReads.push_back(0xD4);
    EXPECT_FALSE(static_cast<bool>(readStatus()));
    EXPECT_FALSE(controller->hasAttribute(AC::ATTR_NAME_OFA_STATUS));
    EXPECT_FALSE(controller->hasAttribute(AC::ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE));
}

class OFANotSupported : public OFAStatus {
public:
    // Neither support bit is set.
    OFANotSupported() : OFAStatus("00") {}
};

TEST_F(OFANotSupported, IsRefusedAndADirectCallPublishesNothing) {
    readInfo();
    const Core::FilterReturn refused = verdict();
    EXPECT_FALSE(static_cast<bool>(refused));
    EXPECT_EQ(refused.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT),
              "OFA Not supported on this controller");
    EXPECT_EQ(refused.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    // A planted value shows that the direct call removes an old status. The call itself still
    // succeeds, as an unsupported controller is not an error for it.
    controller->Receive(Core::Attribute(AC::ATTR_NAME_OFA_STATUS, Core::AttributeValue(std::string("stale"))));
    EXPECT_TRUE(static_cast<bool>(readStatus()));
    EXPECT_FALSE(controller->hasAttribute(AC::ATTR_NAME_OFA_STATUS));
}

class OFANotEnabled : public OFAStatus {
public:
    // Bit 0 alone: supported but not enabled.
    OFANotEnabled() : OFAStatus("01") {}
};

TEST_F(OFANotEnabled, IsRefusedAndTheInformationReadPublishesNotEnabled) {
    readInfo();
    const Core::FilterReturn refused = verdict();
    EXPECT_FALSE(static_cast<bool>(refused));
    EXPECT_EQ(refused.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT),
              "OFA supported but not Enabled on this controller");
    // No status read was made here; the value comes from the information read, which publishes it
    // even though the filter refuses the operation.
    EXPECT_EQ(value(AC::ATTR_NAME_OFA_STATUS), AC::ATTR_VALUE_OFA_STATUS_NOT_ENABLED);
}

} // namespace
