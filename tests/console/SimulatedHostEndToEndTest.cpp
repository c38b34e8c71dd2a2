// The simulated host as a new user meets it: scenarios that work as written,
// changes kept between runs by default, a program that runs from anywhere.

#include "tests/console/ConsoleFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using VEKTEST::Console;
using VEKTEST::goneProcess;
using VEKTEST::Options;
using VEKTEST::Outcome;

// Two ways to start the program, added to the Console fixture as option builders. on() runs a
// given scenario with no state kept and with the error text in the output, for what a scenario
// shows or why it is refused. byDefault() leaves the place of the state to the program but moves
// it under the test's own folder, so that what one run changes can be looked for in the next.
// Tests that need neither mix fill in Options themselves or pass none.
class SimulatedHost : public Console {
protected:
    // Options for a run on the scenario of `text`, errors included.
    Options on(const std::string& text) {
        Options options;
        // The name is the same at each call, so a later call in one test writes over the scenario
        // of an earlier one. Run with the returned options before calling on() again, as the loops
        // below do.
        options.scenario = file("scenario.json", text);
        options.withState = false;
        // Refusals are compared through Outcome::out, so the error text has to be gathered there
        // too.
        options.withErrors = true;
        return options;
    }
    // Options for a run that keeps its state where the program does by default.
    Options byDefault() {
        Options options;
        options.withState = false;
        options.defaultState = true;
        // The program puts its folder vekcli-sim below this one. Pointing it into m_dir keeps a
        // run from reading or changing the state of whoever runs the tests.
        options.environment = {{"XDG_STATE_HOME", m_dir + "/xdg"}};
        return options;
    }
};

TEST_F(SimulatedHost, AControllerOfASerialAloneIsTheDefaultBoard) {
    const Outcome r = run({"ctrl", "all", "show"}, on(R"({"controllers": [{"serial": "X1"}]})"));
    // The title is filled with blanks to 42 columns and the serial to 14: "Vekro SA-140 in Slot 0
    // (Embedded)" has 33 characters, so nine blanks follow, and "X1" is followed by twelve.
    EXPECT_EQ(r.out, "\nVekro SA-140 in Slot 0 (Embedded)         (sn: X1            )\n\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(SimulatedHost, AModelChoosesTheProductShown) {
    const Outcome r = run({"ctrl", "all", "show"},
                          on(R"({"controllers": [{"serial": "Q1", "model": "Quilon MR-330", "slot": 2}]})"));
    // Slot 2 is shown without "(Embedded)", the mark slot 0 gets above. The title has 23
    // characters here, so 19 blanks reach the same column.
    EXPECT_EQ(r.out, "\nQuilon MR-330 in Slot 2                   (sn: Q1            )\n\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(SimulatedHost, AScenarioThatCannotShowWhatItSaysIsRefusedAtLoad) {
    // Three ways a model can fail: a name that is no product, a product name that does not lead to
    // pci ids by itself, and a name that contradicts the ids given with it. SCENARIO holds the
    // place of the path, which is known only once the file is written.
    struct Case {
        const char* scenario;
        const char* says;
    } const cases[] = {
        {R"({"controllers": [{"serial": "X1", "model": "VEK RAID 8i"}]})",
         "vekcli-sim: scenario file SCENARIO: scenario.controllers[0].model: \"VEK RAID 8i\" is not a product name; "
         "the product names are Vekro SA-110, Vekro SA-120, Vekro SA-130, Vekro SA-140, Vekro SA-150, "
         "Vekro SA-160, Vekro SA-170, Vekro SA-180, Vekro SA-190, Vekro SA-200, Vekro SA-210, Tarnwell RX-210, "
         "Tarnwell RX-220, Tarnwell RX-230, Tarnwell RX-240, Tarnwell RX-250, Tarnwell RX-260, Tarnwell RX-270, "
         "Tarnwell RX-280, Tarnwell RX-290, Tarnwell RX-300, Tarnwell RX-310, Quilon MR-320, Quilon MR-330, "
         "Quilon MR-340, Quilon MR-350, Quilon MR-360, Quilon MR-370, Quilon MR-380, Quilon MR-390, Quilon MR-400, "
         "Quilon MR-410, Quilon MR-420, Ebrant HX-420, Ebrant HX-430, Ebrant HX-440, Ebrant HX-450, Ebrant HX-460, "
         "Ebrant HX-470, Ebrant HX-480, Ebrant HX-490, Ebrant HX-500, Ebrant HX-510, Ebrant HX-520\n"},
        {R"({"controllers": [{"serial": "X1", "model": "Vekro SA-110"}]})",
         "vekcli-sim: scenario file SCENARIO: scenario.controllers[0].model: \"Vekro SA-110\" has no row of its own "
         "in the admission table; give its pci ids\n"},
        {R"({"controllers": [{"serial": "X1", "model": "Quilon MR-330",
              "pci": {"vendor": "0xFE57", "device": "0x7A01", "subvendor": "0xFE58", "subdevice": "0x0101"}}]})",
         "vekcli-sim: scenario file SCENARIO: scenario.controllers[0].model: \"Quilon MR-330\" is not the product of "
         "pci FE57:7A01 subsystem FE58:0101 (which has no product name; leave model out)\n"},
    };
    for (const Case& c : cases) {
        Options options = on(c.scenario);
        std::string says = c.says;
        // The search minds case, so it passes over "scenario file" and hits the placeholder, whose
        // length is the 8.
        says.replace(says.find("SCENARIO"), 8, options.scenario);
        const Outcome r = run({"ctrl", "all", "show"}, options);
        EXPECT_EQ(r.out, says);
        EXPECT_EQ(r.exitCode, 1);
    }
    // Ids no row admits name the field and what is admitted.
    const Outcome r = run({"ctrl", "all", "show"},
                          on(R"({"controllers": [{"serial": "X1", "pci": {"vendor": "0xFE57", "device": "0x7A01",
                                 "subvendor": "0xFE58", "subdevice": "0x0F01"}}]})"));
    // The expected text stops inside the list of admitted ids, so it is searched for and not
    // compared whole.
    EXPECT_NE(r.out.find("scenario.controllers[0].pci: FE57:7A01 subsystem FE58:0F01 is admitted by no controller "
                         "row (mark a board the program must not know \"unknownBoard\": true); admitted are "
                         "FE57:7A01 with subsystem FE58:0101 FE58:0102 FE58:0103 FE58:0120 "),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.exitCode, 1);
}

// Texts the console shows on the terminal hold no control characters: each
// is refused with its field's path. A host file's contents are bytes.
TEST_F(SimulatedHost, ControlCharactersInScenarioTextsAreRefusedWithTheirPath) {
    struct Case {
        const char* scenario;
        // What follows the file's path in the message. The value in brackets is the character's
        // code: U+009B is given as 0x9B, not as the first of its UTF-8 bytes, 0xC2.
        const char* says;
    } const cases[] = {
        {R"({"controllers": [{"serial": "X1\u001b[2J\u0007"}]})",
         "scenario.controllers[0].serial: holds a control character (0x1B) at offset 2"},
        {R"({"controllers": [{"serial": "X1", "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000,
              "model": "VK\u007f"}]}]})",
         "scenario.controllers[0].drives[0].model: holds a control character (0x7F) at offset 2"},
        {R"({"name": "A\u009b1m", "controllers": [{"serial": "X1"}]})",
         "scenario.name: holds a control character (0x9B) at offset 1"},
        {R"({"controllers": [{"serial": "X1", "consoleLines": ["ready", "bell\u0007"]}]})",
         "scenario.controllers[0].consoleLines[1]: holds a control character (0x07) at offset 4"},
        {R"({"controllers": [{"serial": "X1", "\u001b[2J": 1}]})",
         "scenario.controllers[0]: a field name holds a control character (0x1B) at offset 0"},
    };
    for (const Case& c : cases) {
        const Options options = on(c.scenario);
        const Outcome r = run({"ctrl", "all", "show", "config"}, options);
        EXPECT_EQ(r.out, "vekcli-sim: scenario file " + options.scenario + ": " + c.says + "\n");
        EXPECT_EQ(r.exitCode, 1) << c.says;
    }
    // The same kind of character in a host file's contents is let through, even a NUL, and the
    // listing is that of a scenario without the file.
    const Outcome bytes = run({"ctrl", "all", "show"},
                              on(R"({"controllers": [{"serial": "X1"}],
                                     "hostFiles": [{"path": "/etc/motd", "contents": "\u001b[1m\u0000\n"}]})"));
    EXPECT_EQ(bytes.out, "\nVekro SA-140 in Slot 0 (Embedded)         (sn: X1            )\n\n");
    EXPECT_EQ(bytes.exitCode, 0);
}

// A device holds its model, serial and the like in a fixed number of bytes:
// such a text is printable ASCII, or it would be measured in bytes against a
// limit in characters and cut by its field inside a character. Any other
// byte is refused with the field's path; a text of the host may hold it.
TEST_F(SimulatedHost, DeviceTextsBeyondAsciiAreRefusedNotMiscountedOrCutInsideACharacter) {
    // In UTF-8, 21 times U+00E9 is 42 bytes: within the model's limit of 40 if counted in
    // characters, beyond it if counted in bytes. 84 times U+4E2D is 252 bytes.
    std::string e21, zhong84;
    for (int i = 0; i < 21; ++i)
        e21 += "\u00e9";
    for (int i = 0; i < 84; ++i)
        zhong84 += "\u4e2d";
    // The drive object is left open on purpose: a case that uses it adds one more field and then
    // closes the object, the lists and the document.
    const std::string drive = R"({"port": "1I", "box": 1, "bay": 1, "blocks": 1000)";
    struct Case {
        // A string that owns its text, because the cases are joined from temporaries that are gone
        // after the initializer.
        std::string scenario;
        // The byte named is the first of the character: U+00E9 is C3 A9, hence 0xC3 at offset 0,
        // and the three letters before U+00A0 (C2 A0) put 0xC2 at offset 3. The 41 letters M are
        // ASCII, so they get as far as the length check.
        const char* says;
    } const cases[] = {
        {R"({"controllers": [{"serial": "X1", "drives": [)" + drive + R"(, "model": ")" + e21 + R"("}]}]})",
         "scenario.controllers[0].drives[0].model: holds a byte that is not printable ASCII (0xC3) at offset 0"},
        {R"({"controllers": [{"serial": ")" + zhong84 + R"("}]})",
         "scenario.controllers[0].serial: holds a byte that is not printable ASCII (0xE4) at offset 0"},
        {R"({"controllers": [{"serial": "X1", "drives": [)" + drive + R"(, "vendor": "VEK\u00a0"}]}]})",
         "scenario.controllers[0].drives[0].vendor: holds a byte that is not printable ASCII (0xC2) at offset 3"},
        {R"({"controllers": [{"serial": "X1", "drives": [)" + drive + R"(, "model": ")" + std::string(41, 'M') +
             R"("}]}]})",
         "scenario.controllers[0].drives[0].model: must have from 0 to 40 characters"},
    };
    for (const Case& c : cases) {
        const Options options = on(c.scenario);
        const Outcome r = run({"ctrl", "all", "show"}, options);
        EXPECT_EQ(r.out, "vekcli-sim: scenario file " + options.scenario + ": " + c.says + "\n");
        EXPECT_EQ(r.exitCode, 1) << c.says;
    }
    // The scenario's name may hold U+00FC, while the test above has U+009B refused in the same
    // field: there the rule is about control characters, not about ASCII.
    const Outcome host = run({"ctrl", "all", "show"}, on(R"({"name": "Pr\u00fcfstand", "controllers": [{"serial": "X1"}]})"));
    EXPECT_EQ(host.out, "\nVekro SA-140 in Slot 0 (Embedded)         (sn: X1            )\n\n");
    EXPECT_EQ(host.exitCode, 0);
}

TEST_F(SimulatedHost, TheExampleScenarioShowsEachKindItDocuments) {
    Options options;
    // Taken from the source tree by its full path, so the test does not depend on the folder it is
    // started in. An edit to that file which changes its boards, enclosure or this drive must be
    // matched here.
    options.scenario = std::string(VEK_SOURCE_DIR) + "/sim/scenarios/example.json";
    options.withState = false;
    // Slot 3 comes before slot 1, so the listing is not sorted by slot number.
    EXPECT_EQ(run({"ctrl", "all", "show"}, options).out,
              "\nDravin in Slot 3 (RAID Mode)              (sn: KH16I00001    )\n"
              "Quilon MR-330 in Slot 1                   (sn: QM330A0001    )\n\n");
    // This adapter is missing from "ctrl all show" above and has to be asked for with "nondv".
    EXPECT_EQ(run({"ctrl", "nondv", "show"}, options).out,
              "\nUnmanaged Host Bus Adapter: Standard NVM Express Controller\n\n");
    const Outcome config = run({"ctrl", "slot=1", "show", "config"}, options);
    EXPECT_NE(config.out.find("   Storage Enclosure at Port 1E, Box 1, OK\n"), std::string::npos) << config.out;
    const Outcome drive = run({"ctrl", "slot=1", "pd", "1I:1:5", "show"}, options);
    // The two sizes differ on this drive, so a mix-up between them would show.
    EXPECT_NE(drive.out.find("         Logical/Physical Block Size: 512/4096\n"), std::string::npos) << drive.out;
    EXPECT_EQ(drive.exitCode, 0);
}

TEST_F(SimulatedHost, ChangesLastByDefaultInAFileOfTheUsersOwn) {
    // The same options serve each run of this test, so the runs find one another's state through
    // the same XDG_STATE_HOME.
    const Options options = byDefault();
    const Outcome created = run({"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:3", "raid=0"}, options);
    EXPECT_EQ(created.out, "");
    EXPECT_EQ(created.exitCode, 0);
    const Outcome next = run({"ctrl", "slot=0", "show", "config"}, options);
    // This is a new process, so it can know of logical drive 2 from the saved state alone.
    EXPECT_NE(next.out.find("      logicaldrive 2 (447.13 GB, RAID 0, OK)\n"), std::string::npos) << next.out;
    struct stat folder;
    // An ASSERT, as the struct is not filled in when stat() fails and its mode would mean nothing.
    ASSERT_EQ(::stat((m_dir + "/xdg/vekcli-sim").c_str(), &folder), 0);
    // The mask drops the file type and the special bits; what is left must be access for the owner
    // alone.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // Deleted, it is gone from the next run too.
    EXPECT_EQ(run({"ctrl", "slot=0", "ld", "2", "delete", "forced"}, options).exitCode, 0);
    EXPECT_EQ(run({"ctrl", "slot=0", "show", "config"}, options).out.find("logicaldrive 2"), std::string::npos);
}

// A change removes what a killed run's save left beside the state: only a
// temporary of the saves' own form whose process is gone. Other files whose
// names merely start the same are not the program's and stay.
TEST_F(SimulatedHost, AChangeRemovesOnlyTheTemporariesOfItsOwnKilledRuns) {
    // The id of a process that has ended. Without one the rows for killed runs could not be built,
    // so the test stops at the next line.
    const std::string gone = goneProcess();
    ASSERT_FALSE(gone.empty());
    // The first two rows differ only in whether the process lives: the second carries this test's
    // own id. The last row has an ended process but "zz" in place of the hex digits, so it lacks
    // the form and stays.
    const struct {
        std::string name;
        bool kept;
    } leftovers[] = {
        {"state.json.tmp." + gone + ".0123abcd4567ef89", false},
        {"state.json.tmp." + std::to_string(::getpid()) + ".0123abcd4567ef89", true},   // a live writer's
        {"state.json.tmp.notmine", true},
        {"state.json.tmp." + gone + ".zz", true},
    };
    for (const auto& l : leftovers)
        file(l.name, "partial");
    // Run without options, the program keeps its state as state.json in m_dir, the folder the
    // leftovers were put in. It has to be a command that changes something, as the clean-up
    // belongs to a save.
    const Outcome r = run({"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:3", "raid=0"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitCode, 0);
    for (const auto& l : leftovers) {
        struct stat st;
        // The left side is true when the name still exists.
        EXPECT_EQ(::lstat((m_dir + "/" + l.name).c_str(), &st) == 0, l.kept) << l.name;
    }
}

TEST_F(SimulatedHost, AnEmptyStateSettingKeepsNoChange) {
    // defaultState is left alone here, unlike in byDefault(), so the run neither gets a state file
    // nor falls back on the default folder.
    Options options;
    options.withState = false;
    options.environment = {{"XDG_STATE_HOME", m_dir + "/xdg"}};
    // The command succeeds although nothing is saved: its change lasts as long as its own run.
    EXPECT_EQ(run({"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:3", "raid=0"}, options).exitCode, 0);
    EXPECT_EQ(run({"ctrl", "slot=0", "show", "config"}, options).out.find("logicaldrive 2"), std::string::npos);
    struct stat st;
    // XDG_STATE_HOME is set above for this check: a state saved by mistake would go there and be
    // found.
    EXPECT_NE(::stat((m_dir + "/xdg/vekcli-sim").c_str(), &st), 0);
}

TEST_F(SimulatedHost, RunsFromAnyFolderOnItsDefaultScenario) {
    Options options = byDefault();
    // An empty value counts as no scenario named, so the program takes its default one.
    options.environment.push_back({"VEKCLI_SIM_SCENARIO", ""});
    // A file looked up relative to the working folder would not be found from here.
    options.directory = "/";
    const Outcome r = run({"ctrl", "all", "show"}, options);
    EXPECT_EQ(r.out,
              "\nDravin in Slot 0 (Embedded)               (sn: VK8I00A1B2C3  )\n"
              "Dravin in Slot 3                          (sn: VK16E0D4E5F6  )\n\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(SimulatedHost, WithoutAHomeTheStateMustBeSaid) {
    Options options;
    options.withState = false;
    options.defaultState = true;
    options.withErrors = true;
    // An empty XDG_STATE_HOME leads to HOME, and an empty HOME then leaves no folder to use.
    options.environment = {{"XDG_STATE_HOME", ""}, {"HOME", ""}};
    // "version" asks nothing of a controller, yet it is refused too: the place of the state is
    // settled before the command is carried out.
    const Outcome r = run({"version"}, options);
    EXPECT_EQ(r.out, "vekcli-sim: no home folder for the state; set VEKCLI_SIM_STATE to a state file, or to nothing "
                     "to keep no changes\n");
    EXPECT_EQ(r.exitCode, 1);
}

} // namespace
