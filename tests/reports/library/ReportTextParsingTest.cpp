// The text form of a report scanned into headings, sections and pairs,
// parsed into its controllers' event logs and written as JSON and text.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/OutputStream.h"
#include "reports/library/ReportParser.h"
#include "reports/library/TextScanner.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/reports/FormTools.h"

namespace {

using namespace VEKSDL_PRIVATE;

// A pair line: the name in a 40-character column, then the value.
std::string pair(const std::string& name, const std::string& value) {
    std::string line = name;
    // The resize also cuts: a name longer than 40 characters would lose its end, so that the value
    // still begins at column 40.
    line.resize(40, ' ');
    return line + value;
}

std::string joined(const std::vector<std::string>& lines, const char* end) {
    std::string text;
    for (const std::string& l : lines)
        text += l + end;
    return text;
}

Common::shared_ptr<TextReportScanner> scanner(const std::string& text) {
    Common::shared_ptr<std::vector<unsigned char> > bytes(new std::vector<unsigned char>(text.begin(), text.end()));
    return Common::shared_ptr<TextReportScanner>(
        new TextReportScanner(bytes, static_cast<std::uint32_t>(bytes->size())));
}

// A device-table line: a cell at column 49.
std::string row(const std::string& position, const std::string& cell, const std::string& status) {
    // Columns count from 0: the position starts at 40, the cell at 49 and the status at 92. Each
    // resize pads or cuts, so a position over 9 characters or a cell over 43 loses its end.
    std::string line(40, ' ');
    line += position;
    line.resize(49, ' ');
    line += cell;
    line.resize(92, ' ');
    return line + status;
}

TEST(TextReportScanner, LinesAreTheSameWithEitherLineEnd) {
    for (const char* end : {"\r\n", "\n"}) {
        // An empty line and a carriage return alone are never returned; a
        // carriage return at the very end stays.
        Common::shared_ptr<TextReportScanner> s = scanner(joined({"first", "", "  "}, end) + "\r\nlast" + end + "tail\r");
        // The line of two spaces is returned, since only lines with no characters are dropped.
        std::vector<std::string> got;
        for (std::string line; s->GetNextLine(line);)
            got.push_back(line);
        EXPECT_EQ((std::vector<std::string>{"first", "  ", "last", "tail\r"}), got) << (end[0] == '\r' ? "CR LF" : "LF");
    }
}

TEST(TextReportScanner, ControllerHeadingsAndSections) {
    const std::string text = joined({"Tarn 9 Adapter   : Identify Controller",
                                     "junk",
                                     "Tarn 9 Adapter : Dravin Configuration Metadata",
                                     "B: Identify Controller x : Identify Controller",
                                     "B : RIS Data Area",
                                     "C : Identify Controller"},
                                    "\r\n");
    Common::shared_ptr<TextReportScanner> s = scanner(text);
    std::string name;
    ASSERT_TRUE(s->GetNextController(name));
    EXPECT_EQ("Tarn 9 Adapter", name);
    // Passes over junk and stops at the Metadata heading, which counts as a section just as RIS
    // Data Area does.
    EXPECT_TRUE(s->GetNextRISSection());
    // The next heading is pushed back, not lost.
    EXPECT_FALSE(s->GetNextRISSection());
    ASSERT_TRUE(s->GetNextController(name));
    // The title counts only at the end of the line, so the first Identify Controller stays part of
    // the name.
    EXPECT_EQ("B: Identify Controller x", name);
    EXPECT_TRUE(s->GetNextRISSection());
    EXPECT_FALSE(s->GetNextRISSection());
    ASSERT_TRUE(s->GetNextController(name));
    EXPECT_EQ("C", name);
    // At the end of the text the call returns false and leaves name as it was.
    EXPECT_FALSE(s->GetNextController(name));
    EXPECT_EQ("C", name);
}

// One text for the scanner and what it must read from it. Reading the line after the pairs shows
// that looking ahead for a device table has not used up a line too many.
struct PairCase {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string> > pairs;   // the pairs read
    std::string next;                                           // the line read after them
};

TEST(TextReportScanner, PairsDeviceListsAndShortLines) {
    const std::string heading = row("Position", "Device", "Status        ");
    // Where the heading rows follow a Device Number, the names in column 49 replace the numbers;
    // otherwise the numbers stay as the value. In the device table case the row of 45 blanks gives
    // an empty entry, hence the two commas after 1I:1:2. The pair Next ends the table and is still
    // there to be read.
    const PairCase cases[] = {
        {"plain pair", {pair("  Serial Number  ", "  K7 001  "), "after"}, {{"Serial Number", "K7 001"}}, "after"},
        {"number and a short line", {pair("Device Number", "0x0000"), "short", "after"}, {{"Device Number", "0x0000"}},
         "short"},
        {"number without a table", {pair("Device Number", "0x0000"), pair("Other", "1"), "after"},
         {{"Device Number", "0x0000"}, {"Other", "1"}}, "after"},
        {"device table",
         {pair("Device Number", "0x0000 0x0001 0x0002"), heading, row("--------", "------", "------"),
          row("0", "Physical Drive 1I:1:1", "OK"), row("1", "Physical Drive 1I:1:2", "OK"),
          std::string(45, ' '), row("2", "Physical Drive 1I:1:3", "OK"), pair("Next", "v")},
         {{"Device Number", "Physical Drive 1I:1:1,Physical Drive 1I:1:2,,Physical Drive 1I:1:3"}}, pair("Next", "v")},
        {"table to the end of the text",
         {pair("Device Number", "0x0000"), heading, row("-", "-", "-"), row("0", "Drive A", "OK")},
         {{"Device Number", "Drive A"}}, ""},
    };
    for (const PairCase& c : cases) {
        Common::shared_ptr<TextReportScanner> s = scanner(joined(c.lines, "\r\n"));
        std::vector<std::pair<std::string, std::string> > got;
        std::string name, value;
        // The count is tested first: once the expected pairs are in, another call would use up the
        // line that next is to check.
        while (got.size() < c.pairs.size() && s->GetNextNameValuePair(name, value))
            got.push_back(std::make_pair(name, value));
        EXPECT_EQ(c.pairs, got) << c.what;
        std::string next;
        s->GetNextLine(next);
        EXPECT_EQ(c.next, next) << c.what;
    }
    // A line of 40 characters is no pair and is used up.
    Common::shared_ptr<TextReportScanner> s = scanner(std::string(40, 'x') + "\nafter\n");
    std::string name, value, next;
    EXPECT_FALSE(s->GetNextNameValuePair(name, value));
    s->GetNextLine(next);
    EXPECT_EQ("after", next);
}

TEST(TextReportScanner, HexDumpsFillTheirBufferAndStopAtItsEnd) {
    std::string name, value;
    Common::shared_ptr<TextReportScanner> s =
        scanner(joined({pair("RIS Hex Dump", "00 1a ff"), std::string(40, ' ') + "10 1A", pair("Next", "v")}, "\n"));
    ASSERT_TRUE(s->GetNextNameValuePair(name, value));
    ASSERT_EQ(TextReportScanner::kDumpBytes, value.size());
    // Upper-case digits are no hexadecimal digits here.
    EXPECT_EQ(std::string("\x00\x1a\xff\x10", 4), value.substr(0, 4));
    EXPECT_NE('\x1a', value[4]);
    // The 1A field still takes up a byte: four bytes read and this one make five, and the rest of
    // the buffer is zero.
    EXPECT_EQ(std::string(TextReportScanner::kDumpBytes - 5, '\0'), value.substr(5));
    ASSERT_TRUE(s->GetNextNameValuePair(name, value));
    EXPECT_EQ("Next", name);

    // 40 pairs a line: a dump longer than the buffer is cut there.
    std::string pairs;
    // Forty fields of two digits. With the first line and the 4100 below they come to 4101 times
    // 40, or 164040 bytes, which has to stay above kDumpBytes for anything to be cut.
    for (int i = 0; i < 40; ++i)
        pairs += i ? " 7e" : "7e";
    std::vector<std::string> lines = {pair("RIS Hex Dump", pairs)};
    for (int i = 0; i < 4100; ++i)
        lines.push_back(std::string(40, ' ') + pairs);
    lines.push_back(pair("Next", "v"));
    s = scanner(joined(lines, "\r\n"));
    ASSERT_TRUE(s->GetNextNameValuePair(name, value));
    EXPECT_EQ(std::string(TextReportScanner::kDumpBytes, '\x7e'), value);
    // The lines beyond the buffer are read past, so they do not turn up as the next pair.
    ASSERT_TRUE(s->GetNextNameValuePair(name, value));
    EXPECT_EQ("Next", name);
}

// The event-log area of a dump as text pairs: serial "K7 001", one lockup.
std::vector<std::string> dumpLines(std::uint16_t count) {
    // The serial stands at 0x1060, the event count ends at 0x2021 and events of 32 bytes start at
    // 0x2024. The highest byte set is 0x2047, so kEventLogAreaBytes must be larger than that.
    std::vector<unsigned char> area(kEventLogAreaBytes, 0);
    std::memcpy(&area[0x1060], "K7 001", 6);
    // Only the low byte of the count is written, so it has to be below 256.
    area[0x2021] = static_cast<unsigned char>(count);
    area[0x2024 + 1] = 12;
    area[0x2024 + 3] = 2;
    // The last of four bytes at offset 8, high byte first, so the parser shows Lockup Code:
    // 0000002A.
    area[0x2024 + 8 + 3] = 0x2a;
    // The second event is there whatever the count says; with a count of 1 the parser must leave
    // it out.
    area[0x2024 + 32 + 3] = 5;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < area.size(); at += 40) {
        std::string field;
        for (std::size_t i = at; i < at + 40 && i < area.size(); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", area[i]);
            field += (i == at ? "" : " ") + std::string(hex);
        }
        // The first line names the pair; the 40 blanks before each later one mark it as more of
        // the same dump.
        lines.push_back(lines.empty() ? pair("   RIS Hex Dump", field) : std::string(40, ' ') + field);
    }
    return lines;
}

std::string report(const std::vector<std::string>& header, const std::vector<std::vector<std::string> >& body) {
    std::vector<std::string> lines = header;
    for (const auto& part : body)
        lines.insert(lines.end(), part.begin(), part.end());
    return joined(lines, "\r\n");
}

const std::vector<std::string> kHeader = {pair("KDX Version", "5.30.6.0"), pair("Diagnostic Module Version", "1.0"),
                                          pair("Time Generated", "Thursday")};

// Takes the writer as a pointer to member, so that one helper serves both the JSON and the text
// form.
std::string written(ReportParser& parser, void (ReportParser::*writer)(Common::OutputStream&)) {
    Common::OutputStreamToBuffer out;
    (parser.*writer)(out);
    return *out.buffer();
}

class ReportParsing : public TempDirTest {
protected:
    // Whether python's json module reads the document, and what the script
    // then prints of it.
    std::string python(const std::string& json, const char* script) {
        const std::string file = write("events.json", json);
        // Errors go into the same output, so a document python cannot read shows its traceback in
        // the failed comparison.
        const std::string command = std::string("/usr/bin/python3 -c ") + FormTools::quoted(script) + " " +
                                    FormTools::quoted(file) + " 2>&1";
        std::string out;
        FormTools::capture(command, out);
        return out;
    }
};

// Prints the header values on one line, then one line for each controller. A controller without
// areas has no EventLogs member, so get supplies an empty list in its place.
const char* const kSummary =
    "import sys, json\n"
    "d = json.load(open(sys.argv[1]))['RISData']\n"
    "print([m['Value'] for m in d['MetaPropertyList']])\n"
    "for c in d['ControllerList']:\n"
    "    print(c['Name'], [(a['NumEvents'], a['Devices'], [(e['ID'], e['Class'], e['Detail']) for e in a['Events']])"
    " for a in c.get('EventLogs', [])])\n";

TEST_F(ReportParsing, HeadersInEitherOrderThenControllersAndAreasWithQuotesEscapedSoTheJsonParses) {
    // The short line after the number means no device table follows, so 0x0000 stays as the value.
    const std::vector<std::string> device = {pair("   Device Number", "0x0000"), "short"};
    // KDX Version stands fourth, after three other header pairs, and is not taken into the header,
    // so the first two values come out empty. In the second text below it stands first and is
    // taken.
    ReportParser parser(scanner(report(
        {pair("Diagnostic Module Version", "1.0"), pair("ORVMGR Version", "2.0"), pair("Time Generated", "now"),
         pair("KDX Version", "5.30")},
        {{"Tarn \"9\" \\ Adapter : Identify Controller", "Tarn \"9\" \\ Adapter : RIS Data Area"}, dumpLines(1),
         device, {"Empty : Identify Controller"}})));
    ASSERT_TRUE(parser.ParseReport());
    const std::string json = written(parser, &ReportParser::GetEventLogJSON);
    EXPECT_EQ("['', '', '1.0', '2.0', 'now']\n"
              "Tarn \"9\" \\ Adapter [('1', '0x0000', [('Event 1', 'FW Errors', 'Lockup Code: 0000002A.')])]\n"
              "Empty []\n",
              python(json, kSummary));
    EXPECT_NE(json.find("      {\n        \"Name\" : \"Empty\"\n      }\n    ]\n  }\n}\n"), std::string::npos);
    EXPECT_EQ("Application Name : \nVersion : \nDiagnostic Module Version : 1.0\nTime Generated : now\n\n"
              "Controller List:\n\n"
              "Tarn \"9\" \\ Adapter\nDevice(s)               : 0x0000\nController Serial Number: K7 001\n\n"
              "Empty\n\n\n",
              written(parser, &ReportParser::GetRISInfo));

    ReportParser first(scanner(report({pair("KDX Version", "5.30"), pair("Time Generated", "now"),
                                       pair("ORVMGR Version", "2.0")},
                                      {})));
    ASSERT_TRUE(first.ParseReport());
    EXPECT_EQ("['KDX', '5.30', '', '2.0', 'now']\n", python(written(first, &ReportParser::GetEventLogJSON), kSummary));
    EXPECT_EQ("Application Name : KDX\nVersion : 5.30\nDiagnostic Module Version : \nTime Generated : now\n\n"
              "Controller List:\n\n\n",
              written(first, &ReportParser::GetRISInfo));
}

TEST_F(ReportParsing, RefusedHeadersAndUnendedSections) {
    ReportParser wrong(scanner(report({pair("Serial Number", "x")}, {})));
    EXPECT_FALSE(wrong.ParseReport());
    EXPECT_EQ("Invalid pair name received from scanner: Serial Number", wrong.Error());
    ReportParser shortHeader(scanner(report({pair("Time Generated", "now")}, {})));
    EXPECT_FALSE(shortHeader.ParseReport());

    // A repeated heading keeps the later areas; a dump before its device
    // number; two dumps add both event lists, the later serial stays.
    std::vector<std::string> twice = dumpLines(2);
    const std::vector<std::string> again = dumpLines(1);
    twice.insert(twice.end(), again.begin(), again.end());
    // Both entries for A show the areas of the second heading; device 0x0001 from the first is
    // gone. The count of 3 is 2 events from one dump and 1 from the next. The Metadata heading
    // with nothing after it still makes an area, with 0 events and no device.
    ReportParser parser(scanner(report(
        kHeader, {{"A : Identify Controller", "A : RIS Data Area", pair("Device Number", "0x0001")}, again,
                  {"A : Identify Controller", "A : RIS Data Area"}, twice,
                  {pair("RIS Signature", "QRDV_RIS"), pair("Device Number", "0x0002"),
                   "A : Dravin Configuration Metadata"}})));
    ASSERT_TRUE(parser.ParseReport());
    EXPECT_EQ("['KDX', '5.30.6.0', '1.0', '', 'Thursday']\n"
              "A [('3', '0x0002', [('Event 1', 'FW Errors', 'Lockup Code: 0000002A.'), ('Event 2', 'Event Notifier', ''), "
              "('Event 1', 'FW Errors', 'Lockup Code: 0000002A.')]), ('0', '', [])]\n"
              "A [('3', '0x0002', [('Event 1', 'FW Errors', 'Lockup Code: 0000002A.'), ('Event 2', 'Event Notifier', ''), "
              "('Event 1', 'FW Errors', 'Lockup Code: 0000002A.')]), ('0', '', [])]\n",
              python(written(parser, &ReportParser::GetEventLogJSON), kSummary));
}

} // namespace
