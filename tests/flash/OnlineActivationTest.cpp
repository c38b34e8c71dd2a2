// Online firmware activation through the controller firmware flash: what
// the capability tree offers and the guard refuses per activation status,
// the decoding of validate and abort replies, the initiate delay, and an
// activation moving on the simulated clock.

#include <gtest/gtest.h>

#include "core/Filter.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/ReadOFAStatus.h"
#include "tests/flash/FlashFixture.h"
#include "tests/storage/SchemaTrees.h"

namespace {

using namespace FlashTest;
using Operations::WriteFlashArrayControllerFirmware;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace FR = Interface::FlashMod::UnavailableOperationReason;

void Set(DevicePtr device, const char* name, const std::string& value) {
    device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

// Activation supported and enabled, soft reset too unless told otherwise.
void Capable(DevicePtr controller, bool softReset = true) {
    DiscoverySim::Test::SetTrue(controller, AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED);
    DiscoverySim::Test::SetTrue(controller, AC::ATTR_NAME_CONTROLLER_OFA_ENABLED);
    if (softReset)
        DiscoverySim::Test::SetTrue(controller, AC::ATTR_NAME_CONTROLLER_OFA_SOFT_RESET_SUPPORTED);
}

// The root's argument names, and the values offered for the command.
struct Offer {
    std::vector<std::string> arguments;
    std::vector<std::string> commands;
};

Offer OfferOf(DevicePtr controller) {
    Common::shared_ptr<Core::Capability> root = WriteFlashArrayControllerFirmware().getCapabilityPtr(controller);
    Offer offer;
    for (auto c = root->beginChild(); c != root->endChild(); ++c) {
        const std::string name = (*c)->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME);
        offer.arguments.push_back(name);
        if (name != FAC::ATTR_NAME_CMD)
            continue;
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            offer.commands.push_back((*i)->getValueFor(FAC::ATTR_NAME_CMD));
    }
    return offer;
}

typedef std::vector<std::string> Texts;

TEST(OnlineActivationOffer, StepsOfferedFollowTheActivationStatus) {
    const std::string simple = FAC::ATTR_VALUE_CMD_SIMPLE_FLASH, validate = FAC::ATTR_VALUE_CMD_OFA_VALIDATE,
                      initiate = FAC::ATTR_VALUE_CMD_OFA_INITIATE, abort = FAC::ATTR_VALUE_CMD_OFA_ABORT,
                      reset = FAC::ATTR_VALUE_CMD_OFA_SOFT_RESET;
    const Texts image = {FAC::ATTR_NAME_BUFFER_ADDRESS, FAC::ATTR_NAME_FIRMWARE_FILE_NAME, FAC::ATTR_NAME_CMD};
    const Texts commandOnly = {FAC::ATTR_NAME_CMD};
    struct Case {
        const char* status;   // null: none published
        Texts arguments;
        Texts commands;
    };
    const Case cases[] = {
        {nullptr, image, {validate, simple, initiate, reset}},
        {AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED, image, {validate, simple, initiate, reset}},
        {AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING, image, {abort, validate}},
        {AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, commandOnly, {abort}},
        {AC::ATTR_VALUE_OFA_STATUS_FLUSHING, commandOnly, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status ? c.status : "no status");
        SchemaTrees::Tree tree;
        DevicePtr controller = tree.controller();
        Capable(controller);
        if (c.status)
            Set(controller, AC::ATTR_NAME_OFA_STATUS, c.status);
        const Offer offer = OfferOf(controller);
        EXPECT_EQ(c.arguments, offer.arguments);
        EXPECT_EQ(c.commands, offer.commands);
    }
}

TEST(OnlineActivationOffer, WithoutActivationOnlyTheSimpleFlashAndTofuOnlyForItsFamily) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller();
    EXPECT_EQ((Texts{FAC::ATTR_VALUE_CMD_SIMPLE_FLASH}), OfferOf(controller).commands);
    Capable(controller, false);
    EXPECT_EQ((Texts{FAC::ATTR_VALUE_CMD_OFA_VALIDATE, FAC::ATTR_VALUE_CMD_SIMPLE_FLASH, FAC::ATTR_VALUE_CMD_OFA_INITIATE}),
              OfferOf(controller).commands)
        << "no soft reset without its support";

    DiscoverySim::Test::SetTrue(controller, AC::ATTR_NAME_IS_TOFU_SUPPORTED);
    EXPECT_EQ(3u, OfferOf(controller).arguments.size()) << "TOFU belongs to one firmware family";
    Set(controller, AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR);
    EXPECT_EQ((Texts{FAC::ATTR_NAME_BUFFER_ADDRESS, FAC::ATTR_NAME_FIRMWARE_FILE_NAME, FAC::ATTR_NAME_TOFU, FAC::ATTR_NAME_CMD}),
              OfferOf(controller).arguments);
}

TEST(OnlineActivationFilter, NotOfferedOffControllersNorWithFirmwareLockedByEncryption) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller();
    DevicePtr other = tree.add(Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA:1");
    Common::shared_ptr<Core::Filter> filter = WriteFlashArrayControllerFirmware().pFilter();
    EXPECT_TRUE(filter->apply(controller));
    EXPECT_FALSE(filter->apply(other));
    DiscoverySim::Test::SetTrue(controller, AC::ATTR_NAME_ENCRYPTION_FW_LOCKED);
    EXPECT_FALSE(filter->apply(controller));
}

TEST(OnlineActivationReply, ValidateFlagsDecodeInTheirOrder) {
    struct Case {
        std::vector<unsigned char> reply;
        bool published;
        Texts reasons;
    };
    const Case cases[] = {
        {{0x01, 0x05, 0x24},
         true,
         {FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_NOT_ENABLED, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_UNSUPPORTED_LOGICAL_CONFIG,
          FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_RUNNING, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_INVALID_HEADER}},
        {{0x00, 0x05, 0x24}, false, {}},
        {{0x02, 0x00, 0xC0, 0xFF}, true, {}},
        {{0x01, 0x80, 0x10}, true,
         {FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_COMPONENT_REQUIRES_REBOOT, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_NOT_CAPABLE}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> reply = c.reply;
        reply.resize(16, 0);
        Core::OperationReturn result;
        WriteFlashArrayControllerFirmware::PublishValidateBuffer(result, reply.data(), reply.size());
        EXPECT_TRUE(result) << "the status is never touched";
        ASSERT_EQ(c.published, result.hasAttribute(FR::ATTR_NAME_VALIDATE_FAILURE_REASON));
        if (!c.published)
            continue;
        Texts reasons;
        const Common::list<Core::AttributeValue> list = result.getPublicValueFor(FR::ATTR_NAME_VALIDATE_FAILURE_REASON);
        for (const Core::AttributeValue& v : list)
            reasons.push_back(v.text());
        EXPECT_EQ(c.reasons, reasons);
    }
}

class OnlineActivation : public Fixture {
protected:
    explicit OnlineActivation(const std::string& more = "") : Fixture(HostWith(more)) {}

    void SetUp() override {
        Fixture::SetUp();
        Capable(controller);
    }
    Core::OperationReturn Step(const char* command, Arguments more = {}) {
        more.insert(more.begin(), {FAC::ATTR_NAME_CMD, Text(command)});
        return Perform(more);
    }
    // The status the readers publish now.
    std::string Status() {
        EXPECT_TRUE(controller->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadOFAStatus())));
        return controller->getValueFor(AC::ATTR_NAME_OFA_STATUS);
    }
    Texts Reasons(const Core::OperationReturn& result) {
        Texts out;
        const Common::list<Core::AttributeValue> list = result.getPublicValueFor(FR::ATTR_NAME_VALIDATE_FAILURE_REASON);
        for (const Core::AttributeValue& v : list)
            out.push_back(v.text());
        return out;
    }
};

TEST_F(OnlineActivation, TheGuardRefusesWhatARunningOrDelayedActivationForbids) {
    const std::vector<unsigned char> image = Image("3.00", 100);
    struct Case {
        const char* status;
        Texts refused;
    };
    const Case cases[] = {
        {AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING,
         {"", FAC::ATTR_VALUE_CMD_SIMPLE_FLASH, FAC::ATTR_VALUE_CMD_OFA_INITIATE, FAC::ATTR_VALUE_CMD_OFA_SOFT_RESET}},
        {AC::ATTR_VALUE_OFA_STATUS_RESETTING,
         {"", FAC::ATTR_VALUE_CMD_SIMPLE_FLASH, FAC::ATTR_VALUE_CMD_OFA_INITIATE, FAC::ATTR_VALUE_CMD_OFA_SOFT_RESET,
          FAC::ATTR_VALUE_CMD_OFA_VALIDATE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Set(controller, AC::ATTR_NAME_OFA_STATUS, c.status);
        for (const std::string& command : c.refused) {
            SCOPED_TRACE(command);
            sim.Controllers().ClearHistory();
            Arguments arguments = FromMemory(image, "100");
            arguments.push_back({FAC::ATTR_NAME_CMD, Text(command)});
            const Core::OperationReturn result = Perform(arguments);
            EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILED, result.getValueFor(Status::ATTR_NAME_STATUS));
            EXPECT_EQ(FAC::ATTR_VALUE_OPERATION_FAILURE_REASON_OFA_RUNNING,
                      result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
            EXPECT_TRUE(Frames().empty());
        }
        sim.Controllers().ClearHistory();
        Step(FAC::ATTR_VALUE_CMD_OFA_ABORT);
        EXPECT_EQ(1u, Frames().size()) << "abort is never refused";
    }
    Set(controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING);
    sim.Controllers().ClearHistory();
    EXPECT_TRUE(Step(FAC::ATTR_VALUE_CMD_OFA_VALIDATE)) << "validate goes on while only delayed";
    EXPECT_TRUE(Step("ATTR_VALUE_CMD_SOMETHING_ELSE")) << "an unknown step does nothing";
    EXPECT_EQ(1u, Frames().size());
}

TEST_F(OnlineActivation, PreconditionsAnswerWithReasonsAndSendNothing) {
    SchemaTrees::Tree tree;
    struct Case {
        bool supported;
        bool enabled;
        const char* reason;
    };
    const Case cases[] = {
        {false, false, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_NOT_SUPPORTED},
        {true, false, FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_DRIVER_NOT_LOADED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        controller->Clear(AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED);
        controller->Clear(AC::ATTR_NAME_CONTROLLER_OFA_ENABLED);
        if (c.supported)
            DiscoverySim::Test::SetTrue(controller, AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED);
        for (const char* step : {FAC::ATTR_VALUE_CMD_OFA_VALIDATE, FAC::ATTR_VALUE_CMD_OFA_INITIATE,
                                 FAC::ATTR_VALUE_CMD_OFA_SOFT_RESET}) {
            sim.Controllers().ClearHistory();
            const Core::OperationReturn result = Step(step);
            EXPECT_TRUE(result) << step;
            EXPECT_EQ((Texts{c.reason}), Reasons(result)) << step;
            EXPECT_TRUE(Frames().empty()) << step;
        }
    }

    Capable(controller, false);
    controller->Clear(AC::ATTR_NAME_CONTROLLER_OFA_SOFT_RESET_SUPPORTED);
    sim.Controllers().ClearHistory();
    const Core::OperationReturn reset = Step(FAC::ATTR_VALUE_CMD_OFA_SOFT_RESET);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILED, reset.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED,
              reset.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_TRUE(Frames().empty());
}

TEST_F(OnlineActivation, InitiateDelayIsSentAsSixteenBitsOfMinutes) {
    struct Case {
        const char* delay;   // null: no argument
        const char* published;
    };
    const Case cases[] = {{"70000", "65535"}, {"90", "90"}, {nullptr, "0"}, {"-1", "65535"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay ? c.delay : "absent");
        Arguments delay;
        if (c.delay)
            delay.push_back({FAC::ATTR_NAME_OFA_INITIATE_DELAY, Text(c.delay)});
        const Core::OperationReturn result = Step(FAC::ATTR_VALUE_CMD_OFA_INITIATE, delay);
        EXPECT_TRUE(result);
        EXPECT_FALSE(result.hasAttribute(FR::ATTR_NAME_VALIDATE_FAILURE_REASON));
        Status();
        EXPECT_EQ(c.published, controller->getValueFor(AC::ATTR_NAME_OFA_DELAY_TIME_SET));
        // Each case starts from a finished activation, as the readers see it.
        sim.SimClock().Advance(70000ull * 60000ull);
        EXPECT_EQ(AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING, Status());
    }
}

TEST_F(OnlineActivation, ADelayedActivationMovesOnTheSimulatedClockAndCanBeAborted) {
    ASSERT_TRUE(Step(FAC::ATTR_VALUE_CMD_OFA_INITIATE, {{FAC::ATTR_NAME_OFA_INITIATE_DELAY, Text("2")}}));
    EXPECT_EQ(AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING, Status());
    EXPECT_EQ("2", controller->getValueFor(AC::ATTR_NAME_OFA_DELAY_TIME_REMAINING));
    const Core::OperationReturn again = Step(FAC::ATTR_VALUE_CMD_OFA_VALIDATE);
    EXPECT_TRUE(again) << "validate goes on while delayed";
    sim.SimClock().Advance(2 * 60000);
    EXPECT_EQ(AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, Status());
    sim.SimClock().Advance(5000);
    EXPECT_EQ(AC::ATTR_VALUE_OFA_STATUS_FLUSHING, Status());
    const Core::OperationReturn late = Step(FAC::ATTR_VALUE_CMD_OFA_ABORT);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, late.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(FR::ATTR_VALUE_ABORT_FAILURE_REASON_CANNOT_ABORT, late.getValueFor(FR::ATTR_NAME_ABORT_FAILURE_REASON));
    sim.SimClock().Advance(60000);
    EXPECT_EQ(AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING, Status());

    ASSERT_TRUE(Step(FAC::ATTR_VALUE_CMD_OFA_INITIATE, {{FAC::ATTR_NAME_OFA_INITIATE_DELAY, Text("10")}}));
    EXPECT_EQ(AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING, Status());
    EXPECT_TRUE(Step(FAC::ATTR_VALUE_CMD_OFA_ABORT));
    EXPECT_EQ(AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED, Status());
    const Core::OperationReturn twice = Step(FAC::ATTR_VALUE_CMD_OFA_ABORT);
    EXPECT_EQ(FR::ATTR_VALUE_ABORT_FAILURE_REASON_OFA_NOT_RUNNING, twice.getValueFor(FR::ATTR_NAME_ABORT_FAILURE_REASON));
}

class OnlineActivationRefusing : public OnlineActivation {
protected:
    OnlineActivationRefusing() : OnlineActivation(R"("ofaValidateFlags": 9221)") {}   // 2405h
};

TEST_F(OnlineActivationRefusing, ValidateAndInitiateListTheControllersReasons) {
    const Texts listed = {FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_NOT_ENABLED,
                          FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_UNSUPPORTED_LOGICAL_CONFIG,
                          FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_RUNNING,
                          FR::ATTR_VALUE_VALIDATE_FAILURE_REASON_INVALID_HEADER};
    const Core::OperationReturn validate = Step(FAC::ATTR_VALUE_CMD_OFA_VALIDATE);
    EXPECT_TRUE(validate);
    EXPECT_EQ(listed, Reasons(validate));
    const Core::OperationReturn initiate = Step(FAC::ATTR_VALUE_CMD_OFA_INITIATE);
    EXPECT_TRUE(initiate);
    EXPECT_EQ(listed, Reasons(initiate));
    EXPECT_EQ(AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING, Status()) << "nothing started";

    // Validating and initiating in one call: listed reasons leave the status
    // successful, so the initiate is sent too and the controller refuses it.
    sim.Controllers().ClearHistory();
    WriteFlashArrayControllerFirmware op;
    Core::OperationReturn both;
    op.DoOFAValidateInitiate(static_cast<Schema::ArrayController&>(*controller), both);
    EXPECT_TRUE(both);
    EXPECT_EQ(listed, Reasons(both));
    std::vector<unsigned int> functions;
    for (const Frame& f : Frames())
        functions.push_back(f.address);
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), functions) << "validate, then initiate";
    EXPECT_EQ(AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING, Status()) << "nothing started";
}

TEST_F(OnlineActivation, ValidateAndInitiateInOneCallWhenNothingIsListed) {
    WriteFlashArrayControllerFirmware op;
    Core::OperationReturn both;
    op.DoOFAValidateInitiate(static_cast<Schema::ArrayController&>(*controller), both);
    EXPECT_TRUE(both);
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), [&] {
        std::vector<unsigned int> functions;
        for (const Frame& f : Frames())
            functions.push_back(f.address);
        return functions;
    }());
    EXPECT_EQ(AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, Status());
}

TEST(OnlineActivationAbort, FailureCodesOfTheReply) {
    struct Case {
        int code;
        const char* reason;   // null: none
    };
    const Case cases[] = {{1, FR::ATTR_VALUE_ABORT_FAILURE_REASON_OFA_NOT_ENABLED},
                          {2, FR::ATTR_VALUE_ABORT_FAILURE_REASON_OFA_NOT_RUNNING},
                          {9, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Sim::Host host(DiscoverySim::ScenarioOf(HostWith("\"ofaAbortCode\": " + std::to_string(c.code))));
        host.Install();
        DevicePtr root = Schema::ModRoot::Create();
        DiscoverySim::Test::Run<Operations::DiscoverArrayController>(root);
        DevicePtr controller = DiscoverySim::Test::Below(root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER).front();
        Common::shared_ptr<Core::DeviceOperation> op(new WriteFlashArrayControllerFirmware());
        op->SetArgument({Core::DeviceOperation::ACTION_SET,
                         {FAC::ATTR_NAME_CMD, Core::AttributeValue(std::string(FAC::ATTR_VALUE_CMD_OFA_ABORT))}});
        const Core::OperationReturn result = controller->perform(op);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
        EXPECT_EQ(c.reason != nullptr, result.hasAttribute(FR::ATTR_NAME_ABORT_FAILURE_REASON));
        if (c.reason) {
            EXPECT_EQ(c.reason, result.getValueFor(FR::ATTR_NAME_ABORT_FAILURE_REASON));
        }
        host.Uninstall();
    }
}

} // namespace
