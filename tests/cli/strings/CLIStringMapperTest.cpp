// The mapper's lookups: placeholder filling, list-valued attributes, the
// fill of a table, and the small shared texts.

#include <gtest/gtest.h>

#include <string>

#include "cli/strings/CLIStringMapper.h"
#include "cli/strings/DisplayStringKeys.h"
#include "cli/strings/DisplayStringRows.h"
#include "cli/strings/TextConstants.h"

namespace {

// Checks the text lookups of CLIStringMapper and the tables and constants behind them, without any
// device tree. Placeholder cases run through LoadParmStr, which first looks up the key and then
// fills the text it got. List cases wrap attribute values in an OperationReturn and read them back
// as one joined string. The fill test works on a local table, so changing an entry there does not
// touch what the mapper tests see.
struct ParmCase {
    const char* what;
    std::string key;
    std::string args[3];
    std::string expected;
};

TEST(CLIStringMapperLoadParmStr, FillsNumberedPlaceholders) {
    // A placeholder is a less-than sign, one digit and anything up to the next greater-than sign.
    // In "<12>" the digit 1 picks B and the 2 is skipped; in "<0a <1b>" the first closing sign is
    // the last character, so the inner opening is swallowed and only A remains. Without a digit or
    // a closing sign the text stays as it is. A key that is not in the table serves as the
    // pattern, which lets these cases pass patterns directly.
    const ParmCase cases[] = {
        {"slot pattern", STR_CONTROLLER_NAME_SLOT, {"RAID Controller", "3", ""}, "RAID Controller in Slot 3"},
        {"argument 0 unused", STR_DRIVE_FIRMARE_VERSION_WITH_RECOMMENDATION, {"1.0", "2.0", ""},
         "to minimum version: 2.0"},
        {"three arguments", STR_PCIE_DATA_RATE_EXPANDED, {"3", "8", "7880"},
         "Negotiated PCIe Data Rate: PCIe 3 x8 (7880 MB/s)"},
        {"blade bay", STR_CONTROLLER_NAME_BLADE_SLOT, {"RAID Controller", "2", "1"},
         "RAID Controller in Blade Bay 2 : Slot 1"},
        {"empty argument keeps the blank before it", STR_NON_DRAVIN_CONTROLLER_NAME, {"", "", ""},
         "Unmanaged Host Bus Adapter: "},
        {"empty argument removes its placeholder", "<0a>x", {"", "", ""}, "x"},
        {"not a placeholder", "<BR>", {"A", "B", ""}, "<BR>"},
        {"a less-than sign", "a < b", {"A", "B", ""}, "a < b"},
        {"no closing sign", "<5", {"A", "B", ""}, "<5"},
        {"a less-than sign at the end", "x<", {"A", "", ""}, "x<"},
        {"one digit only", "<12>", {"A", "B", ""}, "B"},
        {"runs to the first closing sign", "<0a <1b>", {"A", "B", ""}, "A"},
        {"an argument twice, out of order", "<1>-<0>-<1>", {"A", "B", ""}, "B-A-B"},
        {"a missing key is its own pattern", "You have selected <0numSelected> physical drive(s).",
         {"3", "", ""}, "You have selected 3 physical drive(s)."},
        {"blanks at both ends kept", ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED, {"A", "", ""},
         " One or more physical drives in array A on the cache module has been moved, are missing, or have "
         "failed. To correct this problem, restore the configuration to its original state or delete the array "
         "and save your configuration. "},
        // Filling resumes behind the inserted argument: an argument that
        // holds a placeholder is neither expanded again nor without end.
        {"self-referring argument", "<0x>", {"a<0x>", "", ""}, "a<0x>"},
        {"argument refers to the next one", "<0x>|<1y>", {"<1y>", "B", ""}, "<1y>|B"},
        {"argument is a bare opening", "<0x><1y>", {"<", "B", ""}, "<B"},
    };
    CLIStringMapper mapper;
    for (const ParmCase& c : cases)
        EXPECT_EQ(mapper.LoadParmStr(c.key, c.args[0], c.args[1], c.args[2]), c.expected) << c.what;
}

TEST(CLIStringMapperLoadParmStr, ReachesAllTenArguments) {
    // Every argument equals its own index and the pattern runs backwards, so a swapped or dropped
    // argument changes the digits.
    CLIStringMapper mapper;
    EXPECT_EQ(mapper.LoadParmStr("<9><8><7><6><5><4><3><2><1><0>", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"),
              "9876543210");
}

// A mapper whose own lookup the filling must use.
class UpperMapper : public CLIStringMapper {
public:
    // The key is ignored, so the result shows whose lookup was used.
    std::string LoadStr(const std::string&) override { return "<0> IN <1>"; }
};

TEST(CLIStringMapperLoadParmStr, FillsTheTextOfTheObjectsOwnLookup) {
    UpperMapper mapper;
    // The call goes through the base type, yet the override must supply the text. A lookup that
    // bypassed it would give "A in Slot B", the table's wording for this key.
    QTMCOMMON::StringMapper& base = mapper;
    EXPECT_EQ(base.LoadParmStr(STR_CONTROLLER_NAME_SLOT, "A", "B"), "A IN B");
}

// The whole list becomes the value of a single attribute, not one attribute per entry.
Core::OperationReturn withList(const Common::list<Core::AttributeValue>& values) {
    Core::OperationReturn result;
    result.Receive(Core::Attribute("ATTR_NAME_VALIDATE_FAILURE_REASON", Core::AttributeValue(values)));
    return result;
}

TEST(CLIStringMapperDisplayNameList, JoinsTheTextsOfAListValuedAttribute) {
    // The unknown list mixes three kinds of entry. NOT_A_KEY has no text and appears as itself,
    // the HBA type yields an empty text but keeps its separator, and the last one is looked up
    // normally. With "/" this gives two slashes in a row.
    Common::list<Core::AttributeValue> two, one, unknown, none;
    two.push_back(Core::AttributeValue(ATTR_VALUE_VALIDATE_FAILURE_REASON_NOT_CAPABLE));
    two.push_back(Core::AttributeValue(ATTR_VALUE_STATUS_TRANSFORMING));
    one.push_back(Core::AttributeValue(ATTR_VALUE_STATUS_TRANSFORMING));
    unknown.push_back(Core::AttributeValue("NOT_A_KEY"));
    unknown.push_back(Core::AttributeValue(ATTR_VALUE_TYPE_HBA));
    unknown.push_back(Core::AttributeValue(ATTR_VALUE_STATUS_TRANSFORMING));

    const std::string name = "ATTR_NAME_VALIDATE_FAILURE_REASON";
    EXPECT_EQ(CLIStringMapper::getDisplayNameList(withList(two), name, ", "),
              "Required driver is not loaded, Transforming");
    EXPECT_EQ(CLIStringMapper::getDisplayNameList(withList(one), name, ", "), "Transforming");
    EXPECT_EQ(CLIStringMapper::getDisplayNameList(withList(unknown), name, "/"), "NOT_A_KEY//Transforming");
    EXPECT_EQ(CLIStringMapper::getDisplayNameList(withList(none), name, ", "), "");
    // The attribute name must match in full; a leading part of it finds nothing.
    EXPECT_EQ(CLIStringMapper::getDisplayNameList(withList(two), "ATTR_NAME_VALIDATE_FAILURE", ", "), "");

    // A plain value is not treated as a list of one: the result is empty, although the same value
    // inside a list gives "Transforming".
    Core::OperationReturn plain;
    plain.Receive(Core::Attribute(name, Core::AttributeValue(ATTR_VALUE_STATUS_TRANSFORMING)));
    EXPECT_EQ(CLIStringMapper::getDisplayNameList(plain, name, ", "), "");
    EXPECT_EQ(CLIStringMapper::getDisplayNameList(Core::OperationReturn(), name, ", "), "");
}

TEST(CLIStringMapperFill, FillsATableThatALookupSetUpAndLeavesAFilledOneAlone) {
    QTMCOMMON::StringTable table;
    const QTMCOMMON::StringTable& readOnly = table;
    // The lookup uses a const reference, so it cannot add an entry. The table must still be empty
    // afterwards, or the fill below would not start from nothing.
    EXPECT_EQ(readOnly.find(STR_MB), readOnly.end());
    ASSERT_TRUE(table.empty());

    VEKSCL_PRIVATE::fillStringTable(table);
    // The size is compared before the table is indexed, since operator[] would add a missing key.
    // A key repeated among the rows would also leave the table smaller than the row count.
    EXPECT_EQ(table.size(), VEKSCL_PRIVATE::displayStringRowCount);
    EXPECT_EQ(table[STR_MB], " MB");

    // The changed text is a marker: a second fill that wrote the rows again would bring back "
    // MB".
    table[STR_MB] = "changed";
    VEKSCL_PRIVATE::fillStringTable(table);
    EXPECT_EQ(table.size(), VEKSCL_PRIVATE::displayStringRowCount);
    EXPECT_EQ(table[STR_MB], "changed");
}

TEST(CLIStringMapperKeys, EachKeyConstantHoldsItsOwnName) {
    // A key without a table entry is shown as itself, so its characters matter and not just its
    // identity. EXPECT_STREQ compares the characters, not the pointers.
    EXPECT_STREQ(STR_MB, "STR_MB");
    EXPECT_STREQ(ATTR_NAME_RAID, "ATTR_NAME_RAID");
    EXPECT_STREQ(GUI_ATTR_NAME_CACHE_BACKUP_TYPE, "GUI_ATTR_NAME_CACHE_BACKUP_TYPE");
}

TEST(CLIStringMapperTexts, SharedTextsHaveTheirCharacters) {
    EXPECT_TRUE(CLI_HELPERS::NULL_STR.empty());
    EXPECT_EQ(QTMCOMMON::sCSV_DQUOTES, "\"\"");
    // Building the expected string from a count and a character pins the length to one, unlike
    // sCSV_DQUOTES above, which holds two quotes.
    EXPECT_EQ(QTMCOMMON::sTEXT_CR, std::string(1, '\r'));
    EXPECT_EQ(QTMCOMMON::sTEXT_TAB, std::string(1, '\t'));
    EXPECT_EQ(QTMCOMMON::sTEXT_NEWLINE, std::string(1, '\n'));
    EXPECT_EQ(QTMCOMMON::sTEXT_SPACE, std::string(1, ' '));
    EXPECT_EQ(QTMCOMMON::sTEXT_DQUOTES, std::string(1, '"'));
    EXPECT_EQ(VEKSAL::ButtonActionComfirmExecute, "ConfirmExecute");
    EXPECT_EQ(QTMCOMMON::sHTML_BREAK2, "<BR/>");
}

} // namespace
