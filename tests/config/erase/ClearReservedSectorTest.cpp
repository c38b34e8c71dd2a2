// Clearing reserved information sectors and the controller configuration
// on the simulated host: the drive specifiers of the masked drives, the
// stop at the first failure, the action bits of the arguments, the
// availability, and the cleared sectors seen by the next run.

#include <gtest/gtest.h>

#include "command/payload/Structures.h"
#include "config/erase/EraseNames.h"
#include "config/erase/WriteClearControllerConfigBMIC.h"
#include "config/erase/WriteClearRIS.h"
#include "core/Filter.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/config/EraseFixture.h"

namespace {

using namespace EraseTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace ZReason = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_CLEAR_CONTROLLER_CONFIG Clear;

// This is the key of the explanatory text in a filter's answer. The tests compare it as well as
// the reason, because one reason can come with different texts, as with the two refusals for
// missing support.
const char* const kComment = "ATTR_NAME_UNAVAILABLE_REASON_COMMENT";

// The fixture marks the controller as supporting the clear, so that a refusal comes from the
// condition a test sets up. The mark sits on the device tree, so a test that calls rediscover()
// and then asks a filter has to set it again.
class ClearSector : public OnHost {
protected:
    void SetUp() override {
        OnHost::SetUp();
        set(controller(), AC::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED, AC::ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE);
    }
    // Action bits and drive specifier of each Clear Controller Config sent.
    std::vector<std::pair<std::uint64_t, std::uint64_t> > clears() const {
        // The pairs keep the order in which the requests were sent, so a comparison with an
        // expected list checks order and number as well as content.
        std::vector<std::pair<std::uint64_t, std::uint64_t> > out;
        for (const Sent& s : writes(0x6E)) {
            const Payload::Typed<Clear> t(s.payload.data(), s.payload.size());
            out.emplace_back(t.value(Clear::dwActionBits), t.value(Clear::dwDriveSpecifier));
        }
        return out;
    }
    // The answer comes from the device tree and not from the simulator's model, so a test
    // discovers anew before it asks whether a clear took effect.
    static bool masked(DevicePtr d) {
        return d->hasAttributeAndIs(PD::ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, PD::ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE);
    }
    // The alias lets an expected list be written in place. Inside EXPECT_EQ such a list needs its
    // own parentheses, since the preprocessor would otherwise split it at the commas within the
    // braces.
    typedef std::vector<std::pair<std::uint64_t, std::uint64_t> > Clears;
};

TEST_F(ClearSector, TheControllerClearsEachMaskedDrivesSectorAndTheNextRunSeesThemUnmasked) {
    ASSERT_TRUE(masked(drive("EHD004")));
    ASSERT_TRUE(masked(drive("EHD008")));
    ASSERT_TRUE(Operations::WriteClearRIS().pFilter()->apply(controller()));
    const Core::OperationReturn result =
        perform(controller(), Common::shared_ptr<Operations::WriteClearRIS>(new Operations::WriteClearRIS()));
    ASSERT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    // One request goes out for each masked drive, with action bits 2 and a specifier one below the
    // number in the serial: EHD004 gives 3 and EHD008 gives 7.
    EXPECT_EQ(clears(), (Clears{{2, 3}, {2, 7}}));

    rediscover();
    EXPECT_FALSE(masked(drive("EHD004")));
    EXPECT_FALSE(masked(drive("EHD008")));
    // The quotes are part of the searched text, so only the complete key matches.
    EXPECT_NE(stateText().find("\"risCleared\""), std::string::npos);
    set(controller(), AC::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED, AC::ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE);
    // Support was set again just above, so this refusal can be put down to the lack of masked
    // drives.
    const Core::FilterReturn none = Operations::WriteClearRIS().pFilter()->apply(controller());
    EXPECT_EQ(none.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_NO_RIS);
    EXPECT_EQ(none.getValueFor(kComment),
              "The array does not have any physical drives with RIS masked from the HBA - pPhysicalDriveStatus->bMiscDriveFlags & BIT7 ");
    // Without this the two requests of the first run would still be listed and the check for an
    // empty list would fail.
    sent.clear();
    EXPECT_TRUE(perform(controller(), Common::shared_ptr<Operations::WriteClearRIS>(new Operations::WriteClearRIS())))
        << "performed anyway it sends nothing and succeeds";
    EXPECT_TRUE(clears().empty());
}

// EHD005 is marked as masked on the tree only. The operation therefore sends a clear for a drive
// whose model was left alone, and that second request is the one that fails.
TEST_F(ClearSector, AFailedClearStopsTheLaterDrivesAndKeepsTheEarlierCleared) {
    set(drive("EHD005"), PD::ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, PD::ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE);
    const std::string beforeDrive8 = modelDrive(8).creatingController;
    const Core::OperationReturn result =
        perform(controller(), Common::shared_ptr<Operations::WriteClearRIS>(new Operations::WriteClearRIS()));
    EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_NE(result.getValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY), "") << "the command's details";
    // The failed request for specifier 4 is listed because it was sent. The missing {2, 7} shows
    // that the loop ended there.
    EXPECT_EQ(clears(), (Clears{{2, 3}, {2, 4}}));
    // A later failure does not undo a clear that has already succeeded.
    EXPECT_TRUE(modelDrive(4).risCleared);
    EXPECT_FALSE(modelDrive(5).risCleared);
    // 0x80 is bit 7, the flag that the filter's comment text names for a masked sector.
    EXPECT_EQ(modelDrive(8).options.miscFlags & 0x80u, 0x80u) << "not reached";
}

TEST_F(ClearSector, ADrivesOwnClearAndItsRefusals) {
    DevicePtr d = drive("EHD004");
    ASSERT_TRUE(Operations::WriteClearRIS().pFilter()->apply(d));
    // Given a drive, the operation sends a request for that drive alone; given the controller, it
    // goes through the masked drives.
    ASSERT_TRUE(perform(d, Common::shared_ptr<Operations::WriteClearRIS>(new Operations::WriteClearRIS())));
    ASSERT_TRUE(perform(drive("EHD008"), Common::shared_ptr<Operations::WriteClearControllerConfigBMIC>(
                                             new Operations::WriteClearControllerConfigBMIC())))
        << "the configuration clear on a drive is the same request";
    // Both operations give the same action bits, 2, and differ only in the drive they were
    // performed on.
    EXPECT_EQ(clears(), (Clears{{2, 3}, {2, 7}}));
    EXPECT_TRUE(modelDrive(8).risCleared);

    // The reason is the one a controller without masked drives gets, but the text speaks of the
    // single drive.
    const Core::FilterReturn unmasked = Operations::WriteClearRIS().pFilter()->apply(drive("EHD003"));
    EXPECT_EQ(unmasked.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON),
              Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_NO_RIS);
    EXPECT_EQ(unmasked.getValueFor(kComment),
              "The physical drive does not have a RIS masked from the HBA - pPhysicalDriveStatus->bMiscDriveFlags & BIT7 ");

    set(controller(), AC::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED, "ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_FALSE");
    // The tree has not been rediscovered, so EHD004 still counts as masked here although its
    // sector was cleared above. Only the lacking support can explain the refusal.
    const Core::FilterReturn unsupported = Operations::WriteClearRIS().pFilter()->apply(drive("EHD004"));
    EXPECT_EQ(unsupported.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    EXPECT_EQ(unsupported.getValueFor(kComment),
              "The controller reports it does not support clearing RIS - pIDControllerBuffer->dwExtraControllerFlags & BIT3)");
    EXPECT_EQ(unsupported.getValueFor("ATTR_NAME_FIX_ADVICE"), "Upgrade the controller or its FW");
    const Core::FilterReturn config = Operations::WriteClearControllerConfigBMIC().pFilter()->apply(controller());
    EXPECT_EQ(config.getValueFor(kComment),
              "The controller reports it does not support clearing the config - pIDControllerBuffer->dwExtraControllerFlags & BIT3)");

    set(controller(), AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
    // Two conditions now fail at once, support and status, so the reason returned shows which test
    // comes first.
    const Core::FilterReturn status = Operations::WriteClearRIS().pFilter()->apply(controller());
    EXPECT_EQ(status.getValueFor(ZReason::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK)
        << "the controller's status wins over the lacking support";
    EXPECT_FALSE(Operations::WriteClearControllerConfigBMIC().pFilter()->apply(controller()))
        << "no status test, but still the support";
}

// The expected bits are a sum: deleting all volumes adds 1 and clearing the NVRAM adds 4, so both
// give 5. With no arguments the result is 1, so deletion is on by default and the NVRAM clear is
// off.
TEST_F(ClearSector, TheConfigurationClearsActionBitsFollowItsArguments) {
    const struct {
        // A null pointer in either column means that the argument is not given at all, which tests
        // the default.
        const char* deleteAll;
        const char* nvram;
        std::uint64_t bits;
    } cases[] = {
        {nullptr, nullptr, 1},
        {CAC::ATTR_VALUE_DELETE_ALL_VOLUMES_FALSE, CAC::ATTR_VALUE_CLEAR_NVRAM_TRUE, 4},
        {CAC::ATTR_VALUE_DELETE_ALL_VOLUMES_FALSE, CAC::ATTR_VALUE_CLEAR_NVRAM_FALSE, 0},
        {CAC::ATTR_VALUE_DELETE_ALL_VOLUMES_FALSE, nullptr, 0},
        {CAC::ATTR_VALUE_DELETE_ALL_VOLUMES_TRUE, CAC::ATTR_VALUE_CLEAR_NVRAM_TRUE, 5},
    };
    for (const auto& c : cases) {
        sent.clear();
        // Each row gets a new operation, so no argument carries over from the row before.
        Common::shared_ptr<Operations::WriteClearControllerConfigBMIC> op(new Operations::WriteClearControllerConfigBMIC());
        if (c.deleteAll != nullptr)
            argue(*op, CAC::ATTR_NAME_DELETE_ALL_VOLUMES, c.deleteAll);
        if (c.nvram != nullptr)
            argue(*op, CAC::ATTR_NAME_CLEAR_NVRAM, c.nvram);
        const Core::OperationReturn result = perform(controller(), op);
        EXPECT_TRUE(result) << c.bits << " " << result.getValueFor(Status::ATTR_NAME_STATUS);
        // On the controller there is one request with drive specifier 0, whatever the number of
        // masked drives. It is sent even when the action bits are 0.
        EXPECT_EQ(clears(), (Clears{{c.bits, 0}})) << c.bits;
    }
    // The first and last rows asked for deletion, so array 0 must be gone from the new tree.
    rediscover();
    EXPECT_TRUE(find(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER, "0")
                    .get() == nullptr)
        << "every volume deleted";
}

TEST_F(ClearSector, ClearingTheNvramRestoresTheScenariosParametersAndKeepsTheVolumes) {
    std::string error;
    // The parameters are filled first, so that the check for an empty vector below can pass only
    // if the clear emptied it.
    ASSERT_TRUE(sim.ChangeController(0, [](Sim::Controller& c) {
        c.parameters.assign(512, 0x5A);
        return Sim::Touched::Contents;
    }, error)) << error;
    Common::shared_ptr<Operations::WriteClearControllerConfigBMIC> op(new Operations::WriteClearControllerConfigBMIC());
    argue(*op, CAC::ATTR_NAME_DELETE_ALL_VOLUMES, CAC::ATTR_VALUE_DELETE_ALL_VOLUMES_FALSE);
    argue(*op, CAC::ATTR_NAME_CLEAR_NVRAM, CAC::ATTR_VALUE_CLEAR_NVRAM_TRUE);
    ASSERT_TRUE(perform(controller(), op));
    EXPECT_TRUE(sim.Model().controllers.at(0).parameters.empty());
    // Deletion was switched off explicitly. Left out, it would default to on and the arrays would
    // go too.
    EXPECT_FALSE(sim.Model().controllers.at(0).arrays.empty());
}

TEST_F(ClearSector, OnlyAControllersConfigurationClearOffersItsTwoSwitches) {
    // The tree is held by a shared pointer, so it remains usable after the temporary operation is
    // gone. Each child stands for one argument, and the comparison below also fixes their order.
    Common::shared_ptr<Core::Capability> tree = Operations::WriteClearControllerConfigBMIC().getCapabilityPtr(controller());
    std::vector<std::string> names;
    for (auto c = tree->beginChild(); c != tree->endChild(); ++c)
        names.push_back((*c)->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME));
    EXPECT_EQ(names, (std::vector<std::string>{CAC::ATTR_NAME_DELETE_ALL_VOLUMES, CAC::ATTR_NAME_CLEAR_NVRAM}));
    // A drive still gets a capability tree, but one without children, since the request for a
    // drive takes neither switch.
    Common::shared_ptr<Core::Capability> none = Operations::WriteClearControllerConfigBMIC().getCapabilityPtr(drive("EHD004"));
    EXPECT_TRUE(none->beginChild() == none->endChild());
}

} // namespace
