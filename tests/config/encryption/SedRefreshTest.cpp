// The self-encrypting drive status refresh on the simulated host: its
// verdicts on controllers, arrays and drives, the refresh requests sent and
// the drives a refresh unlocks, seen by the next run.

#include <gtest/gtest.h>

#include "config/encryption/EncryptionVolumeNames.h"
#include "command/DeviceCommandReturn.h"
#include "config/encryption/ReadRefreshSEDSecurityStatus.h"
#include "storage/schema/Finders.h"
#include "tests/config/encryption/EncryptionVolumeFixture.h"

namespace {

using namespace EncryptionVolumeTest;
namespace CPD = Interface::ConfigMod::PhysicalDrive;
namespace SPD = Interface::StorageMod::PhysicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Operations::ReadRefreshSEDSecurityStatus Refresh;

std::string status(const Core::OperationReturn& r) { return r.getValueFor(Status::ATTR_NAME_STATUS); }

std::string verdict(const DevicePtr& device) {
    const Core::FilterReturn v = Refresh().pFilter()->apply(device);
    return v ? "offered" : v.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT);
}

// Every 1Fh request: bytes 2 and 9 of its block.
class SedRefresh : public OnVolumes {
protected:
    SedRefresh() : OnVolumes(nullptr, "sed-refresh.json") {}
    void SetUp() override {
        OnVolumes::SetUp();
        const Sim::Handler handler = sim.Controllers().BmicHandler(false, 0x1F);
        sim.Controllers().RegisterBmic(false, 0x1F, [this, handler](Sim::Request& r, Sim::Answer& a) {
            refreshes.push_back({r.command.cdb.at(2), r.command.cdb.at(9)});
            handler(r, a);
        });
    }
    // By drive number: bay n is drive n-1.
    DevicePtr drive(const char* bay) const {
        return find(SPD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, SPD::ATTR_NAME_DEVICE_NUMBER, std::to_string(bay[5] - '1'));
    }
    Core::OperationReturn refresh(const DevicePtr& device, const char* targets) {
        std::vector<std::pair<const char*, std::string> > arguments;
        if (targets)
            arguments.push_back({CPD::ATTR_NAME_SED_REFRESH_TARGETS, targets});
        return performWith(device, Common::shared_ptr<Core::DeviceOperation>(new Refresh), arguments);
    }
    std::vector<std::pair<int, int> > refreshes;
};

TEST_F(SedRefresh, Verdicts) {
    EXPECT_EQ("offered", verdict(controller));
    EXPECT_EQ("offered", verdict(drive("1I:1:1")));
    EXPECT_EQ("Not an SED drive", verdict(drive("1I:1:3")));
    EXPECT_EQ("offered", verdict(arrayFinderUp(logicalDrive("0"))));
    // Array B has no SED data drive: its SED spare counts.
    EXPECT_EQ("offered", verdict(arrayFinderUp(logicalDrive("1"))));
    drive("1I:1:3")->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue(std::string("ATTR_VALUE_STATUS_FAILED"))));
    EXPECT_EQ("The physical drive is failed", verdict(arrayFinderUp(logicalDrive("1"))));
    // A failed drive that is no SED does not matter to the controller.
    EXPECT_EQ("offered", verdict(controller));
    drive("1I:1:2")->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue(std::string("ATTR_VALUE_STATUS_FAILED"))));
    EXPECT_EQ("The SED physical drive has failed", verdict(controller));
    controller->Receive(Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_SED_REFRESH_SECURITY_STATUS_SUPPORTED,
                                        Core::AttributeValue(std::string("ATTR_VALUE_SED_REFRESH_SECURITY_STATUS_SUPPORTED_FALSE"))));
    EXPECT_EQ("Command not supported on this controller", verdict(drive("1I:1:1")));
}

TEST_F(SedRefresh, RequestsPerTarget) {
    typedef std::vector<std::pair<int, int> > Sent;
    const struct {
        const char* what;
        std::function<DevicePtr()> device;
        const char* targets;
        Sent expected;
    } cases[] = {
        {"controller, locked ones", [&] { return controller; }, CPD::ATTR_VALUE_SED_REFRESH_TARGETS_LOCKED_ONLY, {{0, 0}}},
        // The refresh just made unlocked the only locked drive.
        {"controller, locked ones again", [&] { return controller; }, CPD::ATTR_VALUE_SED_REFRESH_TARGETS_LOCKED_ONLY, {}},
        {"controller, every drive at once", [&] { return controller; }, nullptr, {{0xFF, 0xFF}}},
        {"unlocked drive, locked ones", [&] { return drive("1I:1:2"); }, CPD::ATTR_VALUE_SED_REFRESH_TARGETS_LOCKED_ONLY, {}},
        {"drive that is no SED", [&] { return drive("1I:1:3"); }, nullptr, {}},
        {"array B: its SED spare", [&] { return arrayFinderUp(logicalDrive("1")); }, nullptr, {{4, 0}}},
    };
    for (const auto& c : cases) {
        rediscover();
        refreshes.clear();
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(refresh(c.device(), c.targets))) << c.what;
        EXPECT_EQ(c.expected, refreshes) << c.what;
    }
}

TEST_F(SedRefresh, DriveNumberSplitsOverBytesTwoAndNine) {
    SEDSecurityStatusRefresh request(300);
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand(request, arrayController(), result);
    EXPECT_EQ((std::vector<std::pair<int, int> >{{0x2C, 0x01}}), refreshes);
    EXPECT_TRUE(request.NoCache());
}

TEST_F(SedRefresh, RefreshUnlocksTheMarkedDriveForTheNextRun) {
    EXPECT_EQ(SPD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED, drive("1I:1:1")->getValueFor(SPD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, status(refresh(controller, nullptr)));
    EXPECT_EQ((std::vector<std::string>{"1I:1:1"}), nextRun().unlockedDrives);
    rediscover();
    EXPECT_EQ("", drive("1I:1:1")->getValueFor(SPD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS));
    EXPECT_EQ("offered", verdict(drive("1I:1:1")));
}

} // namespace
