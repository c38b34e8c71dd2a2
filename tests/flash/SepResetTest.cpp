// The enclosure processor reset: one WRITE BUFFER 0Fh without data, its
// retries on unit attention, and where it is offered: resettable products
// only, below controllers of a recent enough firmware.

#include <gtest/gtest.h>

#include <string>

#include "core/Filter.h"
#include "flash/WriteResetSEP.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "tests/flash/SepFlashFixture.h"

namespace {

using namespace SepFlashTest;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
// A refused verdict carries its reason under this attribute; Verdict reads it.
const char* const REASON = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

const char* const kIom = "VJ25 IOM";   // flashed by 0Eh, then activated by 0Fh

// One processor per case, at the index its sent commands are recorded under: 1I answers its first
// eleven WRITE BUFFER commands (opcode 59 is 3Bh) with unit attention, 2I is the same product
// without faults, 3I is older than its product's minimum, and 4I is a product the table does not
// know.
const std::string kHost = HostWith({
    Sep(kIom, "1.00", "1I", 1, "5FE57A0000000010", R"("firmwareFaults": [{"opcode": 59, "answer": "unitAttention", "times": 11}])"),
    Sep(kIom, "1.00", "2I", 2, "5FE57A0000000020"),
    Sep("VJ12 IOM", "1.10", "3I", 3, "5FE57A0000000030"),
    Sep("VX99 Unknown", "1.00", "4I", 4, "5FE57A0000000040"),
});

class SepReset : public Fixture {
protected:
    SepReset() : Fixture(kHost) {}

    // The status must be OK before any verdict is asked for, as the filter refuses a controller in
    // another state.
    void SetUp() override {
        Fixture::SetUp();
        Set(controller, AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK);
    }
    Core::OperationReturn Reset(const std::string& port) {
        return SepAt(port)->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteResetSEP()));
    }
    // Folds the verdict into one text, so that a table can hold "available" and the refusal
    // reasons in the same column.
    static std::string Verdict(DevicePtr device) {
        const Core::FilterReturn verdict = Operations::WriteResetSEP().pFilter()->apply(device);
        return verdict ? "available" : verdict.getValueFor(REASON);
    }
};

TEST_F(SepReset, OneActivationWithoutData) {
    const Core::OperationReturn result = Reset("2I");
    // The leading 1 is the place of 2I in kHost, followed by mode 0Fh, offset 0 and length 0.
    EXPECT_EQ((std::vector<WriteBuffer>{{1, 0x0F, 0, 0}}), WriteBuffers());
    EXPECT_EQ((std::vector<std::uint8_t>{0x3B, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0}), sim.Controllers().History().back().cdb);
    EXPECT_EQ(0u, sim.Controllers().History().back().dataLength);
    // Nothing staged: the processor refuses the activation.
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_FALSE(result.hasAttribute(Interface::FlashMod::OperationReturn::ATTR_NAME_ADDITIONAL_STATUS));
    // Unlike the flash, the reset returns without waiting for the processor to come back.
    EXPECT_TRUE(Sleeps().empty()) << "no wait, no search";
}

TEST_F(SepReset, ElevenUnitAttentionsFailWithTheLastAnswer) {
    const Core::OperationReturn result = Reset("1I");
    // One first try and ten retries. The fault lasts exactly as long, so the last try still meets
    // sense key 6 and that answer is what the caller gets.
    EXPECT_EQ(11u, WriteBuffers().size());
    EXPECT_FALSE(result);
    EXPECT_EQ("6", result.getValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY));
}

TEST_F(SepReset, WhereItIsOffered) {
    Set(controller, AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH);
    EXPECT_EQ("available", Verdict(SepAt("2I")));
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_SEP_CANNOT_BE_RESET, Verdict(SepAt("3I"))) << "below its minimum";
    // The flag is shared by the whole process, so it is put back below. The check in between is an
    // EXPECT, which does not leave the test early and skip that.
    const bool saved = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash;
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = false;
    // The product ID is padded with blanks to 16 characters, the width of the SCSI inquiry field.
    Set(SepAt("4I"), SP::ATTR_NAME_PRODUCT_ID, "VX99 Unknown    ");
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_SEP_CANNOT_BE_RESET, Verdict(SepAt("4I"))) << "not in the table";
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = saved;
    EXPECT_EQ("available", Verdict(controller)) << "only processors are judged by product";

    struct Case {
        const char* name;
        const char* version;
        const char* expected;
    };
    // Versions on both sides of a limit: MDL045 passes from 2.49 and MDL008 from 1.94, each
    // refused one step below.
    const Case cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL045, "2.48", FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL045, "2.49", "available"},
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL008, "1.94", "available"},
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL008, "1.93", FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE},
        {AC::ATTR_VALUE_CONTROLLER_NAME_MDL047, "1.54", "available"},
    };
    // With the family set, 2I was available without a name or version. It has to go for these two
    // to decide.
    controller->Clear(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.version);
        Set(controller, AC::ATTR_NAME_CONTROLLER_NAME, c.name);
        Set(controller, AC::ATTR_NAME_FIRMWARE_VERSION, c.version);
        EXPECT_EQ(c.expected, Verdict(SepAt("2I")));
    }
    // The last case left the controller at an available version, so the pending activation alone
    // causes this refusal.
    Set(controller, AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", Verdict(SepAt("2I")));
    // Cleared first, so that the next refusal can only come from the status.
    controller->Clear(AC::ATTR_NAME_OFA_STATUS);
    Set(controller, AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", Verdict(SepAt("2I")));
}

} // namespace
