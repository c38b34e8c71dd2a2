// The enclosure flash product table and the processor checks: rows by
// product id as the processor reports it, the any-processor switch, the
// firmware minimums as single-precision numbers, and when a reset may
// follow a download.

#include <gtest/gtest.h>

#include <string>

#include "flash/FlashModNames.h"
#include "flash/FlashProductInfo.h"
#include "flash/WriteFlashSEPFirmware.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/SEP.h"

namespace {

using Operations::FlashProductInfo;
using Operations::WriteFlashSEPFirmware;
namespace SP = Interface::StorageMod::SEP;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;

// The one failure status after which a reset may still follow, depending on the product row.
const char* const kFlashError = Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;

// Builds a bare processor with no parent. A null revision leaves the attribute out altogether,
// which the version check has to tell apart from a low number.
DevicePtr SepOf(const std::string& productId, const char* revision = nullptr) {
    DevicePtr sep(new Schema::SEP("0;0;0", false, ""));
    sep->Receive(Core::Attribute(SP::ATTR_NAME_PRODUCT_ID, Core::AttributeValue(productId)));
    if (revision != nullptr)
        sep->Receive(Core::Attribute(SP::ATTR_NAME_FIRMWARE_REVISION, Core::AttributeValue(std::string(revision))));
    return sep;
}

// The any-processor switch is global, so it is saved before and restored after each test. TearDown
// also runs after a failed assertion, which lets the tests set the switch freely.
class SepProductTable : public ::testing::Test {
protected:
    void SetUp() override { saved = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash; }
    void TearDown() override { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = saved; }
    static void AnySep(bool on) { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAnySEPFlash = on; }
    // The record starts with the defaults and the result of the lookup is ignored, so a product
    // without a row shows up as unchanged default values.
    static FlashProductInfo Row(DevicePtr sep) {
        WriteFlashSEPFirmware op;
        FlashProductInfo info = Operations::kDefaultFlashProductInfo;
        op.lookupFlashInfo(sep, info);
        return info;
    }
    bool saved = true;
};

TEST_F(SepProductTable, ModeSevenRowAndItsIdOneBlankShort) {
    AnySep(true);
    // Being registered and being recent enough are separate questions: at 0.99 the product has its
    // row but fails the minimum of 1.00.
    DevicePtr exact = SepOf(PRODUCT_ID_PN46, "0.99");
    EXPECT_TRUE(WriteFlashSEPFirmware::checkIsSEPModelRegisteredForFlashing(exact));
    EXPECT_EQ(0x07, Row(exact).writeBufferMode);
    EXPECT_FALSE(WriteFlashSEPFirmware::checkSEPFWVersion(exact)) << "minimum 1.00";
    EXPECT_TRUE(WriteFlashSEPFirmware::checkSEPFWVersion(SepOf(PRODUCT_ID_PN46, "1.00")));
    // The revision is sufficient here, so the refusal comes from the product: a mode 07h processor
    // activates the image itself and takes no separate reset.
    EXPECT_FALSE(WriteFlashSEPFirmware::checkIsSEPModelResetable(SepOf(PRODUCT_ID_PN46, "1.00")));

    // Ids are compared with their padding, so cutting 16 characters to 15 is enough to miss the
    // row.
    const std::string shortId = std::string(PRODUCT_ID_PN46).substr(0, 15);
    DevicePtr blank = SepOf(shortId, "0.10");
    EXPECT_EQ(PRODUCT_ID_GENERIC_SEP, WriteFlashSEPFirmware::getFlashProductID(blank));
    EXPECT_EQ(0xEF, Row(blank).writeBufferMode);
    EXPECT_EQ(135000u, Row(blank).resetWaitMs);
    EXPECT_TRUE(WriteFlashSEPFirmware::checkIsSEPModelResetable(blank)) << "the generic row has no minimum";

    AnySep(false);
    // With the switch off the same device keeps the id it reported and finds no row. The version
    // check still passes, as there is no minimum to miss, while the reset check fails for want of
    // a row.
    EXPECT_EQ(shortId, WriteFlashSEPFirmware::getFlashProductID(blank));
    EXPECT_FALSE(WriteFlashSEPFirmware::checkIsSEPModelRegisteredForFlashing(blank));
    EXPECT_TRUE(WriteFlashSEPFirmware::checkSEPFWVersion(blank));
    EXPECT_FALSE(WriteFlashSEPFirmware::checkIsSEPModelResetable(blank));
    EXPECT_EQ(20u, Row(blank).resetWaitMs) << "no row leaves the record as it was";
}

TEST_F(SepProductTable, FirmwareMinimumsCompareAsSinglePrecision) {
    struct Case {
        const char* productId;
        const char* revision;   // null: no revision attribute
        bool passes;
    };
    // The values at the limit matter most. As a float, 0.02 is about 0.0199999996, which is less
    // than 0.02 as a double, so comparing the two types would refuse a processor exactly at a
    // minimum of 0.02. A missing revision fails where a minimum applies (PN47), and "v1.5" does
    // not count as 1.5. PN12 passes with -1 and with no revision at all.
    const Case cases[] = {
        {PRODUCT_ID_PN37, "1.10", false}, {PRODUCT_ID_PN37, "1.20", true}, {PRODUCT_ID_PN37, "1.3", true},
        {PRODUCT_ID_PN47, "0.02", true},  {PRODUCT_ID_PN47, "0.01", false}, {PRODUCT_ID_PN47, nullptr, false},
        {PRODUCT_ID_PN12, nullptr, true}, {PRODUCT_ID_PN12, "-1", true},   {PRODUCT_ID_PN37, "v1.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.productId) + " " + (c.revision ? c.revision : "(none)"));
        EXPECT_EQ(c.passes, WriteFlashSEPFirmware::checkSEPFWVersion(SepOf(c.productId, c.revision)));
    }
}

TEST_F(SepProductTable, VariantsTakeTheirFamilyRow) {
    // Off, so that a variant can only be resolved by its family and not by the generic fallback.
    AnySep(false);
    DevicePtr variant = SepOf(QR_PRODUCT_ID_PN03, "0.50");
    EXPECT_EQ(PRODUCT_ID_PN01, WriteFlashSEPFirmware::getFlashProductID(variant));
    EXPECT_TRUE(WriteFlashSEPFirmware::checkIsSEPModelResetable(variant));
    EXPECT_EQ(PRODUCT_ID_PN49, WriteFlashSEPFirmware::getFlashProductID(SepOf(PRODUCT_ID_PN50)));
}

TEST_F(SepProductTable, ResetAfterAnOutcome) {
    // The last two rows differ only in the fourth value, which decides whether a reset may follow
    // a flash error. The first row has it set too, but its mode 07h rules a reset out.
    const FlashProductInfo mode7 = {0x07, 0, 0, 1, 0x01};
    const FlashProductInfo keeps = {0xEF, 0, 135000, 0, 0xFF};
    const FlashProductInfo resets = {0xEF, 0, 135000, 1, 0xFF};
    auto outcome = [](const char* status) { return Core::OperationReturn(status); };
    // Packs several outcomes into one return the way a flash of several processors reports them:
    // the outer status says it is a list, and the single returns hang below it as an attribute.
    auto list = [](std::initializer_list<const char*> statuses) {
        Core::OperationReturnList returns;
        for (const char* s : statuses)
            returns.push_back(Core::OperationReturn(s));
        Core::OperationReturn r(Status::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST);
        Core::AttributePublisher::Publish(
            r, Core::Attribute(Status::ATTR_NAME_OPERATION_RETURN_LIST, Core::AttributeValue(returns)), true);
        return r;
    };
    struct Case {
        const char* name;
        FlashProductInfo row;
        Core::OperationReturn outcome;
        bool resets;
    };
    // After a success the fourth value does not matter, so "keeps" still resets. After a flash
    // error it decides. In a list one plain failure is enough to forbid the reset, while an empty
    // list contains nothing that forbids it.
    const Case cases[] = {
        {"mode 7, success", mode7, outcome(Status::ATTR_VALUE_STATUS_SUCCESS), false},
        {"success", keeps, outcome(Status::ATTR_VALUE_STATUS_SUCCESS), true},
        {"flash error, row keeps", keeps, outcome(kFlashError), false},
        {"flash error", resets, outcome(kFlashError), true},
        {"failure", resets, outcome(Status::ATTR_VALUE_STATUS_FAILURE), false},
        {"list of flash errors", resets, list({kFlashError, kFlashError}), true},
        {"list with a failure", resets, list({kFlashError, Status::ATTR_VALUE_STATUS_FAILURE}), false},
        {"empty list", resets, list({}), true},
        {"list, row keeps", keeps, list({kFlashError}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.resets, Operations::canPerformReset(c.row, c.outcome));
    }
}

TEST_F(SepProductTable, TablesAreFilledOnce) {
    // Fills the tables by both routes, through a check and directly, several times over; the sizes
    // below must not depend on the number of calls.
    for (int i = 0; i < 3; ++i) {
        WriteFlashSEPFirmware::checkSEPFWVersion(SepOf(PRODUCT_ID_PN26, "1.0"));
        Operations::initializeProductInfoMap();
    }
    // The two sizes differ by one because the generic row has no firmware minimum. A new product
    // row changes these numbers.
    EXPECT_EQ(34u, Operations::flashProductInfoMap().size());
    EXPECT_EQ(33u, Operations::firmwareVersionMap().size());
    EXPECT_TRUE(Operations::firmwareVersionMap().find(PRODUCT_ID_GENERIC_SEP) == Operations::firmwareVersionMap().end());
}

} // namespace
