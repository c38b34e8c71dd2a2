// What the report archives of vekcli-sim hold, read with the standard
// tools: the devices of the XML in drive-position order with each drive's
// statistics and each enclosure's versions, a mirror created in an earlier
// run with its drives, partners and status, the SSD report of a 4K SAS SSD,
// the one wear of a worn SSD on its page and in its advisory, the
// configuration metadata of a reserved sector across block 2^32,
// and every form of the full and the SSD report through its checker
// (xmllint, python's json, an HTML5 parser, the text widths), a scenario of
// hostile texts included.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ReportArchiveFixture.h"
#include "tests/reports/FormTools.h"

namespace {

using namespace VEKTEST;

const std::string kContent = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/report-content.json";
const std::string kHostile = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/report-forms-hostile.json";
const std::string kGenerated = "\n   Generating diagnostic report...done\n\n";

// The device outline of a report XML: one line per "Device" in document
// order, indented by its depth, with the device kind and name; a drive
// adds whether it carries its statistics since factory, an enclosure its
// subcomponent versions.
constexpr const char* kOutline = R"PY(
import sys, xml.etree.ElementTree as ET
def walk(node, depth):
    for child in node:
        if child.tag != 'Device':
            walk(child, depth)
            continue
        line = '  ' * depth + child.get('deviceType') + ' ' + child.get('marketingName')
        ids = [s.get('id') for s in child if s.tag == 'MetaStructure']
        if child.get('deviceType') == 'PhysicalDrive':
            line += ' | ' + str('Monitor and Performance Statistics (Since Factory)' in ids)
        for s in child:
            if s.tag == 'MetaStructure' and s.get('id') == 'Subcomponent Versions':
                line += ' | ' + '; '.join(p.get('id') + '=' + p.get('value') for p in s)
        print(line)
        walk(child, depth + 1)
walk(ET.parse(sys.argv[1]).getroot(), 0)
)PY";

// The drives, partners and unit status of one logical drive of a report
// XML, named by its device name.
constexpr const char* kLogicalDrive = R"PY(
import sys, xml.etree.ElementTree as ET
for device in ET.parse(sys.argv[1]).getroot().iter('Device'):
    if device.get('marketingName') != sys.argv[2]: continue
    for s in device:
        for p in s:
            if p.get('id') == 'Unit Status':
                print('Unit Status ' + p.get('value'))
            if p.get('id') in ('Big Drive Assignment Map', 'Paired Drive'):
                for entry in p:
                    cells = dict((q.get('id'), q.get('value')) for q in entry.iter('MetaProperty'))
                    print(p.get('id') + ': ' + cells.get('Device', '') + ' -> ' + cells.get('Association', '-'))
)PY";

// The devices a wear-gauge script lists below the controllers, indented by
// depth, with whether each carries a wear gauge.
constexpr const char* kWearDevices = R"PY(
import sys, json
script = open(sys.argv[1], 'rb').read().decode('utf-8')
report = json.loads(script[len('var SSDWearGaugeReportJSON = '):])['SSDWearGaugeReport']
def walk(devices, depth):
    for device in devices:
        print('  ' * depth + device['marketingName'] + ' | ' + str('SSDWearGauge' in device))
        walk(device.get('DeviceList', []), depth + 1)
for controller in report['DeviceList']:
    walk(controller.get('DeviceList', []), 0)
)PY";

// The drive locations of each configuration metadata group of a report
// XML, one group a line, in report order.
constexpr const char* kConfigurationGroups = R"PY(
import sys, xml.etree.ElementTree as ET
for s in ET.parse(sys.argv[1]).getroot().iter('MetaStructure'):
    if not s.get('id', '').endswith('Configuration Metadata'): continue
    for p in s:
        if p.get('id') == 'Device Number':
            print(' '.join(q.get('value').split()[-1] for q in p.iter('MetaProperty') if q.get('id') == 'Device'))
)PY";

// The device names of a report XML, one a line, and their number last.
constexpr const char* kDeviceNames = R"PY(
import sys, xml.etree.ElementTree as ET
devices = list(ET.parse(sys.argv[1]).getroot().iter('Device'))
for d in devices: print(d.get('marketingName'))
print(len(devices))
)PY";

// A text form without its section and error-table titles: unindented lines
// standing alone between empty lines, which are written whole.
std::string withoutTitles(const std::string& text) {
    const std::vector<std::string> lines = FormTools::textLines(text);
    std::string kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool alone = i > 0 && i + 1 < lines.size() && lines[i - 1].empty() && lines[i + 1].empty();
        if (!(alone && !lines[i].empty() && lines[i][0] != ' '))
            kept += lines[i] + "\r\n";
    }
    return kept;
}

class DiagnosticReportContent : public DiagnosticReport {
protected:
    // Runs one report action on the scenario and unpacks its archive into
    // a directory of its own below the test's directory.
    std::string report(const std::string& scenario, const std::vector<std::string>& words, const std::string& name) {
        const std::string archive = m_dir + "/" + name + ".zip";
        std::vector<std::string> args = {"ctrl", "slot=0"};
        args.insert(args.end(), words.begin(), words.end());
        args.push_back("file=" + archive);
        const Outcome r = runIn(args, scenario);
        EXPECT_EQ(r.out, kGenerated) << name;
        EXPECT_EQ(r.exitCode, 0) << name;
        const std::string into = m_dir + "/" + name;
        std::string out;
        EXPECT_TRUE(shell("unzip -q -d " + FormTools::quoted(into) + " " + FormTools::quoted(archive), out)) << out;
        return into;
    }
    std::string script(const std::string& name, const char* text) {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // What a python checker prints for its arguments; a failing checker fails the test.
    std::string python(const char* checker, const std::string& name, const std::vector<std::string>& args) {
        std::string command = "/usr/bin/python3 " + FormTools::quoted(script(name, checker));
        for (const std::string& a : args)
            command += " " + FormTools::quoted(a);
        std::string out;
        EXPECT_TRUE(shell(command + " 2>&1", out)) << out;
        return out;
    }
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void SetUp() override {
        DiagnosticReport::SetUp();
        if (!FormTools::available("unzip") || !FormTools::pythonHas("json"))
            GTEST_SKIP() << "unzip and python3 are needed to read the archives";
    }
};

TEST_F(DiagnosticReportContent, XmlListsEveryDeviceInDrivePositionOrder) {
    if (!FormTools::available("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    const std::string dir = report(kContent, {"diag"}, "full");
    EXPECT_EQ(FormTools::run("xmllint --noout " + FormTools::quoted(dir + "/KDXReport.xml")), 0);
    // The scenario lists the 1E enclosure before the 1I one and 2I:1:2
    // before 2I:1:1; below the controller the arrays come first, then the
    // others by port, box and bay.
    EXPECT_EQ(python(kOutline, "check_outline.py", {dir + "/KDXReport.xml"}),
              "ArrayController Dravin in Embedded Slot\n"
              "  Array SAS Array A\n"
              "    LogicalDrive Logical Drive 1\n"
              "  Array SAS Array B\n"
              "    LogicalDrive Logical Drive 2\n"
              "  StorageEnclosure Internal Drive Cage at Port 1I : Box 1 | SEP=(1) 2.00; Power Supply=(1) 1.10, (2) 1.12\n"
              "    PhysicalDrive Physical Drive (600 GB SAS HDD) 1I:1:1 | True\n"
              "    PhysicalDrive Physical Drive (600 GB SAS HDD) 1I:1:2 | True\n"
              "    PhysicalDrive Physical Drive (600 GB SAS HDD) 1I:1:3 | True\n"
              "    PhysicalDrive Physical Drive (600 GB SAS HDD) 1I:1:4 | True\n"
              "    SEP Enclosure SEP (VEK KLV31)\n"
              "  PhysicalDrive Physical Drive (600 GB SAS HDD) 2I:1:1 | True\n"
              "  PhysicalDrive Physical Drive (960 GB SAS 4Kn SSD) 2I:1:2 | True\n"
              "  StorageEnclosure VJ60-12G SASEncl at Port 1E : Box 2 | SEP=(1) 0.98; Fan Module 1=(1) 0.98\n"
              "    PhysicalDrive Physical Drive (600 GB SAS HDD) 1E:2:1 | True\n"
              "    SEP VEK VJ60 12Gb Disk Enclosure I/O Module\n");
}

TEST_F(DiagnosticReportContent, MirrorCreatedBeforeShowsItsDrivesPartnersAndStatus) {
    if (!FormTools::available("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    const Outcome created = runIn({"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:3,1I:1:4", "raid=1"}, kContent);
    ASSERT_EQ(created.exitCode, 0) << created.out;
    const std::string dir = report(kContent, {"diag"}, "mirror");
    const std::string xml = dir + "/KDXReport.xml";
    EXPECT_EQ(FormTools::run("xmllint --noout " + FormTools::quoted(xml)), 0);
    EXPECT_EQ(python(kLogicalDrive, "check_ld.py", {xml, "Logical Drive 3"}),
              "Big Drive Assignment Map: Physical Drive (600 GB SAS HDD) 1I:1:3 -> -\n"
              "Big Drive Assignment Map: Physical Drive (600 GB SAS HDD) 1I:1:4 -> -\n"
              "Unit Status 0x00\n"
              "Paired Drive: Physical Drive (600 GB SAS HDD) 1I:1:3 -> Physical Drive (600 GB SAS HDD) 1I:1:4\n"
              "Paired Drive: Physical Drive (600 GB SAS HDD) 1I:1:4 -> Physical Drive (600 GB SAS HDD) 1I:1:3\n");
}

// Two drives of one array, the second's reserved information sector
// starting 4 blocks below 2^32: read at its own blocks, not at wrapped
// 32-bit ones, its image is the first drive's, so one group holds both.
TEST_F(DiagnosticReportContent, ASectorAcross2To32IsReportedFromItsOwnBlocksNotWrappedOnes) {
    const std::string scenario = file("ris-across-2to32.json", R"({"controllers": [{"serial": "SER-RIS-0001",
   "drives": [
     {"port": "1I", "box": 1, "bay": 1, "blocks": 9000000000, "serial": "R1", "risStart": 100, "risBlocks": 16},
     {"port": "1I", "box": 1, "bay": 2, "blocks": 9000000000, "serial": "R2", "risStart": 4294967292, "risBlocks": 16}],
   "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"number": 1, "raid": "1", "blocks": 1000}]}]}]})");
    const std::string dir = report(scenario, {"diag"}, "ris");
    EXPECT_EQ(python(kConfigurationGroups, "check_groups.py", {dir + "/KDXReport.xml"}), "1I:1:1 1I:1:2\n");
}

TEST_F(DiagnosticReportContent, SsdReportListsEverySsdWithItsGauge) {
    const struct {
        std::string scenario;
        std::string drives;
        std::string fourK;   // the 4K SAS SSD's location
    } cases[] = {
        {kContent,
         "Internal Drive Cage at Port 1I : Box 1 | False\n"
         "Physical Drive (960 GB SAS 4Kn SSD) 2I:1:2 | True\n"
         "VJ60-12G SASEncl at Port 1E : Box 2 | False\n",
         "2I:1:2"},
        {kScenario,
         "Vektrix 8-Bay SFF Drive Backplane at Port 1I : Box 1 | False\n"
         "  Physical Drive (480 GB SATA SSD) 1I:1:3 | True\n"
         "  Physical Drive (960 GB SAS 4Kn SSD) 1I:1:4 | True\n",
         "1I:1:4"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string dir = report(c.scenario, {"diag", "ssdrpt=on"}, "ssd" + std::to_string(n++));
        EXPECT_EQ(python(kWearDevices, "check_wear.py", {dir + "/WearsightWearGaugeReport.js"}), c.drives) << c.scenario;
        const std::string text = read(dir + "/WearsightWearGaugeReport.txt");
        EXPECT_NE(text.find(c.fourK), std::string::npos) << c.scenario;
    }
}

// The worn SSD of the example scenario: the wear page and the full
// report's advisory tell the same wear.
TEST_F(DiagnosticReportContent, AWornSsdTellsTheSameWearOnThePageAndInTheAdvisory) {
    const std::string example = std::string(VEK_SOURCE_DIR) + "/sim/scenarios/example.json";
    auto archive = [&](const std::vector<std::string>& words, const std::string& name) {
        std::vector<std::string> args = {"ctrl", "all"};
        args.insert(args.end(), words.begin(), words.end());
        args.push_back("file=" + m_dir + "/" + name + ".zip");
        const Outcome r = runIn(args, example);
        EXPECT_EQ(r.out, kGenerated) << name;
        EXPECT_EQ(r.exitCode, 0) << name;
        std::string out;
        EXPECT_TRUE(shell("unzip -q -d " + FormTools::quoted(m_dir + "/" + name) + " " + FormTools::quoted(m_dir + "/" + name + ".zip"), out))
            << out;
        return m_dir + "/" + name;
    };
    const std::string page = read(archive({"diag", "ssdrpt=on"}, "wear") + "/WearsightWearGaugeReport.txt");
    const std::size_t gauge = page.find("1.6 TB NVMe SSD (SN: NV16T00001) : SSD Wear Gauge");
    ASSERT_NE(gauge, std::string::npos) << page;
    const std::string block = page.substr(gauge);
    for (const char* line : {"   Supported                            TRUE", "   Utilization                          97",
                             "   Power On Hours                       8000", "   Remaining Days Until Wearout         10",
                             "   Has 56 Day Warning                   TRUE", "   Has Utilization Warning              5PERCENT"})
        EXPECT_NE(block.find(std::string(line) + "\r\n"), std::string::npos) << line << "\n" << block;

    const std::string full = read(archive({"diag"}, "full") + "/KDXReport.txt");
    EXPECT_NE(full.find("1.6 TB NVMe SSD (SN: NV16T00001) Info     SSD has less than 5% of usage remaining before wearout. "
                        "It has less than an estimated 56 days before it reaches the maximum usage limit and should be replaced "
                        "as soon as possible."),
              std::string::npos);
}

// Every form of both reports of a scenario through its standard tool.
class ReportFormsOnTheHost : public DiagnosticReportContent,
                             public ::testing::WithParamInterface<std::string> {};

TEST_P(ReportFormsOnTheHost, EveryFormPassesItsTool) {
    if (!FormTools::available("xmllint") || !FormTools::pythonHas("html5lib"))
        GTEST_SKIP() << "xmllint and python3-html5lib are needed";
    const std::string full = report(GetParam(), {"diag"}, "full");
    const std::string xml = full + "/KDXReport.xml";
    EXPECT_EQ(FormTools::run("xmllint --noout " + FormTools::quoted(xml)), 0);

    // The viewer page adds its own fixed head, layout and script to the
    // writers' markup.
    std::string htmlCheck = FormTools::kHtmlCheck;
    const std::pair<std::string, std::string> viewer[] = {
        {"tags = {", "tags = {'style', 'title', 'div', "},
        {"attrs = {", "attrs = {'content', 'http-equiv', 'onload', 'onresize', 'scroll', 'type', "},
        {"startswith('AddFilterToIcon(')", "startswith(('AddFilterToIcon(', '\\nfunction onLoadHandler()'))"},
    };
    for (const auto& change : viewer) {
        const std::size_t at = htmlCheck.find(change.first);
        ASSERT_NE(at, std::string::npos) << change.first;
        htmlCheck.replace(at, change.first.size(), change.second);
    }
    // One device table per device of the XML and the report's own top
    // table, each device's name as text.
    std::istringstream listed(python(kDeviceNames, "check_names.py", {xml}));
    std::vector<std::string> args = {full + "/KDXReport.htm"};
    std::vector<std::string> names;
    for (std::string line; std::getline(listed, line);)
        names.push_back(line);
    ASSERT_FALSE(names.empty());
    args.push_back(std::to_string(std::stoi(names.back()) + 1));
    args.insert(args.end(), names.begin(), names.end() - 1);
    if (GetParam() == kHostile)
        args.push_back("<script>\"&'");
    EXPECT_EQ(python(htmlCheck.c_str(), "check_html.py", args), "");

    const std::string text = read(full + "/KDXReport.txt");
    EXPECT_NE(text.find("Device Summary:\r\n"), std::string::npos);
    EXPECT_EQ(FormTools::firstValueLineOver(withoutTitles(text), 160), "");

    const std::string wear = report(GetParam(), {"diag", "ssdrpt=on"}, "wear");
    EXPECT_EQ(python(FormTools::kJsonCheck, "check_json.py", {wear + "/WearsightWearGaugeReport.js"}), "");
    EXPECT_LE(FormTools::longestLine(read(wear + "/WearsightWearGaugeReport.txt")), 160u);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ReportFormsOnTheHost, ::testing::Values(kScenario, kHostile, kContent));

} // namespace
