// Display texts of device attributes in a report.

#include <gtest/gtest.h>

#include <string>

#include "common/MarketingSize.h"
#include "reports/presenter/AttributeDisplayValue.h"
#include "reports/presenter/CKDXPresenter.h"
#include "tests/core/TreeFixture.h"

namespace {

using VEKSDL_PRIVATE::GetDisplayValue;

TEST(AttributeDisplayValue, ConvertsByAttributeName) {
    // Drive number and bus are shown one higher than stored, and text that is no number counts as
    // zero, so the port "x" gives "1". Percentages are rounded: 45.6 becomes 46%, and the extended
    // one keeps two decimals, 12.345 becoming 12.35%.
    const struct {
        const char* name;
        const char* value;
        // The type matters for the total blocks: a tape drive shows the plain number, a physical
        // drive its marketing size.
        const char* type;
        // Stripe sizes are counted in blocks, so 512 blocks of 512 bytes and 64 blocks of 4096
        // both give 256 KiB. The disk extent size is taken as bytes: 1048576 stays 1 MiB although
        // the block size is 4096. Free blocks are divided by 1024 three times but labelled GB, so
        // 3145728 blocks of 512 give 1.5 GB.
        unsigned long long blockSize;
        // A std::string and not a literal, since the physical drive's text is computed when the
        // table is built.
        std::string shown;
    } cases[] = {
        {"ATTR_NAME_SECTORS", "32", "", 512, "32"},
        {"ATTR_NAME_DRIVE_NUMBER", "0", "", 512, "1"},
        {"ATTR_NAME_BUS", "3", "", 512, "4"},
        {"ATTR_NAME_HBA_PORT", "x", "", 512, "1"},
        {"ATTR_NAME_USEABLE_BLOCKS", "2097152", "", 512, "1 GiB"},
        {"ATTR_NAME_STRIPE_SIZE", "512", "", 512, "256 KiB"},
        {"ATTR_NAME_STRIPE_SIZE", "64", "", 4096, "256 KiB"},
        {"ATTR_NAME_DISK_EXTENT_SIZE", "1048576", "", 4096, "1 MiB"},
        {"ATTR_NAME_FREE_BLOCKS", "2097152", "", 512, "1.0 GB"},
        {"ATTR_NAME_FREE_BLOCKS", "3145728", "", 512, "1.5 GB"},
        {"ATTR_NAME_TOTAL_BLOCKS", "1000", "ATTR_VALUE_TYPE_TAPE_DRIVE", 512, "1000"},
        {"ATTR_NAME_TOTAL_BLOCKS", "1953525168", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", 512,
         VEKCOMMON::ByteToMarketingSize(1953525168ULL * 512)},
        {"ATTR_NAME_MNP_DELAY", "0", "", 512, "Disabled"},
        {"ATTR_NAME_MNP_DELAY", "60", "", 512, "60 min"},
        {"ATTR_NAME_CACHE_SIZE_TOTAL", "8192", "", 512, "4 MiB"},
        {"ATTR_NAME_CONTROLLER_MEMORY_SIZE", "", "", 512, "0"},
        {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "45.6", "", 512, "46%"},
        {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "", "", 512, "0%"},
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "12.345", "", 512, "12.35%"},
        {"ATTR_NAME_SERIAL_NUMBER", "ABC", "", 512, "ABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, GetDisplayValue(c.name, c.value, c.type, c.blockSize)) << c.name << " " << c.value;
}

TEST(AttributeDisplayValue, MetaValuesUseTheDeviceBlockSize) {
    // The drive starts without a block size, and 2048 blocks are then counted at 512 bytes each,
    // which gives 1 MiB.
    Common::shared_ptr<Core::Device> drive(new TreeFixture::Node("d", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"));
    // Builds a meta value: an attribute value that holds a pair of a name and a further value.
    const auto meta = [](const char* name, const char* value) {
        return Core::AttributeValue(
            Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(std::string(value))));
    };
    EXPECT_EQ("1 MiB", VEKSDL_PRIVATE::CKDXPresenter::zeltMetaValue(meta("ATTR_NAME_USEABLE_BLOCKS", "2048"), drive));
    // With this block size the same 2048 blocks come to 8 MiB, so the size is read from the device
    // on each call.
    drive->Receive(Core::Attribute("ATTR_NAME_BLOCK_SIZE", Core::AttributeValue(std::string("4096"))));
    EXPECT_EQ("8 MiB", VEKSDL_PRIVATE::CKDXPresenter::zeltMetaValue(meta("ATTR_NAME_USEABLE_BLOCKS", "2048"), drive));
    EXPECT_EQ("3", VEKSDL_PRIVATE::CKDXPresenter::zeltMetaValue(meta("ATTR_NAME_DRIVE_NUMBER", "2"), drive));
}

} // namespace
