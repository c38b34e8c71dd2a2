// Display values, row keys and the attribute, status and temperature rows of
// detail pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/status/SALDisplayValue.h"
#include "tests/browsing/BrowsingTree.h"
#include "tests/common/DeviceFixtures.h"

namespace {

namespace SAL = VEKSAL_PRIVATE;
using DeviceFixtures::make;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef std::vector<std::pair<std::string, std::string> > Rows;

Rows rowsOf(const SAL::DetailSection& section) {
    Rows rows;
    for (const auto& row : section.second)
        rows.push_back({row.first, row.second});
    return rows;
}

SAL::DetailSection emptySection() {
    return SAL::DetailSection("S", SAL::DetailRows());
}

TEST(DisplayValue, MarketingSizesWithBytesWrappingPastSixtyFourBits) {
    const std::pair<const char*, const char*> cases[] = {
        {"322350", "STR_MB|330"},
        {"318254", "STR_MB|330"},
        {"1025500", "STR_GB|1.05"},
        {"8882666", "STR_GB|9.1"},
        {"0", "STR_GB|0.0"},
        {"292968750", "STR_GB|300.0"},
        {"4190040", "STR_GB|4.3"},
        {"4190041", "STR_GB|4.2"},
        {"2930266584", "STR_GB|3000.5"},
        {"no digits", "STR_GB|0.0"},
        // Bytes are KiB x 1024 modulo 2^64.
        {"18446744073709551615", "STR_GB|18446744073.7"},
        {"18014398509481984", "STR_GB|0.0"},
        {"18014398802450734", "STR_GB|300.0"},
        // 2^63 + 161175 KiB: its wrapped bytes, not the fixed size of 161175 x 2 blocks.
        {"9223372036854936983", "STR_GB|0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, SAL::_KiBToMarketingPhysicalSizeStr(c.first)) << c.first;
}

TEST(DisplayValue, PercentagesCutNotRoundedWithInfiniteOrNoNumbersShownAsZero) {
    const struct {
        const char* number;
        int decimals;
        const char* text;
    } cases[] = {
        {"12.345", 2, "12.34%"}, {"99.999", 2, "99.99%"}, {"-1.5", 0, "-2%"},   {"abc", 0, "0%"},
        {"abc", 2, "0.00%"},     {"50", 0, "50%"},        {"7.5", 8, "7.500000%"}, {"inf", 2, "0.00%"},
        {"nan", 0, "0%"},        {"1e400", 0, "0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, SAL::_ToPercent(c.number, c.decimals)) << c.number << " " << c.decimals;
}

TEST(DisplayValue, DispatchByAttributeName) {
    const struct {
        const char* name;
        const char* value;
        const char* shown;
    } cases[] = {
        {"ATTR_NAME_BOX_NAME", "<Box|1>", "<Box|1>"},
        {"ATTR_NAME_SECTORS", "<32", "<32"},
        {"ATTR_NAME_ARRAY_NUMBER", "0", "A"},
        {"ATTR_NAME_ARRAY_NUMBER", "25", "Z"},
        {"ATTR_NAME_ARRAY_NUMBER", "26", "a"},
        {"ATTR_NAME_ARRAY_NUMBER", "51", "z"},
        {"ATTR_NAME_DRIVE_NUMBER", "0", "1"},
        {"ATTR_NAME_SCSI_BUS", "2", "3"},
        {"ATTR_NAME_BUS", "-1", "0"},
        {"ATTR_NAME_TOTAL_KB", "322350", "STR_MB|330"},
        {"ATTR_NAME_STRIPE_SIZE_KB", "256", "STR_KIB|256"},
        {"ATTR_NAME_FREE_KB", "1536", "STR_MIB|1"},
        {"ATTR_NAME_CACHE_SIZE_TOTAL_KB", "1023", "STR_MIB|0"},
        {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "42.9", "42%"},
        {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "42.919", "42.91%"},
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "undefined)", ""},
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "3.5", "3.50%"},
        {"ATTR_NAME_SERIAL_NUMBER", "SN<1>|&amp;", "SN&lt;1&gt;&#x7C;&amp;amp;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, SAL::_getDisplayValue(c.name, c.value)) << c.name << " " << c.value;
}

// Code 65 + n, raised by six past "Z", for every code a char holds; a code
// below 0 or past 127 would be no char at all and stays decimal.
TEST(DisplayValue, ArrayLettersByCodeBeyondTheAlphabetAndDecimalWhereNoCharHoldsTheCode) {
    const struct {
        const char* value;
        std::string shown;
    } cases[] = {
        {"52", "{"},
        {"53", "|"},
        {"56", "\x7f"},
        {"57", "57"},
        {"-1", "@"},
        {"-65", std::string(1, '\0')},
        {"-66", "-66"},
        {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, SAL::_getDisplayValue("ATTR_NAME_ARRAY_NUMBER", c.value)) << c.value;
}

TEST(DisplayValue, TheLargestDriveNumberShownOneBasedDoesNotOverflow) {
    EXPECT_EQ("2147483648", SAL::_getDisplayValue("ATTR_NAME_DRIVE_NUMBER", "2147483647"));
}

TEST(DisplayValue, RowsOnlyForPresentAttributes) {
    const DevicePtr drive = make(DeviceFixtures::Types::LOGICAL_DRIVE,
                                 {{"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "undefined)"},
                                  {"ATTR_NAME_DRIVE_NUMBER", "4"},
                                  {"ATTR_NAME_LABEL", "a|b"},
                                  {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "12.5"}});
    SAL::DetailSection section = emptySection();
    SAL::_DisplayAttr("ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", drive, section);
    SAL::_DisplayAttr("ATTR_NAME_MISSING", drive, section);
    SAL::_DisplayAttr("MY_KEY", "ATTR_NAME_DRIVE_NUMBER", drive, section);
    SAL::_DisplayAttr("MY_KEY", "ATTR_NAME_MISSING", drive, section);
    SAL::_DisplayAttr("ATTR_NAME_LABEL", drive, section);
    SAL::_DisplayStatusWithPercent("ATTR_VALUE_STATUS_REBUILDING", "ATTR_NAME_REBUILD_PERCENT_COMPLETE", drive, section);
    SAL::_DisplayStatusWithPercent("ATTR_VALUE_STATUS_REBUILDING", "ATTR_NAME_MISSING", drive, section);

    Core::OperationReturn result;
    result.Receive(Core::Attribute("ATTR_NAME_FREE_KB", Core::AttributeValue("2048")));
    SAL::_DisplayAttr("ATTR_NAME_FREE_KB", result, section);
    SAL::_DisplayAttr("ATTR_NAME_MISSING", result, section);

    const Rows expected = {
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", ""},
        {"MY_KEY", "5"},
        {"ATTR_NAME_LABEL", "a&#x7C;b"},
        {"ATTR_NAME_STATUS", "GUI_VALUE_STATUS_WITH_PERCENT|ATTR_VALUE_STATUS_REBUILDING|12%"},
        {"ATTR_NAME_FREE_KB", "STR_MIB|2"},
    };
    EXPECT_EQ(expected, rowsOf(section));
}

TEST(DisplayValue, CacheDisableCodeCarriesHowLastingTheCauseIs) {
    const struct {
        const char* status;
        const char* value;
    } cases[] = {
        {"ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED", "STR_TEMPORARY_DISABLE_CONDITION|CODE&#x7C;1"},
        {"ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED", "STR_PERMANENT_DISABLE_CONDITION|CODE&#x7C;1"},
        {"ATTR_VALUE_CACHE_STATUS_OK", "|CODE&#x7C;1"},
        {nullptr, "|CODE&#x7C;1"},
    };
    for (const auto& c : cases) {
        DeviceFixtures::Attributes attributes = {{"ATTR_NAME_CACHE_STATE_DISABLE_CODE", "CODE|1"}};
        if (c.status)
            attributes.push_back({"ATTR_NAME_CACHE_STATUS", c.status});
        SAL::DetailSection section = emptySection();
        SAL::_DisplayAttr("ATTR_NAME_CACHE_STATE_DISABLE_CODE", make(DeviceFixtures::Types::CONTROLLER, attributes), section);
        const Rows expected = {{"ATTR_NAME_CACHE_STATE_DISABLE_CODE", c.value}};
        EXPECT_EQ(expected, rowsOf(section)) << (c.status ? c.status : "no status");
    }
}

TEST(DisplayValue, TemperatureRows) {
    const struct {
        const char* what;
        DeviceFixtures::Attributes attributes;
        Rows rows;
    } cases[] = {
        {"current only", {{"ATTR_NAME_CURRENT_TEMPERATURE", "35"}}, {{"ATTR_NAME_CURRENT_TEMPERATURE", "STR_DEGREE_CELSIUS|35"}}},
        {"maximum only", {{"ATTR_NAME_MAXIMUM_TEMPERATURE", "50"}}, {{"ATTR_NAME_MAXIMUM_TEMPERATURE", "STR_DEGREE_CELSIUS|50"}}},
        {"both",
         {{"ATTR_NAME_CURRENT_TEMPERATURE", "35"}, {"ATTR_NAME_MAXIMUM_TEMPERATURE", "50"}},
         {{"GUI_NAME_COMBINED_TEMPERATURE", "GUI_ATTR_COMBINED_TEMPERATURE|35|50"}}},
        {"empty maximum counts as absent",
         {{"ATTR_NAME_CURRENT_TEMPERATURE", "35"}, {"ATTR_NAME_MAXIMUM_TEMPERATURE", ""}},
         {{"ATTR_NAME_CURRENT_TEMPERATURE", "STR_DEGREE_CELSIUS|35"}}},
        {"neither", {}, {}},
    };
    for (const auto& c : cases) {
        SAL::DetailSection section = emptySection();
        SAL::_DisplayComboTemp(make(DeviceFixtures::Types::PHYSICAL_DRIVE, c.attributes), section);
        EXPECT_EQ(c.rows, rowsOf(section)) << c.what;
    }
}

class DisplayName : public BrowsingTree::Tree {};

TEST_F(DisplayName, BlanksForUnderscoresOnlyInMockUpMode) {
    EXPECT_EQ("ATTR_NAME_CACHE_STATUS", SAL::_getDisplayName("ATTR_NAME_CACHE_STATUS"));
    DeviceFixtures::set(root, "GUI_NAME_MOCKUP_DATA", "GUI_VALUE_TRUE");
    EXPECT_EQ("ATTR NAME CACHE STATUS", SAL::_getDisplayName("ATTR_NAME_CACHE_STATUS"));
    SAL::DetailSection section = emptySection();
    SAL::_DisplayTemp("ATTR_NAME_CURRENT_TEMPERATURE",
                      make(DeviceFixtures::Types::PHYSICAL_DRIVE, {{"ATTR_NAME_CURRENT_TEMPERATURE", "35"}}), section);
    DeviceFixtures::set(root, "GUI_NAME_MOCKUP_DATA", "GUI_VALUE_TRUEISH");
    EXPECT_EQ("ATTR_NAME_CACHE_STATUS", SAL::_getDisplayName("ATTR_NAME_CACHE_STATUS"));
    const Rows expected = {{"ATTR NAME CURRENT TEMPERATURE", "STR_DEGREE_CELSIUS|35"}};
    EXPECT_EQ(expected, rowsOf(section));
}

} // namespace
