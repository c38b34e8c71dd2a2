/*
 * Runs controller commands through DeviceCommandReturn::executeCommand and checks which attributes
 * end up in the OperationReturn. The fixture's device leads to a simulated controller: Answer
 * scripts what that controller replies, the command picks the reply up, and executeCommand turns
 * it into attributes. The cases go from success through a transport failure, a controller failure
 * and a failure that carries no status to a result that had failed beforehand. The last test
 * exercises ArgumentProblem, which needs no device and so no fixture.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "tests/command/CommandSimFixture.h"

using namespace CommandTest;
namespace OR = Interface::ZELTMod::OperationReturn;

namespace {

typedef SenseControllerCommand<SenseMaintenanceTrait> Maintenance;
typedef SenseControllerCommand<IdentifyControllerTrait> IdentifyController;

class ExecuteCommandTest : public SimController {
protected:
    ConcreteBMICDevice device{controller, 64, 128};

    // Must be called before the command runs. The handler captures by copy because it runs after
    // these parameters have gone out of scope. A nonzero error plays a transport failure; the
    // other values play the controller's own reply.
    void Answer(std::uint16_t commandStatus, std::uint8_t scsiStatus, std::vector<std::uint8_t> sense, int error = 0) {
        sim.Controllers().RegisterBmic(false, 0x17, [=](Sim::Request&, Sim::Answer& a) {
            a.error = error;
            a.commandStatus = commandStatus;
            a.scsiStatus = scsiStatus;
            a.sense = sense;
        });
    }

    // Keeps the iteration order, so comparing the vector catches an extra or missing attribute as
    // well as a changed order.
    static std::vector<std::string> Names(const Core::OperationReturn& r) {
        std::vector<std::string> names;
        for (Core::AttributeSource::const_iterator i = r.beginAttribute(); i != r.endAttribute(); ++i)
            names.push_back(i->first);
        return names;
    }
};

// Fails without any status: the device call says no, nothing else is set.
class SilentFailure : public Maintenance {
protected:
    // Does not call the base version, so no request reaches the simulator and there is no reply to
    // take a status from.
    bool sendCommand(BMICDevice&) override { return false; }
};

} // namespace

TEST_F(ExecuteCommandTest, SuccessLeavesTheResultAlone) {
    Core::OperationReturn result;
    IdentifyController identify;
    EXPECT_TRUE(DeviceCommandReturn::executeCommand(identify, device, result));
    EXPECT_EQ(Names(result), std::vector<std::string>{OR::ATTR_NAME_STATUS});
    EXPECT_TRUE(static_cast<bool>(result));
}

TEST_F(ExecuteCommandTest, TransportFailurePublishesLowLevelStatus) {
    Answer(0, 0, {}, EBUSY);
    Core::OperationReturn result;
    Maintenance command;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, device, result));
    EXPECT_EQ(Names(result), (std::vector<std::string>{OR::ATTR_NAME_LOW_LEVEL_STATUS, OR::ATTR_NAME_STATUS}));
    // The error number is published as decimal text: EBUSY is 16 on Linux.
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_LOW_LEVEL_STATUS), "16");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_COMMUNICATION_ERROR");
}

TEST_F(ExecuteCommandTest, ControllerFailurePublishesStatusAndSense) {
    Answer(1, 2, Sim::FixedSense(5, 0x24, 0));
    Core::OperationReturn result;
    Maintenance command;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, device, result));
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_SCSI_COMMAND_STATUS), "1");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_SCSI_STATUS), "2");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_SCSI_SENSE_KEY), "5");
    // Sense values are published in decimal, so ASC 0x24 reads "36".
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_SCSI_ASC), "36");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_SCSI_ASCQ), "0");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_FALSE(result.hasAttribute(OR::ATTR_NAME_LOW_LEVEL_STATUS));

    // A module's row gives the precise status.
    const char* const precise = "ATTR_VALUE_STATUS_INVALID_FIELD";
    // The row is keyed by all five values of the scripted reply: statuses 1 and 2, sense 5, 0x24,
    // 0. It is not part of the fixture, so it has to be removed at the end or it would outlive
    // this test.
    SCSIStatus::AddStatusDescription(1, 2, 5, 0x24, 0, precise);
    Core::OperationReturn second;
    Maintenance again;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(again, device, second));
    EXPECT_EQ(second.getValueFor(OR::ATTR_NAME_STATUS), precise);
    SCSIStatus::RemoveStatusDescription(1, 2, 5, 0x24, 0);
}

TEST_F(ExecuteCommandTest, FailureWithoutStatusIsNeverSuccess) {
    Core::OperationReturn result;
    SilentFailure command;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, device, result));
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_SCSI_COMMAND_STATUS), "0");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_SCSI_ASCQ), "0");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_FALSE(static_cast<bool>(result));
}

TEST_F(ExecuteCommandTest, AFailedResultRunsNothing) {
    Core::OperationReturn result(OR::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(Core::Attribute("ATTR_NAME_KEPT", Core::AttributeValue("yes")));
    IdentifyController identify;
    // The return value is true although nothing was sent, so callers have to look at the result
    // itself to learn of the earlier failure.
    EXPECT_TRUE(DeviceCommandReturn::executeCommand(identify, device, result));
    EXPECT_EQ(Sent(), 0u);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_KEPT"), "yes");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_STATUS), OR::ATTR_VALUE_STATUS_FAILURE);
}

TEST(ArgumentProblem, PublishesWhatIsGiven) {
    Core::OperationReturn result;
    // A null status leaves the result's status at success while the argument name is still
    // published; the second call shows the reverse, a status without a name.
    DeviceCommandReturn::ArgumentProblem(nullptr, "ATTR_NAME_DRIVE", result);
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_ARGUMENT_NAME), "ATTR_NAME_DRIVE");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_STATUS), OR::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::ArgumentProblem(OR::ATTR_VALUE_STATUS_ARGUMENT_MISSING, nullptr, result);
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_STATUS), OR::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
}
