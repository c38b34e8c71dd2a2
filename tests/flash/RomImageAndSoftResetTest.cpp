// The active ROM image toggle and the controller soft reset: their command
// blocks, their refusals in order, what a failed command reports, and their
// effect on the simulated controller.

#include <gtest/gtest.h>

#include "core/Filter.h"
#include "flash/WriteSoftResetArrayController.h"
#include "flash/WriteToggleActiveRomImage.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"
#include "tests/flash/FlashFixture.h"
#include "tests/storage/SchemaTrees.h"

namespace {

using namespace FlashTest;
using Operations::WriteSoftResetArrayController;
using Operations::WriteToggleActiveRomImage;
namespace AC = Interface::StorageMod::ArrayController;
namespace FR = Interface::FlashMod::UnavailableOperationReason;

const char* const kReason = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

void Set(DevicePtr device, const char* name, const std::string& value) {
    device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

std::string ReasonOf(const Core::FilterReturn& verdict) { return verdict ? "" : verdict.getValueFor(kReason); }

class RomImage : public Fixture {
protected:
    explicit RomImage(const std::string& json = HostWith("")) : Fixture(json) {}

    template <class Op>
    Core::OperationReturn Do() {
        return controller->perform(Common::shared_ptr<Core::DeviceOperation>(new Op()));
    }
    std::vector<std::vector<std::uint8_t>> Cdbs() {
        std::vector<std::vector<std::uint8_t>> out;
        for (const Sim::Command& c : sim.Controllers().History())
            out.push_back(c.cdb);
        return out;
    }
    std::string ActiveImage() {
        Run<Operations::ReadArrayControllerInfo>(controller);
        return controller->getValueFor(AC::ATTR_NAME_RECOVERY_ROM_ACTIVE_IMAGE);
    }
};

TEST_F(RomImage, EachSendsOneBlockWithoutData) {
    struct Case {
        bool toggle;
        std::vector<std::uint8_t> cdb;
    };
    const Case cases[] = {
        {true, {0x27, 0, 0, 0, 0, 0, 0xFC, 0, 0, 0}},
        {false, {0x27, 0, 0, 0, 0, 0, 0x40, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result =
            c.toggle ? Do<WriteToggleActiveRomImage>() : Do<WriteSoftResetArrayController>();
        EXPECT_TRUE(result);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, result.getValueFor(Status::ATTR_NAME_STATUS));
        ASSERT_EQ(1u, sim.Controllers().History().size());
        EXPECT_EQ(c.cdb, sim.Controllers().History()[0].cdb);
        EXPECT_EQ(0u, sim.Controllers().History()[0].dataLength);
    }
}

TEST_F(RomImage, ToggleIsSeenByTheNextIdentifyAndKeptInTheState) {
    EXPECT_EQ(AC::ATTR_VALUE_RECOVERY_ROM_ACTIVE_IMAGE_A, ActiveImage());
    ASSERT_TRUE(Do<WriteToggleActiveRomImage>());
    EXPECT_EQ(1, sim.Model().controllers[0].activeRomImage);
    EXPECT_EQ(AC::ATTR_VALUE_RECOVERY_ROM_ACTIVE_IMAGE_B, ActiveImage());
    ASSERT_TRUE(Do<WriteToggleActiveRomImage>());
    EXPECT_EQ(AC::ATTR_VALUE_RECOVERY_ROM_ACTIVE_IMAGE_A, ActiveImage());
}

class RomImageFaulted : public RomImage {
protected:
    RomImageFaulted()
        : RomImage(HostWith(R"("firmwareFaults": [{"opcode": 252, "times": 100}, {"opcode": 64, "times": 100}])")) {}
};

TEST_F(RomImageFaulted, AFailedToggleFailsAndAFailedResetStillReportsSuccess) {
    const Core::OperationReturn toggle = Do<WriteToggleActiveRomImage>();
    EXPECT_FALSE(toggle);
    EXPECT_EQ(0, sim.Model().controllers[0].activeRomImage);
    // A reset may end its own completion: its outcome is not reported.
    const Core::OperationReturn reset = Do<WriteSoftResetArrayController>();
    EXPECT_TRUE(reset);
    EXPECT_FALSE(reset.hasAttribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
}

class RomImageWithout : public RomImage {
protected:
    RomImageWithout() : RomImage(HostWith(R"("noRecoveryRom": true)")) {}
};

TEST_F(RomImageWithout, AControllerWithOneImageIsRefusedByItsFilter) {
    Run<Operations::ReadArrayControllerInfo>(controller);
    EXPECT_EQ("ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE", controller->getValueFor(AC::ATTR_NAME_RECOVERY_ROM_SUPPORTED));
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_RECOVERY_ROM_NOT_SUPPORTED,
              ReasonOf(WriteToggleActiveRomImage().pFilter()->apply(controller)));
    EXPECT_FALSE(Do<WriteToggleActiveRomImage>()) << "the controller refuses the command too";
}

TEST(RomImageFilters, ReasonsInOrderAndTheResetLooksOnlyAtTheActivation) {
    struct Case {
        const char* status;
        const char* ofa;
        const char* recovery;
        bool statusRefuses;
        bool ofaRefuses;
        bool romRefuses;
    };
    const Case cases[] = {
        {AC::ATTR_VALUE_STATUS_OK, nullptr, nullptr, false, false, false},
        {AC::ATTR_VALUE_STATUS_OK, nullptr, "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_TRUE", false, false, false},
        {AC::ATTR_VALUE_STATUS_OK, nullptr, "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE", false, false, true},
        {AC::ATTR_VALUE_STATUS_NOT_OK, nullptr, "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE", true, false, false},
        {AC::ATTR_VALUE_STATUS_OK, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE",
         false, true, false},
        {AC::ATTR_VALUE_STATUS_NOT_OK, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, nullptr, true, true, false},
    };
    for (const Case& c : cases) {
        SchemaTrees::Tree tree;
        DevicePtr controller = tree.controller();
        Set(controller, AC::ATTR_NAME_STATUS, c.status);
        if (c.ofa)
            Set(controller, AC::ATTR_NAME_OFA_STATUS, c.ofa);
        if (c.recovery)
            Set(controller, AC::ATTR_NAME_RECOVERY_ROM_SUPPORTED, c.recovery);
        const std::string status = ReasonOf(FilterControllerStatus().apply(controller));
        const std::string ofa = ReasonOf(FilterOFAStatus(1).apply(controller));
        const std::string toggle = c.statusRefuses ? status
                                   : c.ofaRefuses  ? ofa
                                   : c.romRefuses  ? FR::ATTR_VALUE_UNAVAILABLE_REASON_RECOVERY_ROM_NOT_SUPPORTED
                                                   : "";
        EXPECT_EQ(toggle, ReasonOf(WriteToggleActiveRomImage().pFilter()->apply(controller))) << c.status;
        EXPECT_EQ(c.ofaRefuses ? ofa : "", ReasonOf(WriteSoftResetArrayController().pFilter()->apply(controller)))
            << "status and lock are not the reset's concern";
    }
}

TEST(RomImageFilters, AnEncryptionLockedControllerIsStillOfferedTheReset) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller();
    DiscoverySim::Test::SetTrue(controller, AC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED);
    EXPECT_FALSE(WriteToggleActiveRomImage().pFilter()->apply(controller));
    EXPECT_TRUE(WriteSoftResetArrayController().pFilter()->apply(controller));
}

} // namespace
