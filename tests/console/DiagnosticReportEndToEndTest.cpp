// Runs the report actions on vekcli-sim: the refusals with their texts, the
// report file with its ".zip" ending, the archive checked with unzip and
// python's zlib against its checksum member, the kinds of report, the
// devices a report covers, and the files it refuses to write.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/console/ReportArchiveFixture.h"
#include "tests/foundation/SmallFileSystem.h"

namespace {

using namespace VEKTEST;

const std::string kSerialConsole = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/serial-console.json";
const std::string kAdapters = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/host-bus-adapter.json";
const std::string kRemovableOne = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/removable-media-one.json";

const std::string kGenerated = "\n   Generating diagnostic report...done\n\n";
const std::string kOptions = "Available options are:\n   off\n   on\n";
const std::string kCouldNotOpen = "\nError: Could not open file \n\n\n";

TEST_F(DiagnosticReport, RefusalsPrintTheirTextsAndRequestNoFile) {
    const std::string onlyOne = "\nError: Only one report type can be generated at a time. Please select only one \n"
                                "       report type to generate.\n\n";
    const std::string noName =
        "\nError: \n       You must provide a filename to obtain diagnostic information.\n       \n       \n\n";
    const std::string path = m_dir + "/refused";
    const std::vector<RunCase> cases = {
        {{"ctrl", "slot=0", "diag", "file=" + path, "type=1"}, "\nError: Invalid parameters.\n\n", 1},
        {{"ctrl", "slot=0", "diag", "file=" + path, "logs=on", "ssdrpt=off"}, onlyOne, 1},
        {{"ctrl", "slot=0", "diag", "file=" + path, "logs=on", "xml=on"}, onlyOne, 1},
        {{"ctrl", "slot=0", "genssdrep", "file=" + path, "logs=on", "zip=off"}, onlyOne, 1},
        {{"ctrl", "slot=0", "diag", "file=" + path, "ris=yes"}, "\nError: Invalid parameters. ris \n\n" + kOptions, 1},
        {{"ctrl", "slot=0", "diag", "file=" + path, "ssdrpt=1"},
         "\nError: Invalid parameters. ssdrpt \n\n" + kOptions, 1},
        {{"ctrl", "slot=0", "diag", "file=" + path, "ris=1", "xml=2"},
         "\nError: Invalid parameters. ris \n\n" + kOptions, 1},
        {{"ctrl", "slot=0", "diag", "file=" + path, "xml=x"}, "\nError: Invalid parameters. xml \n\n" + kOptions, 1},
        {{"ctrl", "slot=0", "diag", "file=" + path, "zip=x"}, "\nError: Invalid parameters. zip \n\n" + kOptions, 1},
        {{"ctrl", "slot=0", "diag", "file=" + path, "logs=x"}, "\nError: Invalid parameters. logs \n\n" + kOptions, 1},
        {{"ctrl", "slot=0", "diag"}, noName, 1},
        {{"ctrl", "slot=0", "diag", "file=" + m_dir + "/missing/report"}, kCouldNotOpen, 1},
    };
    expectRuns(cases, kScenario);
    EXPECT_FALSE(exists(path + ".zip"));
    EXPECT_FALSE(exists(m_dir + "/missing"));
}

// "ctrl all" on a host without controllers selects nothing and reports no
// error for a report action: the report is still written.
TEST_F(DiagnosticReport, ReportOfAHostWithoutControllersIsStillWritten) {
    Options options;
    options.scenario = file("no-controllers.json", R"({"controllers": []})");
    const Outcome r = run({"ctrl", "all", "diag", "file=" + m_dir + "/empty"}, options);
    EXPECT_EQ(r.out, kGenerated);
    EXPECT_EQ(r.exitCode, 0);
    struct stat st;
    EXPECT_EQ(::stat((m_dir + "/empty.zip").c_str(), &st), 0);
}

TEST_F(DiagnosticReport, ArchiveUnzipsAndMatchesItsChecksumMember) {
    const Outcome r = run({"ctrl", "slot=0", "diag", "file=" + m_dir + "/report"});
    EXPECT_EQ(r.out, kGenerated);
    EXPECT_EQ(r.exitCode, 0);
    const std::string archive = m_dir + "/report.zip";
    std::string tested;
    EXPECT_TRUE(shell("unzip -t '" + archive + "'", tested)) << tested;
    const std::vector<std::string> names = members(archive);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "report.checksum");
    for (const std::string& name : names)
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
    // One line per member before the checksum, in the archive's order, with
    // the size and Adler-32 sum python's zlib computes.
    const std::string script =
        "import sys, zipfile, zlib\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "names = [n for n in z.namelist() if n != 'report.checksum']\n"
        "mine = ''.join('%s:%08X:%08X;\\r\\n' % (n, len(z.read(n)), zlib.adler32(z.read(n))) for n in names)\n"
        "sys.stdout.write(mine == z.read('report.checksum').decode() and 'same' or mine)\n";
    std::ofstream(m_dir + "/check.py") << script;
    std::string verdict;
    EXPECT_TRUE(shell("python3 '" + m_dir + "/check.py' '" + archive + "'", verdict));
    EXPECT_EQ(verdict, "same");
}

TEST_F(DiagnosticReport, ReportKindFollowsTheActionAndTheKeywords) {
    const std::vector<std::string> full = {"KDXReport.htm", "KDXReport.txt", "KDXReport.xml"};
    const std::vector<std::string> wear = {"WearsightWearGaugeReport.txt", "WearsightWearGaugeReport.htm",
                                           "WearsightWearGaugeReport.js"};
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> firstMembers;
    } cases[] = {
        {{"diag"}, full},
        {{"genkdxrep"}, full},
        {{"diag", "ris=on", "zip=off"}, full},
        {{"genssdrep"}, wear},
        {{"diag", "ssdrpt=on", "xml=on"}, wear},
        {{"genkdxrep", "ssdrpt=on"}, wear},
        {{"genssdrep", "logs=on"}, {"serial_log_slot_3.txt"}},
        {{"diag", "logs=on"}, {"serial_log_slot_3.txt"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = m_dir + "/kind" + std::to_string(n++) + ".zip";
        std::vector<std::string> args = {"ctrl", "slot=3"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        args.push_back("file=" + file);
        const Outcome r = runIn(args, kSerialConsole);
        EXPECT_EQ(r.out, kGenerated) << c.words[0];
        const std::vector<std::string> names = members(file);
        ASSERT_GE(names.size(), c.firstMembers.size()) << c.words[0];
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + c.firstMembers.size()), c.firstMembers)
            << c.words[0];
    }
}

TEST_F(DiagnosticReport, LogsReportHoldsOneSerialLogPerSelectedController) {
    const struct {
        const char* controller;
        std::vector<std::string> logs;
    } cases[] = {
        {"all", {"serial_log_slot_6.txt", "serial_log_slot_5.txt", "serial_log_slot_3.txt"}},
        {"slot=5", {"serial_log_slot_5.txt"}},
    };
    for (const auto& c : cases) {
        const std::string file = m_dir + "/logs.zip";
        const Outcome r = runIn({"ctrl", c.controller, "diag", "logs=on", "file=" + file}, kSerialConsole);
        EXPECT_EQ(r.out, kGenerated) << c.controller;
        EXPECT_EQ(members(file), c.logs) << c.controller;
        ::unlink(file.c_str());
    }
}

TEST_F(DiagnosticReport, LogsReportOfANeverIdleConsoleStopsAtTheByteCapInsteadOfGrowingMemoryWithoutEnd) {
    const std::string file = m_dir + "/logs.zip";
    const Outcome r = runIn({"ctrl", "slot=6", "diag", "logs=on", "file=" + file}, kSerialConsole);
    EXPECT_EQ(r.out, kGenerated);
    EXPECT_EQ(r.exitCode, 0);
    std::string size;
    ASSERT_TRUE(shell("unzip -p '" + file + "' serial_log_slot_6.txt | wc -c", size));
    // Its 7-byte texts, up to the first past 4 MiB.
    EXPECT_EQ(std::stoul(size), (4194304u / 7 + 1) * 7);
}

TEST_F(DiagnosticReport, LinkAtTheReportPathIsRefused) {
    const std::string victim = m_dir + "/victim";
    std::ofstream(victim) << "kept";
    ASSERT_EQ(::symlink(victim.c_str(), (m_dir + "/r.zip").c_str()), 0);
    const Outcome r = run({"ctrl", "slot=0", "diag", "file=" + m_dir + "/r"});
    EXPECT_EQ(r.out, kCouldNotOpen);
    EXPECT_EQ(r.exitCode, 1);
    std::ifstream in(victim);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
}

// Opening either for writing would block or fail late; both stay as they were.
TEST_F(DiagnosticReport, PipeOrDirectoryAtTheReportPathIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((m_dir + "/pipe.zip").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((m_dir + "/dir.zip").c_str(), 0700), 0);
    Options options;
    options.prefix = kWithinSeconds;
    for (const char* name : {"pipe", "dir"}) {
        const Outcome r = run({"ctrl", "slot=0", "diag", "file=" + m_dir + "/" + name}, options);
        EXPECT_EQ(r.out, kCouldNotOpen) << name;
        EXPECT_EQ(r.exitCode, 1) << name;
    }
    struct stat status;
    ASSERT_EQ(::lstat((m_dir + "/pipe.zip").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(DiagnosticReport, FullFileSystemFailsTheReportAndLeavesNoFile) {
    const SmallFileSystem small(m_dir + "/small");
    if (!small.ok())
        GTEST_SKIP() << "no tmpfs mount here";
    ASSERT_TRUE(small.fill());
    const Outcome r = run({"ctrl", "all", "diag", "file=" + small.path() + "/r.zip"});
    EXPECT_EQ(r.out, "\n   Generating diagnostic report...\nError: The diagnostic report could not be generated.\n\n");
    EXPECT_EQ(r.exitCode, 1);
    std::string names;
    EXPECT_TRUE(shell("ls -A '" + small.path() + "'", names));
    EXPECT_EQ(names, "filler\n");
}

// What a killed report run left beside the path is removed by the next run
// on that path: only a temporary file of that exact form, and only when the
// process named in it no longer runs.
TEST_F(DiagnosticReport, TemporariesOfKilledReportRunsAreRemoved) {
    const std::string gone = goneProcess();
    ASSERT_FALSE(gone.empty());
    const std::string self = std::to_string(::getpid());
    const struct {
        std::string name;
        bool kept;
    } leftovers[] = {
        {"r.zip.tmp." + gone + ".0123abcd4567ef89", false},
        {"r.zip.tmp." + self + ".0123abcd4567ef89", true},    // a live writer's
        {"r.zip.tmp." + gone + ".0123abcd4567ef8", true},     // not of the form
        {"r.zip.tmp." + gone + ".0123abcd4567ef89x", true},
        {"r.zip.tmp." + gone + ".0123abcd4567ef8g", true},
        {"r.zip.tmp." + gone, true},
        {"r.zip.tmp.x" + gone + ".0123abcd4567ef89", true},
        {"other.zip.tmp." + gone + ".0123abcd4567ef89", true},
    };
    for (const auto& l : leftovers)
        file(l.name, "");
    const Outcome r = run({"ctrl", "slot=0", "diag", "file=" + m_dir + "/r"});
    EXPECT_EQ(r.out, kGenerated);
    EXPECT_TRUE(exists(m_dir + "/r.zip"));
    for (const auto& l : leftovers)
        EXPECT_EQ(exists(m_dir + "/" + l.name), l.kept) << l.name;
}

// An empty archive is not committed: no file where there was none, and an
// earlier report at the path as it was.
TEST_F(DiagnosticReport, EmptyArchiveFailsAndLeavesNoFile) {
    const std::string path = m_dir + "/empty.zip";
    for (const bool earlier : {false, true}) {
        if (earlier)
            file("empty.zip", "earlier report");
        // The adapters are no controllers the logs report can capture.
        const Outcome r = runIn({"ctrl", "nondv", "diag", "logs=on", "file=" + m_dir + "/empty"}, kAdapters);
        EXPECT_EQ(r.out, "\n   Generating diagnostic report...\nError: The diagnostic report could not be generated.\n\n"
                         "done\n\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(exists(path), earlier);
        if (earlier) {
            std::ifstream in(path);
            std::ostringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str(), "earlier report");
        }
    }
}

const std::string kSavingToTheOne = " to Tamsin PocketDrive TP42-0:0\n";

// Offline in the test's directory, with the one removable device, whose
// medium holds the folder "reports".
Options offlineOnTheOneDevice(const std::string& directory) {
    std::ifstream one(kRemovableOne);
    std::ostringstream text;
    text << one.rdbuf();
    std::string scenario = text.str();
    const std::string node = "\"node\": \"sdh\"";
    EXPECT_NE(scenario.find(node), std::string::npos);
    scenario.replace(scenario.find(node), node.size(),
                     node + ", \"files\": [{\"path\": \"reports\", \"folder\": true}]");
    Options options;
    options.scenario = directory + "/folders.json";
    std::ofstream(options.scenario) << scenario;
    options.offline = true;
    options.directory = directory;
    return options;
}

// The name is opened below the medium's root as given: a folder of the
// name must be on the medium, and an absolute name names folders below the
// root as well.
TEST_F(DiagnosticReport, OfflineReportGoesToTheOneRemovableDevice) {
    const Options options = offlineOnTheOneDevice(m_dir);
    const std::string saving = kSavingToTheOne;
    const std::string generated = "\n   Generating diagnostic report...done\n";
    const struct {
        std::string name;
        std::string out;
        int exitCode;
    } cases[] = {
        {"offline", "Saving file: offline.zip" + saving + generated, 0},
        {"reports/offline", "Saving file: reports/offline.zip" + saving + generated, 0},
        {"missing/offline", "Saving file: missing/offline.zip" + saving + kCouldNotOpen, 1},
        {m_dir + "/offline", "Saving file: " + m_dir + "/offline.zip" + saving + kCouldNotOpen, 1},
    };
    for (const auto& c : cases) {
        const Outcome r = run({"ctrl", "slot=0", "diag", "file=" + c.name}, options);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    }
    // Written on the medium, not where the run is nor at the path given.
    EXPECT_FALSE(exists(m_dir + "/offline.zip"));
    EXPECT_FALSE(exists(m_dir + "/reports"));
}

// A ".." would lead out of the mount point (made in /tmp) into the host's
// own folders: such a name cannot be opened on the medium.
TEST_F(DiagnosticReport, OfflineReportNamedOffTheMediumWritesNothingOutsideIt) {
    const std::string outside = "vekcli-off-the-medium-" + std::to_string(::getpid());
    for (const std::string& name : {"../" + outside, "reports/../../" + outside}) {
        const Outcome r = run({"ctrl", "slot=0", "diag", "file=" + name}, offlineOnTheOneDevice(m_dir));
        EXPECT_EQ(r.out, "Saving file: " + name + ".zip" + kSavingToTheOne + kCouldNotOpen) << name;
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_FALSE(exists("/tmp/" + outside + ".zip")) << name;
        ::unlink(("/tmp/" + outside + ".zip").c_str());
    }
}

TEST_F(DiagnosticReport, OfflineWithoutRemovableDeviceAbortsAfterTenAttempts) {
    Options options;
    options.offline = true;
    const Outcome r = run({"ctrl", "slot=0", "diag", "file=" + m_dir + "/offline"}, options);
    EXPECT_EQ(r.out, "No valid removable devices found. Please connect and try again\n" + kCouldNotOpen);
    EXPECT_EQ(r.exitCode, 1);
}

} // namespace
