// Runs vekcli-sim's device-level commands (pass-through and the logical
// drive's first block) on a controller with a SEP, two drives and a
// logical drive, and compares the output byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/console/ConsoleFixture.h"
#include "tests/foundation/SmallFileSystem.h"

namespace {

using namespace VEKTEST;

const std::string kDevices = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/device-commands.json";

// A command aimed at the controller is headed by its name, padded and followed by the serial
// number. One aimed at drives has the short heading below, with a line for each drive.
const std::string kController = "Dravin in Slot 2                          (sn: VK8I00D3C0A1  )\n";
const std::string kDriveHeading = "Dravin in Slot 2\n";
// The bay occurs twice in the line, in the drive's name and in its description; the rest is the
// same for both drives of the scenario.
std::string driveLine(int bay) {
    return "      physicaldrive 1I:1:" + std::to_string(bay) + " (port 1I:box 1:bay " + std::to_string(bay) +
           ", SAS HDD, 600 GB, OK)\n";
}

// The dump of rows of bytes as the pass-through shows them.
std::string row(unsigned int offset, const std::string& hex, const std::string& chars) {
    // The line break, six digits, two blanks and the closing zero take 10 bytes. The six is a
    // minimum width, and even an eight-digit offset needs 12, so 16 are enough.
    char head[16];
    std::snprintf(head, sizeof head, "\n%06x  ", offset);
    return head + hex + "   " + chars;
}
std::string repeated(const char* piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
// The end is not included: from 0x10 to 0x80 gives seven rows. Both bounds should be multiples of
// 16, as each row is written in full.
std::string zeroRows(unsigned int from, unsigned int to) {
    std::string rows;
    for (unsigned int offset = from; offset < to; offset += 16)
        rows += row(offset, repeated("00 ", 16), repeated(". ", 16));
    return rows;
}
// Each row starts with its own line break, so the one added in front leaves a blank line above the
// first row. Three more close the dump.
std::string dump(const std::string& rows) { return "\n" + rows + "\n\n\n"; }

// A file that cannot be opened gives a marker instead of an empty text, so tests can tell a file
// that was never made from an empty one. Reading in binary mode and appending by count keeps zero
// bytes, which the block comparisons depend on.
std::string readFile(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return "(missing)";
    char buffer[1024];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

typedef RunCase Case;

class DeviceCommands : public Console {
protected:
    Outcome runOn(const std::vector<std::string>& args) {
        Options options;
        options.scenario = kDevices;
        return run(args, options);
    }
    // The cases of one call run in order on one saved state, so a later case sees what an earlier
    // one wrote. The MBR repair relies on this.
    void expect(const std::vector<Case>& cases) { expectRuns(cases, kDevices); }
};

// These messages carry their own blank lines, so two of them can be joined when one command breaks
// two rules.
const std::string kTypeError = "\nError: Error in passthrough command. Invalid type argument\n\n";
const std::string kCdbError = "\nError: Error in passthrough command. Invalid CDB argument\n\n";
const std::string kLengthError = "\nError: Error in passthrough command. Invalid buffer length argument\n\n";

TEST_F(DeviceCommands, PassThroughRefusesBadParametersBeforeAnyTarget) {
    // With no parameters both the type and the CDB are reported. The second case gives seven CDB
    // bytes. Lengths 0 and 4097 are out of range, and 0x200 is refused because a length, unlike a
    // CDB byte, is not taken in hexadecimal. The missing input file is noticed later than these,
    // once the drive's line has been printed.
    expect({
        {{"ctrl", "slot=2", "pd", "1I:1:1", "passthrough"}, kTypeError + kCdbError, 1},
        {{"ctrl", "slot=2", "pd", "1I:1:1", "passthrough", "type=read", "cdb=0x28,0,0,0,0,0,0"}, kCdbError, 1},
        {{"ctrl", "slot=2", "pd", "1I:1:1", "passthrough", "type=inquiry", "length=0"}, kLengthError, 1},
        {{"ctrl", "slot=2", "pd", "1I:1:1", "passthrough", "type=inquiry", "length=4097"}, kLengthError, 1},
        {{"ctrl", "slot=2", "pd", "1I:1:1", "passthrough", "type=inquiry", "length=0x200"}, kLengthError, 1},
        {{"ctrl", "slot=2", "pd", "1I:1:1", "passthrough", "type=write16"},
         kDriveHeading + driveLine(1) + "\nError: No input file specified.\n\n", 1},
        {{"ctrl", "slot=2", "ld", "1", "passthrough", "type=inquiry"},
         "\nError: Invalid target syntax. Passthrough is only supported for controllers,\n       physical drives, "
         "and SEPs.\n\n",
         1},
    });
}

TEST_F(DeviceCommands, PassThroughStopsAfterAFailedTargetUnlessForced) {
    // The path is named but never created, so opening it fails for whichever drive is reached.
    const std::string missing = m_dir + "/missing.bin";
    const std::string refused = "\nError: Unable to open input file: \"" + missing + "\"\n\n";
    // The block is a ten-byte write of one block. Without forced the second drive is not even
    // listed; with it the error appears under both drives, and the exit code is still 1.
    expect({
        {{"ctrl", "slot=2", "pd", "all", "passthrough", "type=write", "cdb=0x2a,0,0,0,0,0,0,0,1,0", "file=" + missing},
         kDriveHeading + driveLine(1) + refused, 1},
        // The second drive is shown and checked, and nothing is sent to it.
        {{"ctrl", "slot=2", "pd", "all", "passthrough", "type=write", "cdb=0x2a,0,0,0,0,0,0,0,1,0", "file=" + missing,
          "forced"},
         kDriveHeading + driveLine(1) + refused + driveLine(2) + refused, 1},
    });
}

TEST_F(DeviceCommands, ReadyMadeBlocksReachEachKindOfTarget) {
    // The chars column gives a printable byte as itself and others as a dot, each followed by a
    // blank. A 20 therefore shows as two blanks, which is why the padding after the vendor and
    // model looks so wide.
    std::string inquiryOfDrive =
        row(0x00, "00 00 06 02 5b 00 00 00 56 45 4b 20 20 20 20 20 ", ". . . . [ . . . V E K           ") +
        row(0x10, "56 4b 36 30 30 53 41 53 31 30 4b 20 20 20 20 20 ", "V K 6 0 0 S A S 1 0 K           ") +
        row(0x20, "41 31 30 31 00 00 00 00 00 00 00 00 00 00 00 00 ", "A 1 0 1 . . . . . . . . . . . . ");
    const std::string sepHeading = "Dravin in Slot 2\n\n   Enclosure SEP (Vendor ID VEK, Model Backplane 4SFF) 2  "
                                   "(WWID: 0000000000000000, Port: 1I, Box: 1)\n";
    // A short last row pads the hex column with three blanks for each absent byte: 36 bytes leave
    // 12 absent, so 36 blanks. The capacity answer gives the last block as 0x45dd2faf, which is
    // 1172123567; one more, times 512 bytes (0x200), is the drive's 600 GB. The LUN list is 8
    // bytes long, room for a single entry.
    expect({
        // The ready-made block ignores a typed one.
        {{"ctrl", "slot=2", "pd", "1I:1:1", "passthrough", "type=inquiry", "cdb=0x00", "length=48"},
         kDriveHeading + driveLine(1) + dump(inquiryOfDrive), 0},
        {{"ctrl", "slot=2", "passthrough", "type=inquiry", "length=36"},
         kController +
             dump(row(0x00, "0c 00 06 02 5b 00 00 00 56 45 4b 20 20 20 20 20 ", ". . . . [ . . . V E K           ") +
                  row(0x10, "56 45 4b 20 52 41 49 44 20 38 69 20 20 20 20 20 ", "V E K   R A I D   8 i           ") +
                  row(0x20, "32 2e 31 30 " + std::string(36, ' '), "2 . 1 0 ")),
         0},
        // One logical unit, the logical drive.
        {{"ctrl", "slot=2", "passthrough", "type=reportluns", "length=16"},
         kController +
             dump(row(0x00, "00 00 00 08 00 00 00 00 00 00 00 40 00 00 00 00 ", ". . . . . . . . . . . @ . . . . ")),
         0},
        {{"ctrl", "slot=2", "pd", "1I:1:1", "passthrough", "type=readcapacity16", "length=16"},
         kDriveHeading + driveLine(1) +
             dump(row(0x00, "00 00 00 00 45 dd 2f af 00 00 02 00 00 00 00 00 ", ". . . . E . / . . . . . . . . . ")),
         0},
        {{"ctrl", "slot=2", "sep", "all", "passthrough", "type=inquiry", "length=8"},
         sepHeading + dump(row(0x00, "0d 00 06 02 5b 00 00 00 " + std::string(24, ' '), ". . . . [ . . . ")),
         0},
    });
}

TEST_F(DeviceCommands, PassThroughFailureShowsSenseAndStatus) {
    // The sense buffer is shown in full, 128 bytes in eight rows. The key is the 05 in byte 2 and
    // the ASC the 20 in byte 12; the error text prints it in decimal, hence 32.
    std::string sense = row(0x00, "70 00 05 00 00 00 00 0a 00 00 00 00 20 00 00 00 ", "p . . . . . . . . . . .   . . . ");
    sense += zeroRows(0x10, 0x80);
    // The same block that a drive answers in the test above is refused by the controller, which
    // makes it a simple way to get a check condition.
    const Outcome o = runOn({"ctrl", "slot=2", "passthrough", "type=readcapacity16"});
    EXPECT_EQ(o.out, kController + "\nSense Buffer:\n" + dump(sense) +
                         "\nError: Passthrough Command Failed\n       SCSI status = 2 [Check Condition], SCSI Sense "
                         "Key = 5 [Illegal Request],\n       ASC = 32, ASCQ = 0\n\n");
    EXPECT_EQ(o.exitCode, 1);
}

TEST_F(DeviceCommands, WritesFromAShortFileAndSavesAReadToAFile) {
    // Five bytes are far less than the 512 of a block. The write pads the rest with zeros, so
    // nothing left over from a buffer or the old block may appear in the read below.
    const std::string input = file("in.bin", "HELLO");
    const std::string output = m_dir + "/out.bin";
    Outcome o = runOn({"ctrl", "slot=2", "pd", "1I:1:2", "passthrough", "type=write16", "file=" + input});
    EXPECT_EQ(o.out, kDriveHeading + driveLine(2));
    EXPECT_EQ(o.exitCode, 0);
    // read16 moves one block whatever the length says.
    o = runOn({"ctrl", "slot=2", "pd", "1I:1:2", "passthrough", "type=read16", "length=100", "file=" + output});
    EXPECT_EQ(o.exitCode, 0);
    // 5 + 507 = 512 bytes: the file gets the whole block. The second string is built by count,
    // because a literal would end at its first zero byte.
    EXPECT_EQ(readFile(output), std::string("HELLO") + std::string(507, '\0'));
    // Saving to a file does not replace the dump; the same 32 rows are still printed.
    EXPECT_EQ(o.out, kDriveHeading + driveLine(2) +
                         dump(row(0x00, "48 45 4c 4c 4f 00 00 00 00 00 00 00 00 00 00 00 ",
                                  "H E L L O . . . . . . . . . . . ") +
                              zeroRows(0x10, 0x200)));
}

// A pipe at either file blocks no run; a failed write leaves no file at the
// path, and the data read is still shown.
TEST_F(DeviceCommands, PassThroughFilesThatCannotBeUsedAreRefused) {
    // Opening a pipe normally waits until its other end is opened too, and nobody opens it here.
    // The program must therefore notice the pipe without getting stuck on it.
    const std::string pipe = m_dir + "/pipe.bin";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const SmallFileSystem small(m_dir + "/small");
    const std::string full = small.path() + "/out.bin";
    // The drive's line comes before the error in each case. For a read the error about the output
    // file is then followed by the dump, as the data has already arrived; it is zeros because this
    // test writes nothing to the drive.
    const std::string read = kDriveHeading + driveLine(2);
    const std::string dumped = dump(zeroRows(0x00, 0x200));
    std::vector<Case> cases = {
        {{"ctrl", "slot=2", "pd", "1I:1:2", "passthrough", "type=write16", "file=" + pipe},
         read + "\nError: Unable to open input file: \"" + pipe + "\"\n\n", 1},
        {{"ctrl", "slot=2", "pd", "1I:1:2", "passthrough", "type=read16", "file=" + pipe},
         read + "\nError: Unable to open output file: \"" + pipe + "\"\n\n" + dumped, 1},
    };
    // The case of a full disk joins in only where the small file system could be set up and
    // filled; elsewhere the two pipe cases run alone.
    if (small.ok() && small.fill())
        cases.push_back({{"ctrl", "slot=2", "pd", "1I:1:2", "passthrough", "type=read16", "file=" + full},
                         read + "\nError: Unable to open output file: \"" + full + "\"\n\n" + dumped, 1});
    // The runs are written out here because expect passes on just the scenario, and these need the
    // prefix as well.
    Options options;
    options.scenario = kDevices;
    options.prefix = kWithinSeconds;
    for (const Case& c : cases) {
        const Outcome o = run(c.args, options);
        EXPECT_EQ(o.out, c.out) << c.args.back();
        EXPECT_EQ(o.exitCode, c.exitCode) << c.args.back();
    }
    // A write that ran out of space must not leave a partial file behind. This also holds where
    // the case was skipped, since nothing then writes to that path.
    EXPECT_EQ(readFile(full), "(missing)");
}

} // namespace

namespace {

using namespace VEKTEST;

// 32 lines of 16 upper-case values; block 0 of the logical drive is zero but
// for its signature.
std::string firstBlock(const std::string& signature) {
    // 31 lines of 16 zeros and a last one of 14 leave room for the two signature bytes: 31 x 16 +
    // 14 + 2 = 512. The signature is passed as two values, each with its trailing blank, to fit
    // the line.
    std::string lines;
    for (int line = 0; line < 31; ++line)
        lines += repeated("00 ", 16) + "\n";
    return lines + repeated("00 ", 14) + signature + "\n";
}

TEST_F(DeviceCommands, FixMbrRestoresTheMarkedSignatureOnce) {
    // The order of these cases matters. The first show proves that the block carries the marker DE
    // AD, the repair turns it into 55 AA, the signature of a valid boot record, and the last
    // repair must be silent and still succeed.
    expect({
        {{"ctrl", "slot=2", "ld", "1", "showmbr"}, firstBlock("DE AD "), 0},
        {{"ctrl", "slot=2", "showmbr"}, "\nError: The specified target must be a logicaldrive.\n\n", 1},
        {{"ctrl", "slot=2", "array", "A", "fixmbr"}, "\nError: The specified target must be a logicaldrive.\n\n", 1},
        {{"ctrl", "slot=2", "ld", "1", "fixmbr"}, "Fixing MBR ...\nFixed!\n" + firstBlock("55 AA "), 0},
        // The repaired block is kept; a second repair finds nothing to do.
        {{"ctrl", "slot=2", "ld", "1", "showmbr"}, firstBlock("55 AA "), 0},
        {{"ctrl", "slot=2", "ld", "1", "fixmbr"}, "", 0},
    });
}

// Block 0 of the logical drive cannot be read: showmbr prints nothing but
// fails the command; fixmbr ends silently with status 0.
TEST_F(DeviceCommands, ShowMbrOfAnUnreadableBlockIsAFailureNotASuccess) {
    // The scenario is changed as text, so the copy differs from the shared one by a single added
    // key and follows later edits to it.
    std::string scenario = readFile(kDevices);
    const std::string signature = "\"bootSignature\": \"DEAD\"";
    // The search must succeed before the replacement: with a position of npos, replace would throw
    // instead of failing with a clear message.
    ASSERT_NE(scenario.find(signature), std::string::npos);
    scenario.replace(scenario.find(signature), signature.size(), signature + ", \"failReadAt\": 0");
    // Goes past expect, which would run the unchanged scenario.
    expectRuns(
        {
            {{"ctrl", "slot=2", "ld", "1", "showmbr"}, "", 1},
            {{"ctrl", "slot=2", "ld", "1", "fixmbr"}, "", 0},
        },
        file("unreadable.json", scenario));
}

// The host cannot keep the repaired block (its state file has a second
// name): the repair says so and fails the command, and the block keeps its
// marker.
TEST_F(DeviceCommands, FixMbrWhoseWriteFailsIsAFailureNotASuccess) {
    // An unrelated setting is saved first, because a link can be made only to a file that exists.
    ASSERT_EQ(runOn({"ctrl", "slot=2", "modify", "rebuildpriority=high"}).exitCode, 0);
    ASSERT_EQ(::link((m_dir + "/state.json").c_str(), (m_dir + "/second-name.json").c_str()), 0);
    // The repair says that it started and then that it failed. The show after it reads the block
    // in a new run and must find the old marker, so nothing was half kept.
    expect({
        {{"ctrl", "slot=2", "ld", "1", "fixmbr"}, "Fixing MBR ...\nSorry, no joy.\n", 1},
        {{"ctrl", "slot=2", "ld", "1", "showmbr"}, firstBlock("DE AD "), 0},
    });
}

TEST_F(DeviceCommands, SedRefreshTakesControllersAndDrivesOnly) {
    const std::string notSupported =
        "\nError: This operation is not supported with the current configuration. Use the \n       \"show\" command on "
        "devices to show additional details about the\n       configuration.\n       Reason: Not supported\n\n";
    // The target is judged before anything else: the array gets the target error even with a type
    // given. A controller and a drive pass that check and fail at the next one, whether the
    // controller supports the refresh.
    expect({
        {{"ctrl", "slot=2", "ld", "1", "sedrefresh"},
         "\nError: The specified target must be a controller or physical drive.\n\n", 1},
        {{"ctrl", "slot=2", "array", "A", "sedrefresh", "type=locked"},
         "\nError: The specified target must be a controller or physical drive.\n\n", 1},
        // The emulated controller does not support the refresh.
        {{"ctrl", "slot=2", "sedrefresh"}, notSupported, 1},
        {{"ctrl", "slot=2", "pd", "1I:1:1", "sedrefresh", "type=locked"}, notSupported, 1},
    });
}

} // namespace

namespace {

using namespace VEKTEST;

TEST_F(DeviceCommands, VStatsNeedsAControllerThatReadsTheLog) {
    const std::string output = m_dir + "/vstats.txt";
    // A logical drive is refused for being the wrong kind of target, while the controller is
    // refused for what it offers. In the second case the file and the clearing are asked for too,
    // and neither may get the command past the refusal.
    expect({
        {{"ctrl", "slot=2", "ld", "1", "vstats"}, "\nError: The specified target must be a controller.\n\n", 1},
        // The emulated controller offers no virtualization statistics: no file is made.
        {{"ctrl", "slot=2", "vstats", "file=" + output, "clearstats=true"},
         "\nError: This operation is not applicable to the selected controller.\n\n", 1},
    });
    // The marker means that the file could not be opened; an output file created before the
    // refusal, even an empty one, would fail here.
    EXPECT_EQ(readFile(output), "(missing)");
}

} // namespace
