// The runner's answer to a report's file request in offline mode: the
// removable medium chosen, the report saved on it under its name (folders
// included, none leading off the medium), and the attempts counted until
// the tenth failure aborts.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/console/CommandRunner.h"
#include "sim/host/Host.h"
#include "tests/TestData.h"

namespace {

Sim::Scenario scenario(const std::string& file) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Load(TestDataPath("sim/" + file), s, error)) << error;
    return s;
}

// The one-device scenario with what its medium holds before the run.
Sim::Scenario oneMediumHolding(const std::vector<Sim::MediumEntry>& files) {
    Sim::Scenario s = scenario("removable-media-one.json");
    s.removableDevices.at(0).files = files;
    return s;
}

// Asks for the file once, then writes the report into what it is given.
class ReportCommand : public VEKCLI::CommandChannel {
public:
    ReportCommand(const std::string& fileName, const std::string& report) : m_fileName(fileName), m_report(report) {}
    int Begin(const std::string&, Common::OutputStream*, VEKSCL::SCLCommandResult& result,
              std::string& question) override {
        result = VEKSCL::CRFileRequest;
        question = m_fileName;
        return 0;
    }
    int Continue(const std::string&, Common::OutputStream* out, VEKSCL::SCLCommandResult& result,
                 std::string&) override {
        ++continued;
        *out << m_report;
        result = VEKSCL::CRSuccessReport;
        return 0;
    }
    int Abort(VEKSCL::SCLCommandAbortReason reason) override {
        aborts.push_back(reason);
        return 1;
    }
    int continued = 0;
    std::vector<VEKSCL::SCLCommandAbortReason> aborts;

private:
    std::string m_fileName, m_report;
};

struct Saved {
    std::string out;
    int returnCode;
};

Saved save(ReportCommand& command, const std::string& input) {
    std::FILE* in = std::tmpfile();
    std::fputs(input.c_str(), in);
    std::rewind(in);
    bool exit = false;
    testing::internal::CaptureStdout();
    const int rc = VEKCLI::RunCommand(command, in, "ctrl slot=0 diag file=r", true, true, exit);
    Saved saved{testing::internal::GetCapturedStdout(), rc};
    std::fclose(in);
    return saved;
}

const std::string kPocket = "/dev/disk/by-id/usb-Tamsin_PocketDrive_TP42-0:0";
const std::string kFlash = "/dev/disk/by-id/usb-Quillon_FlashKey_QF0001-0:0";
const std::string kTwoListed = "Valid devices to save to:\n1) Quillon FlashKey QF0001-0:0\n"
                               "2) Tamsin PocketDrive TP42-0:0\n\n"
                               "Enter the number corresponding to the device to save the file\n";

TEST(ReportSaving, NoDeviceTenAttemptsOneMessageThenAbort) {
    Sim::Host host;
    host.Install();
    ReportCommand command("r.zip", "PK");
    const Saved saved = save(command, "");
    EXPECT_EQ(saved.out, "No valid removable devices found. Please connect and try again\n");
    EXPECT_EQ(command.continued, 0);
    EXPECT_EQ(command.aborts, std::vector<VEKSCL::SCLCommandAbortReason>{VEKSCL::ARFileOpenFailed});
    EXPECT_EQ(saved.returnCode, 1);
}

// The name is opened below the medium's root as given: into a folder the
// medium holds, and not at all when the medium has no such folder.
TEST(ReportSaving, OneDeviceIsTakenWithoutAskingAndTheNameKeepsItsFolders) {
    struct Row {
        const char* name;
        std::map<std::string, std::string> after;
        bool written;
    };
    const Row rows[] = {
        {"r.zip", {{"sub/", ""}, {"r.zip", "PK archive"}}, true},
        {"sub/r.zip", {{"sub/", ""}, {"sub/r.zip", "PK archive"}}, true},
        {"./sub/./r.zip", {{"sub/", ""}, {"sub/r.zip", "PK archive"}}, true},
        {"none/r.zip", {{"sub/", ""}}, false},
    };
    for (const Row& row : rows) {
        Sim::Host host(oneMediumHolding({{"sub", "", true}}));
        host.Install();
        ReportCommand command(row.name, "PK archive");
        const Saved saved = save(command, "");
        const std::string saving = std::string("Saving file: ") + row.name + " to Tamsin PocketDrive TP42-0:0\n";
        EXPECT_EQ(saved.out, row.written ? saving + "\n   Generating diagnostic report...done\n" : saving) << row.name;
        EXPECT_EQ(host.MediumFiles(kPocket), row.after) << row.name;
        EXPECT_EQ(command.aborts, row.written ? std::vector<VEKSCL::SCLCommandAbortReason>()
                                              : std::vector<VEKSCL::SCLCommandAbortReason>{VEKSCL::ARFileOpenFailed})
            << row.name;
        EXPECT_EQ(saved.returnCode, row.written ? 0 : 1) << row.name;
        EXPECT_TRUE(host.Mounts().empty()) << row.name;
    }
}

// A ".." in the name would lead out of the mount point into the host's own
// folders: such a name cannot be opened on the medium, and nothing is written.
TEST(ReportSaving, ANameLeadingOffTheMediumWritesNothingOutsideIt) {
    const std::string outside = "vekcli-off-the-medium-" + std::to_string(::getpid()) + ".zip";
    for (const std::string& name : {"../" + outside, "sub/../../" + outside}) {
        Sim::Host host(oneMediumHolding({{"sub", "", true}}));
        host.Install();
        ReportCommand command(name, "PK archive");
        const Saved saved = save(command, "");
        EXPECT_EQ(saved.out, "Saving file: " + name + " to Tamsin PocketDrive TP42-0:0\n") << name;
        EXPECT_EQ(command.continued, 0) << name;
        EXPECT_EQ(command.aborts, std::vector<VEKSCL::SCLCommandAbortReason>{VEKSCL::ARFileOpenFailed}) << name;
        EXPECT_EQ(host.MediumFiles(kPocket), (std::map<std::string, std::string>{{"sub/", ""}})) << name;
        // Mount points are made in /tmp.
        EXPECT_NE(::access(("/tmp/" + outside).c_str(), F_OK), 0) << name;
        ::unlink(("/tmp/" + outside).c_str());
    }
}

TEST(ReportSaving, TwoDevicesTheNumberEnteredChooses) {
    Sim::Host host(scenario("removable-media-two.json"));
    host.Install();
    ReportCommand command("r.zip", "PK archive");
    const Saved saved = save(command, "7\nTamsin\n2\n");
    EXPECT_EQ(saved.out, kTwoListed + "Invalid selection, try again\nInvalid selection, try again\n"
                                      "Selected Tamsin PocketDrive TP42-0:0\n"
                                      "Saving file: r.zip to Tamsin PocketDrive TP42-0:0\n"
                                      "\n   Generating diagnostic report...done\n");
    EXPECT_EQ(host.MediumFiles(kPocket).count("r.zip"), 1u);
    EXPECT_TRUE(host.MediumFiles(kFlash).empty());
}

TEST(ReportSaving, TenInvalidNumbersAreOneFailedAttempt) {
    Sim::Host host(scenario("removable-media-two.json"));
    host.Install();
    ReportCommand command("r.zip", "PK archive");
    std::string input;
    for (int i = 0; i < 10; ++i)
        input += "9\n";
    const Saved saved = save(command, input + "1\n");
    std::string invalid;
    for (int i = 0; i < 10; ++i)
        invalid += "Invalid selection, try again\n";
    EXPECT_EQ(saved.out, kTwoListed + invalid + kTwoListed + "Selected Quillon FlashKey QF0001-0:0\n"
                         "Saving file: r.zip to Quillon FlashKey QF0001-0:0\n"
                         "\n   Generating diagnostic report...done\n");
    EXPECT_EQ(host.MediumFiles(kFlash).count("r.zip"), 1u);
}

TEST(ReportSaving, EndOfInputChoosesNothingUntilTheTenthFailureAborts) {
    Sim::Host host(scenario("removable-media-two.json"));
    host.Install();
    ReportCommand command("r.zip", "PK archive");
    const Saved saved = save(command, "");
    std::string lists;
    for (int i = 0; i < 10; ++i)
        lists += kTwoListed + (i == 8 ? "ERROR: no device selected\n" : "");
    EXPECT_EQ(saved.out, lists);
    EXPECT_EQ(command.aborts, std::vector<VEKSCL::SCLCommandAbortReason>{VEKSCL::ARFileOpenFailed});
}

// An empty report is not committed: no file where there was none, and an
// earlier file of that name as it was.
TEST(ReportSaving, ReportThatWroteNothingLeavesNoFileOnTheMedium) {
    const std::vector<std::vector<Sim::MediumEntry>> media = {{}, {{"r.zip", "earlier report", false}}};
    for (const std::vector<Sim::MediumEntry>& files : media) {
        Sim::Host host(oneMediumHolding(files));
        host.Install();
        ReportCommand command("r.zip", "");
        save(command, "");
        std::map<std::string, std::string> before;
        for (const Sim::MediumEntry& file : files)
            before[file.path] = file.contents;
        EXPECT_EQ(host.MediumFiles(kPocket), before);
        EXPECT_TRUE(host.Mounts().empty());
    }
}

} // namespace
