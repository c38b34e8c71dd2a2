#include <gtest/gtest.h>

#include <string>

#include "reports/generator/TextLayout.h"
#include "reports/generator/TextReport.h"
#include "tests/reports/generator/ReportFormsFixture.h"

namespace {

using namespace ReportForms;
using VEKSDL_PRIVATE::PropertyFactory;
using VEKSDL_PRIVATE::PropertyPtr;

std::string spaces(std::size_t n) { return std::string(n, ' '); }

std::string valueLine(const std::string& text, unsigned int column, unsigned int width) {
    return written([&](Common::OutputStream& out) {
        VEKSDL_PRIVATE::outputTextValueLine(out, text, "|", column, width);
    });
}

TEST(TextValueLine, WrapsAtSpacesWithinTheRoom) {
    struct Case {
        const char* name;
        std::string text;
        unsigned int column;
        unsigned int width;
        std::string out;
    } cases[] = {
        {"exact fit", "abcd efgh", 1, 10, "abcd efgh"},
        {"empty", "", 5, 10, ""},
        {"empty past width", "", 12, 10, ""},
        {"column past width", "abc def", 12, 10, "abc def"},
        {"two wraps", "aaa bbb ccc", 2, 6, "aaa|  bbb|  ccc"},
        {"double space inside", "ab  cd", 0, 5, "ab |cd"},
        {"space ends the window", "abcd  ef", 0, 5, "abcd| ef"},
        {"break only at index 2 or later", "a bcdefg", 0, 4, "a bc|defg"},
        {"no break point", "abcdefghij", 2, 4, "ab|  cd|  ef|  gh|  ij"},
        {"room 0", "abc def", 10, 10, "abc def"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueLine(c.text, c.column, c.width), c.out) << c.name;
}

TEST(TextValueLine, NoLinePassesTheWidthAndEveryPassAdvances) {
    const std::string text = std::string(400, 'x') + " " + std::string(30, 'y') + "  z";
    const std::string out = valueLine(text, 40, 160);
    std::size_t start = 0;
    std::size_t first = 40;
    while (start <= out.size()) {
        std::size_t end = out.find('|', start);
        if (end == std::string::npos)
            end = out.size();
        EXPECT_LE(first + end - start, 160u);
        first = 0;
        start = end + 1;
    }
}

TEST(TextDevicePath, TitlesFromIdsVariationsAndAncestorNames) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    PropertyPtr controller = add(root, "Device", {{"marketingName", "Ctrl"}});
    PropertyPtr unnamed = add(controller, "Device");
    PropertyPtr section = add(unnamed, "MetaStructure", {{"id", "S"}, {"variation", "v"}});
    PropertyPtr blank = add(section, "MetaStructure");
    const struct {
        PropertyPtr node;
        std::string start;
        std::string path;
    } cases[] = {
        {section, "", "Ctrl : S (v)"},
        {blank, "", "Ctrl : S (v)"},
        {section, "T", "Ctrl : T"},
        {controller, "T", "Ctrl : T"},
        {make("MetaStructure", {{"id", "alone"}}), "", "alone"},
    };
    for (const auto& c : cases) {
        std::string path = c.start;
        VEKSDL_PRIVATE::devicePath(c.node, path, " : ");
        EXPECT_EQ(path, c.path);
    }
}

std::string textReport(const PropertyPtr& node, unsigned int level = 0) {
    return written([&](Common::OutputStream& out) { VEKSDL_PRIVATE::getTextReport(out, node, level); });
}
std::string wearReport(const PropertyPtr& node, unsigned int level = 0) {
    return written([&](Common::OutputStream& out) { VEKSDL_PRIVATE::getSSDTextReport(out, node, level); });
}

TEST(TextReport, LabelsPutValuesAtColumnForty) {
    struct Case {
        std::string id;
        std::string value;
        std::string meaning;
        std::string line;
    } cases[] = {
        {std::string(36, 'i'), "v", "", spaces(3) + std::string(36, 'i') + " v"},
        {std::string(37, 'i'), "v", "", spaces(3) + std::string(37, 'i') + " v"},
        {"Id", "", "meaning", spaces(3) + "Id" + spaces(35) + "empty"},
        {"Id", "3", "Three", spaces(3) + "Id" + spaces(35) + "Three (3)"},
        {"RIS Hex Dump", "00 11", "", spaces(3) + "RIS Hex Dump" + spaces(25) + "00 11"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textReport(make("MetaProperty", {{"id", c.id}, {"value", c.value}, {"metaValue", c.meaning}}), 1),
                  c.line + "\r\n")
            << c.id;
    const std::string wrapped = textReport(make("MetaProperty", {{"id", "Long"}, {"value", std::string(130, 'a') + " b"}}));
    EXPECT_EQ(wrapped, "Long" + spaces(36) + std::string(120, 'a') + "\r\n" + spaces(40) + "aaaaaaaaaa b\r\n");
}

TEST(TextReport, StructureTablesTakeColumnsInOrderOfFirstAppearance) {
    PropertyPtr structure = make("MetaPropertyStructure", {{"id", "0123456789"}});
    PropertyPtr row = add(structure, "Row");
    add(row, "Cell", {{"id", "Name"}, {"value", "1234567"}});
    add(row, "Cell", {{"id", "Second"}, {"value", "abc"}});
    PropertyPtr second = add(structure, "Row");
    add(second, "Cell", {{"id", "Name"}, {"value", "12"}});
    add(second, "Cell", {{"id", "Second"}, {"value", "abc"}});
    add(second, "Cell", {{"id", "Late"}});
    EXPECT_EQ(textReport(structure, 1),
              lines({(spaces(3) + "0123456789" + spaces(27) + "Name    Second Late  ").c_str(),
                     (spaces(40) + "------- ------ ----- ").c_str(),
                     (spaces(40) + "1234567 abc    " + spaces(6)).c_str(),
                     (spaces(40) + "12      abc    empty ").c_str(), ""}));

    PropertyPtr valued = make("MetaPropertyStructure", {{"id", "S"}, {"value", "7"}});
    EXPECT_EQ(textReport(valued), "S" + spaces(39) + "7\r\n" + spaces(40) + "\r\n");
    EXPECT_EQ(textReport(make("MetaPropertyStructure", {{"id", "S"}})), "S" + spaces(39) + "\r\n");
    PropertyPtr cellless = make("MetaPropertyStructure", {{"id", "S"}});
    add(cellless, "Row");
    EXPECT_EQ(textReport(cellless), lines({("S" + spaces(39)).c_str(), spaces(40).c_str(), spaces(40).c_str(), ""}));
}

TEST(TextReport, ErrorTablesSectionsAndUnknownNodes) {
    PropertyPtr root = PropertyFactory::pRoot("KDXReport");
    PropertyPtr controller = add(root, "Device", {{"marketingName", "Ctrl"}});
    PropertyPtr errors = add(controller, "Errors");
    EXPECT_EQ(textReport(errors), "");
    add(errors, "Message", {{"marketingName", "D"}, {"severity", "Info"}, {"message", "m"}});
    EXPECT_EQ(textReport(controller),
              lines({"", "Ctrl : Device Error Report", "", "Device Severity Error ", "------ -------- ----- ",
                     "D      Info     m", ""}));
    PropertyPtr outer = add(controller, "MetaStructure", {{"id", "Outer"}});
    PropertyPtr inner = add(outer, "MetaStructure", {{"id", "Inner"}});
    add(inner, "MetaProperty", {{"id", "P"}, {"value", "1"}});
    add(inner, "metaProperty", {{"id", "ignored"}});
    EXPECT_EQ(textReport(outer), lines({"", "Ctrl : Outer", "", "", "Ctrl : Inner", "",
                                        (spaces(6) + "P" + spaces(33) + "1").c_str()}));
}

TEST(TextReport, SectionsOfSeveralParentsWriteAsOneByOne) {
    const std::vector<PropertyPtr> sections = sectionsOfTwoDevices();
    std::string oneByOne;
    for (const PropertyPtr& section : sections)
        oneByOne += written([&](Common::OutputStream& out) { VEKSDL_PRIVATE::getTextReport(out, section, 0); });
    const std::string together =
        written([&](Common::OutputStream& out) { VEKSDL_PRIVATE::getSectionsTextReport(out, sections, 0); });
    EXPECT_EQ(together, oneByOne);
    for (const char* title : {"Ctrl <A> : Drive 1 : Info (v/2)", "Ctrl <A> : Drive 2 : Stats",
                              "Ctrl <A> : D1\r\n", "Ctrl <A> : Drive 1 :  (only)", "\r\nLoose\r\n",
                              "Ctrl <A> : Drive 2 : Log"})
        EXPECT_NE(together.find(title), std::string::npos) << title;
}

TEST(SSDTextReport, WritesTheWorkedExample) {
    PropertyPtr root = PropertyFactory::pRoot("SSDWearGaugeReport");
    PropertyPtr controller = add(root, "Device", {{"marketingName", "M1"}});
    PropertyPtr drive = add(controller, "Device", {{"marketingName", "M2"}});
    PropertyPtr gauge = add(drive, "MetaStructure", {{"id", "SSD Wear Gauge"}});
    add(drive, "MetaStructure", {{"id", "ssd wear gauge"}});
    add(add(drive, "Errors"), "Message", {{"message", "hidden"}});
    add(gauge, "MetaProperty", {{"id", "P"}, {"value", "7"}});
    PropertyPtr table = add(gauge, "MetaPropertyStructure", {{"id", "S"}});
    PropertyPtr first = add(table, "MetaStructure", {{"id", "SSD Wear Gauge"}});
    add(first, "Cell", {{"id", "X"}, {"value", "1"}});
    add(first, "Cell", {{"id", "YYY"}, {"value", "22"}});
    add(add(table, "Row"), "Cell", {{"id", "X"}, {"value", "333"}});
    EXPECT_EQ(wearReport(controller),
              lines({"", "M1 : M2 : SSD Wear Gauge", "", ("   P" + spaces(36) + "7").c_str(),
                     ("   S" + spaces(36) + "X   YYY ").c_str(), (spaces(40) + "--- --- ").c_str(),
                     (spaces(40) + "1   22  ").c_str(), (spaces(40) + "333" + spaces(5)).c_str(), ""}));
    EXPECT_EQ(wearReport(make("MetaProperty", {{"id", "Diagnostic Module Version"}, {"value", "1.0"}})),
              "Diagnostic Module Version" + spaces(15) + "1.0\r\n");
}

} // namespace
