/*
 * Checks that what a command or a direct edit changes in one simulated host reaches the next host
 * through a state file, and that refused commands, failed saves and malformed files change
 * nothing. Tables of commands, each paired with the read that shows its effect, drive many of the
 * tests. Usually a first host attaches to a file, makes a change and is destroyed; a second host
 * from the same scenario then attaches, and the two models are compared as text. The fixture
 * instead keeps one attached host and compares it with a snapshot, which must be retaken after an
 * intended change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "sim/host/Host.h"
#include "sim/state/RunTimeState.h"
#include "tests/sim/state/StateFixture.h"
#include "tests/sim/emulator/TargetFixture.h"

namespace {

using SimTest::ExpectSense;
using SimTest::FileSizeLimit;
using SimTest::ModelText;
using SimTest::RunOn;
using SimTest::Slurp;
using SimTest::Spit;
using SimTest::StateOf;
using SimTest::TempDir;

const Sim::Lun kController{};
const Sim::Lun kDrive = Sim::IndexLun(0);
const Sim::Lun kLogical = Sim::LogicalDriveLun(0);
const Sim::Lun kLarge = Sim::LogicalDriveLun(1);
const Sim::Lun kHighUnit = Sim::LogicalDriveLun(256);   // logical drive 257
const Sim::Lun kEnclosure = Sim::IndexLun(4);          // after the four drives

// Address and length are counted in blocks for 20h and 30h: Frame(true, 0x30, 1, 7, 1) writes one
// block at address 7 of unit 1. Commands that carry a whole parameter block leave both at 0.
std::vector<std::uint8_t> Frame(bool write, std::uint8_t opcode, std::uint16_t unit, std::uint32_t address,
                                std::uint16_t length) {
    Sim::BmicFrame f;
    f.write = write;
    f.opcode = opcode;
    f.unit = unit;
    f.address = address;
    f.length = length;
    return f.Encode();
}

// Neighbouring bytes differ by 7 modulo 256, so shifted or swapped data shows up: seed 30h gives
// 31h, 38h, 3Fh. The sequence repeats after 256 bytes, so the two halves of a 512-byte block are
// equal. It is never all zeros, which matters because a block of zeros is not kept.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> p(size);
    for (std::size_t i = 0; i < size; ++i) p[i] = static_cast<std::uint8_t>(seed + i * 7 + 1);
    return p;
}

// A write command and the read that gives its bytes back.
struct Write {
    const char* name;
    Sim::Lun lun;
    std::vector<std::uint8_t> write;
    std::vector<std::uint8_t> read;
    // Size of the buffer for both directions, and the count the write must report as transferred.
    std::size_t bytes;
};

// Tests pick entries by position, [0] for 51h and [3] for the WRITE(16), and compare the names of
// the 51h and 63h entries. Reordering or renaming an entry therefore changes what those tests do.
// In a WRITE(10), bytes 2-5 are the LBA and bytes 7-8 the block count, so the first one sends 2
// blocks of 512 bytes from LBA 5, which makes 1024.
const std::vector<Write>& Writes() {
    static const std::vector<Write> writes = {
        {"set logical drive configuration (51h)", kController, Frame(true, 0x51, 0, 0, 0), Frame(false, 0x50, 0, 0, 0),
         Sim::kLogicalDriveConfigurationBytes},
        {"set controller parameters (63h)", kController, Frame(true, 0x63, 0, 0, 0), Frame(false, 0x64, 0, 0, 0),
         Sim::kControllerParameterBytes},
        // The cache configuration status is checked and completed, not kept
        // byte for byte: tests/config/cache follows it from set to the next sense.
        {"WRITE(10) to a logical drive", kLogical, {0x2A, 0, 0, 0, 0, 5, 0, 0, 2, 0}, {0x28, 0, 0, 0, 0, 5, 0, 0, 2, 0},
         1024},
        {"WRITE(16) to logical drive 257", kHighUnit, {0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 99, 0, 0, 0, 1, 0, 0},
         {0x88, 0, 0, 0, 0, 0, 0, 0, 0, 99, 0, 0, 0, 1, 0, 0}, 512},
        {"write logical drive (30h)", kController, Frame(true, 0x30, 1, 7, 1), Frame(false, 0x20, 1, 7, 1), 4096},
        {"WRITE(10) to a drive", kDrive, {0x2A, 0, 0, 0, 0, 3, 0, 0, 1, 0}, {0x28, 0, 0, 0, 0, 3, 0, 0, 1, 0}, 512},
    };
    return writes;
}

// The ASSERT leaves this helper but not the test that called it, so a caller goes on after a
// failed write and its own checks have to stand on their own.
void WriteIt(Sim::Host& sim, const Write& w, std::uint8_t seed) {
    std::vector<std::uint8_t> data = Pattern(w.bytes, seed);
    Sim::Answer a = RunOn(sim, w.lun, w.write, data, Sim::Direction::Out);
    ASSERT_EQ(a.scsiStatus, Sim::kStatusGood);
    EXPECT_EQ(a.transferred, w.bytes);
}

std::vector<std::uint8_t> ReadIt(Sim::Host& sim, const Write& w) {
    // The EEh filling differs from the zeros of an unwritten block, so a read that reports success
    // without filling the buffer is noticed.
    std::vector<std::uint8_t> data(w.bytes, 0xEE);
    Sim::Answer a = RunOn(sim, w.lun, w.read, data);
    EXPECT_EQ(a.scsiStatus, Sim::kStatusGood);
    return data;
}

// A command that sets what a controller or an enclosure keeps, and the read
// that shows it. What is sent holds bytes that are no text (NUL, 80h-FFh).
struct Setting {
    const char* name;
    Sim::Lun lun;
    // What is sent and what is shown are separate because the target may pad, select or mask: a
    // chassis serial of 6 bytes comes back as a whole field, and a window selection comes back as
    // register contents.
    std::vector<std::uint8_t> write, sent;
    std::vector<std::uint8_t> read, shown;
};

// Host attributes (87h): the name "GR\0P\xE9" ends at its NUL; records at 28 and 68.
std::vector<std::uint8_t> AttributePage() {
    // Room for 28 bytes of page header and two records. The name at offset 12 is G, R, E9h, 01h,
    // followed by a NUL and an X; the X must not turn up in the kept name, while the two bytes
    // that are no plain text must.
    std::vector<std::uint8_t> page(28 + 2 * Sim::kHostAttributeBytes, 0);
    const std::uint8_t name[] = {'G', 'R', 0xE9, 0x01, 0, 'X'};
    std::copy(std::begin(name), std::end(name), page.begin() + 12);
    // Seed 90h gives both records a second byte with its top bit set, 98h and B0h, so the clearing
    // that the report does can be seen.
    const std::vector<std::uint8_t> records = Pattern(2 * Sim::kHostAttributeBytes, 0x90);
    std::copy(records.begin(), records.end(), page.begin() + 28);
    return page;
}

// The host attribute report (86h) of that page: a header, then the records
// with the top bit of their second byte clear.
std::vector<std::uint8_t> AttributeReport() {
    // The length in byte 3 counts what follows the first four bytes: 4 more header bytes and two
    // records of 40, which makes 84. The whole report is 88 bytes long.
    std::vector<std::uint8_t> report{0, 0, 0, 4 + 2 * Sim::kHostAttributeBytes, 0, 0, 0, 0};
    const std::vector<std::uint8_t> page = AttributePage();
    report.insert(report.end(), page.begin() + 28, page.end());
    // The records start after the 8 header bytes, so index 9 is the second byte of the first
    // record: 98h becomes 18h. In the second record B0h becomes 30h.
    report[8 + 1] &= 0x7F;
    report[8 + Sim::kHostAttributeBytes + 1] &= 0x7F;
    return report;
}

// Built once and then shared, like the write commands, and also used by position: [2] is the
// register window. The host attributes are the one entry addressed to the controller, which a test
// relies on to recognise them.
const std::vector<Setting>& Settings() {
    // 28 + 2 * 40 is 108, which fits the single length byte that the 87h command block receives.
    const std::uint8_t size = 28 + 2 * Sim::kHostAttributeBytes;
    // The NUL stands in the middle on purpose: the serial is kept by its length and not as a C
    // string, so C3h and 9 must survive behind it.
    std::vector<std::uint8_t> serial{'S', 'N', 0xFF, 0x00, 0xC3, '9'};
    std::vector<std::uint8_t> serialShown = serial;
    // The read asks for the whole field of 20h bytes, so the 6 bytes sent are expected back with
    // 26 zeros behind them.
    serialShown.resize(Sim::kChassisSerialBytes, 0);
    static const std::vector<Setting> settings = {
        {"switch configuration (WRITE BUFFER)", kEnclosure, {0x3B, 0x01, 0x01, 0, 0, 0, 0x00, 0x01, 0x60, 0},
         Pattern(Sim::kSwitchConfigurationBytes, 0x80), {0x3C, 0x01, 0x01, 0, 0, 0, 0x00, 0x01, 0x60, 0},
         Pattern(Sim::kSwitchConfigurationBytes, 0x80)},
        {"chassis serial number (WRITE(6) 93h)", kEnclosure, {0x0A, 0, 0, 0x93, 6, 0}, serial,
         {0x08, 0, 0, 0x93, 0x20, 0}, serialShown},
        // Window 44h shows bytes 44h-47h of the registers, "EP s" of their status text.
        {"register window (WRITE(6) 90h)", kEnclosure, {0x0A, 0, 0, 0x90, 4, 0}, {0x90, 0x02, 0xAC, 0x44},
         {0x08, 0, 0, 0x90, 8, 0}, {0, 0, 0, 'E', 'P', ' ', 's', 0}},
        {"host attributes (87h)", kController, {0x87, 0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, size, 0, 0},
         AttributePage(), {0x86, 0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0}, AttributeReport()},
    };
    return settings;
}

std::vector<std::uint8_t> Shown(Sim::Host& sim, const Setting& s) {
    // The buffer has exactly the length of the expected answer, so comparing the two vectors
    // compares each byte. For the host attributes this is less than the FFh bytes the command
    // allows.
    std::vector<std::uint8_t> data(s.shown.size(), 0xEE);
    EXPECT_EQ(RunOn(sim, s.lun, s.read, data).scsiStatus, Sim::kStatusGood);
    return data;
}

// A save that puts a new file in place of the old one changes the inode even when the text is the
// same, which comparing contents alone would miss. A file that cannot be examined gives 0.
ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A first host attached to the state file at `path` makes a change and is
// gone; `next` attaches to the same file and holds the model it left.
void SeenByTheNextHost(const std::string& path, const std::function<void(Sim::Host&)>& make, Sim::Host& next) {
    // The caller builds the next host and must not have attached it yet. It may already have run
    // reads, as the settings test does to see the values before the change.
    std::string error, made;
    {
        // The inner block destroys the first host before the next one attaches, so the file is the
        // one way its changes can travel. The model text has to be taken while the host still
        // exists.
        Sim::Host first(SimTest::TargetScenario());
        ASSERT_TRUE(first.AttachState(path, error)) << error;
        make(first);
        made = ModelText(first);
    }
    ASSERT_TRUE(next.AttachState(path, error)) << error;
    // Comparing the whole model also catches a side effect of the change that was not saved, and
    // not just the value a test looks at afterwards.
    EXPECT_EQ(ModelText(next), made);
}

TEST(SimPersistedState, EveryWriteCommandIsSeenByTheNextHost) {
    for (const Write& w : Writes()) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        const std::string path = dir.Path() + "/state.json";
        Sim::Host next(SimTest::TargetScenario());
        SeenByTheNextHost(path, [&](Sim::Host& first) { WriteIt(first, w, 0x30); }, next);
        const std::string saved = Slurp(path);
        // Text and inode are both taken after the next host has attached and before it reads, so
        // the comparison below covers the read alone.
        const ino_t inode = Inode(path);
        EXPECT_EQ(ReadIt(next, w), Pattern(w.bytes, 0x30));
        // A read saves nothing.
        EXPECT_EQ(Slurp(path), saved);
        EXPECT_EQ(Inode(path), inode);
    }
}

// These changes are made directly in the model instead of by a command. Each has its own check,
// because two equal model texts would not show that the change was made at all.
TEST(SimPersistedState, EveryModelChangeIsSeenByTheNextHost) {
    struct Change {
        const char* name;
        std::function<void(Sim::Controller&)> make;
        std::function<void(const Sim::Controller&)> check;
    };
    // Adds logical drive 3 in a second array, which the checks find as arrays.at(1). The caching
    // link reuses it, since it needs a logical drive with the number it refers to.
    auto arrayB = [](Sim::Controller& c, bool caching) {
        Sim::Array b;
        b.id = "B";
        b.drives = {"1I:1:1", "1I:1:2"};
        b.caching = caching;
        Sim::LogicalDrive ld;
        ld.number = 3;
        ld.raid = "1";
        ld.blocks = 500;
        b.logicalDrives.push_back(ld);
        c.arrays.push_back(b);
    };
    const Change changes[] = {
        {"an array created", [&](Sim::Controller& c) { arrayB(c, false); },
         [](const Sim::Controller& c) {
             // The ASSERT leaves the check when logical drive 3 is not there, so the lines after
             // it do not follow a null pointer.
             ASSERT_NE(c.FindLogicalDrive(3), nullptr);
             EXPECT_EQ(c.FindLogicalDrive(3)->blocks, 500u);
             EXPECT_EQ(c.arrays.at(1).drives, (std::vector<std::string>{"1I:1:1", "1I:1:2"}));
         }},
        {"an SSD caching link",
         [&](Sim::Controller& c) {
             arrayB(c, true);
             c.FindLogicalDrive(1)->cachedBy = 3;
         },
         [](const Sim::Controller& c) {
             EXPECT_TRUE(c.arrays.at(1).caching);
             EXPECT_EQ(c.FindLogicalDrive(1)->cachedBy, 3);
         }},
        {"firmware versions",
         [](Sim::Controller& c) {
             c.firmware = "9.10";
             c.FindDrive("1I:1:2")->firmware = "B7";
             c.enclosures[0].firmware = "2.00";
         },
         [](const Sim::Controller& c) {
             EXPECT_EQ(c.firmware, "9.10");
             EXPECT_EQ(c.FindDrive("1I:1:2")->firmware, "B7");
             // Drive 1I:1:1 was not touched and must keep its A1: a saved version has to return to
             // its own drive and not to its neighbours.
             EXPECT_EQ(c.FindDrive("1I:1:1")->firmware, "A1");
             EXPECT_EQ(c.enclosures[0].firmware, "2.00");
         }},
        {"a logical drive's geometry",
         [](Sim::Controller& c) {
             c.FindLogicalDrive(1)->heads = 16;
             c.FindLogicalDrive(1)->sectorsPerTrack = 63;
         },
         [](const Sim::Controller& c) {
             EXPECT_EQ(c.FindLogicalDrive(1)->heads, 16);
             EXPECT_EQ(c.FindLogicalDrive(1)->sectorsPerTrack, 63);
             // Logical drive 2 keeps 255 heads and 32 sectors, which shows that the saved geometry
             // belongs to logical drive 1 alone.
             EXPECT_EQ(c.FindLogicalDrive(2)->heads, 255);
             EXPECT_EQ(c.FindLogicalDrive(2)->sectorsPerTrack, 32);
         }},
        {"encryption",
         [](Sim::Controller& c) {
             c.encryption.enabled = true;
             c.encryption.state = 3;
         },
         [](const Sim::Controller& c) {
             EXPECT_TRUE(c.encryption.enabled);
             EXPECT_EQ(c.encryption.state, 3);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TempDir dir;
        const std::string path = dir.Path() + "/state.json";
        Sim::Host next(SimTest::TargetScenario());
        SeenByTheNextHost(
            path,
            [&](Sim::Host& first) {
                std::string error;
                // A failing ASSERT leaves just this lambda. The comparison and the check after it
                // still run and report what the next host holds.
                ASSERT_TRUE(first.ChangeModel(
                    [&](Sim::Scenario& s) {
                        change.make(s.controllers[0]);
                        return true;
                    },
                    error))
                    << error;
            },
            next);
        change.check(next.Model().controllers[0]);
    }
}

TEST(SimPersistedState, EverySettingIsSeenByTheNextHost) {
    for (const Setting& setting : Settings()) {
        SCOPED_TRACE(setting.name);
        TempDir dir;
        const std::string path = dir.Path() + "/state.json";
        Sim::Host next(SimTest::TargetScenario());
        // Before it attaches, the host must not show the setting; otherwise the comparison at the
        // end could pass on the scenario's own values.
        EXPECT_NE(Shown(next, setting), setting.shown);
        SeenByTheNextHost(
            path,
            [&](Sim::Host& first) {
                std::vector<std::uint8_t> data = setting.sent;
                Sim::Answer a = RunOn(first, setting.lun, setting.write, data, Sim::Direction::Out);
                ASSERT_EQ(a.scsiStatus, Sim::kStatusGood);
                // The count is that of the bytes sent and not of the field they fill: 6 for the
                // chassis serial.
                EXPECT_EQ(a.transferred, setting.sent.size());
            },
            next);
        EXPECT_EQ(Shown(next, setting), setting.shown);
        // The name 87h sent is kept as its bytes, up to its NUL.
        if (setting.lun == kController) {
            EXPECT_EQ(next.Model().controllers[0].hostAttributeName, std::string("GR\xE9\x01"));
        }
    }
}

// A host attached to a state file that already holds one written block.
class SimPersistedStateAttached : public ::testing::Test {
protected:
    // The snapshot is taken after one block has been written, so the tests start from a file with
    // contents and would notice the loss of that block. The write is the WRITE(16) to logical
    // drive 257.
    void SetUp() override {
        ASSERT_TRUE(sim.AttachState(path, error)) << error;
        WriteIt(sim, Writes()[3], 0x10);
        saved = Slurp(path);
        modelBefore = ModelText(sim);
    }
    // File and model are checked together, because a failed command could leave a change in one of
    // them while the other looks right.
    void ExpectUnchanged() {
        EXPECT_EQ(Slurp(path), saved);
        EXPECT_EQ(ModelText(sim), modelBefore);
    }
    // A command run while the state file cannot grow fails and changes nothing.
    void ExpectUnsaved(const Sim::Lun& lun, const std::vector<std::uint8_t>& cdb, std::vector<std::uint8_t> data) {
        Sim::Answer a;
        {
            // The limit ends with the inner block, so the command alone runs under it and the
            // reads and comparisons that follow do not.
            FileSizeLimit limit(16);
            a = RunOn(sim, lun, cdb, data, Sim::Direction::Out);
        }
        // A failed save is answered as HARDWARE ERROR with 44h/00h, an internal target failure,
        // and not as an illegal request: the command itself was valid.
        ExpectSense(a, Sim::kSenseHardwareError, 0x44, 0x00);
        ExpectUnchanged();
        // The directory may hold nothing but the state file and its lock, so a save that was cut
        // short must not leave a partial file behind.
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"state.json", "state.json.lock"}));
    }

    // The order of these members matters. The path is built from the directory, and since members
    // are destroyed in reverse, the host is gone before the directory object is.
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    Sim::Host sim{SimTest::TargetScenario()};
    std::string error, saved, modelBefore;
};

TEST_F(SimPersistedStateAttached, ARefusedWriteChangesNothing) {
    struct Case {
        const char* name;
        Sim::Lun lun;
        std::vector<std::uint8_t> cdb;
        std::size_t buffer;
        // 21h is an address out of range, 24h a bad field in the command block, 25h a unit that
        // does not exist and 26h a bad field in the data sent. The addresses are the first ones
        // past the end: 0320h is 800 for logical drive 1, whose last LBA is 799, and 03E8h is 1000
        // for the drive.
        std::uint8_t asc;   // of ILLEGAL REQUEST
    } cases[] = {
        {"WRITE(16) past a logical drive's end", kLogical, {0x8A, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x20, 0, 0, 0, 1, 0, 0},
         512, 0x21},
        {"30h past a logical drive's end", kController, Frame(true, 0x30, 0, 800, 1), 512, 0x21},
        {"WRITE(10) past a drive's end", kDrive, {0x2A, 0, 0, 0, 0x03, 0xE8, 0, 0, 1, 0}, 512, 0x21},
        {"a logical block larger than the store keeps", kController, Frame(true, 0x30, 0, 0, 1), 65536, 0x24},
        // A block for a new unit creates a logical drive only on drives the controller has.
        {"51h of a unit without a logical drive, naming drives the controller lacks", kController, Frame(true, 0x51, 9, 0, 0),
         1024, 0x26},
        {"30h of a unit without a logical drive", kController, Frame(true, 0x30, 9, 0, 1), 512, 0x25},
        {"a switch configuration longer than its field", kEnclosure, {0x3B, 0x01, 0x01, 0, 0, 0, 0x00, 0x01, 0x61, 0},
         Sim::kSwitchConfigurationBytes + 1, 0x24},
        {"a chassis serial number longer than its field", kEnclosure, {0x0A, 0, 0, 0x93, 0x21, 0},
         Sim::kChassisSerialBytes + 1, 0x26},
        {"a register window selection without its signature", kEnclosure, {0x0A, 0, 0, 0x90, 4, 0}, 4, 0x26},
        {"host attributes of a page that holds no whole record", kController,
         {0x87, 0x19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0}, 100, 0x26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The data is not zeros, so a block stored by mistake would show in the model text instead
        // of vanishing.
        std::vector<std::uint8_t> data = Pattern(c.buffer, 0x44);
        ExpectSense(RunOn(sim, c.lun, c.cdb, data, Sim::Direction::Out), Sim::kSenseIllegalRequest, c.asc, 0x00);
        // The snapshot stays the same for the whole loop, so a change that slipped in with one
        // case would make the later ones fail too; the first failing trace names the cause.
        ExpectUnchanged();
    }
}

TEST_F(SimPersistedStateAttached, AWriteThatCannotBeSavedFailsAndChangesNothing) {
    for (const Write& w : Writes()) {
        SCOPED_TRACE(w.name);
        // Seed 55h differs from the 10h of the block written in SetUp. The entry that writes to
        // that same block would therefore change it visibly if the failed save were not undone.
        ExpectUnsaved(w.lun, w.write, Pattern(w.bytes, 0x55));
    }
    for (const Setting& setting : Settings()) {
        SCOPED_TRACE(setting.name);
        ExpectUnsaved(setting.lun, setting.write, setting.sent);
        // The host must not show the new setting either: an answer read from memory after the
        // failure has to be the old one.
        EXPECT_NE(Shown(sim, setting), setting.shown);
    }
    // Once the file can be written, the same write goes through.
    WriteIt(sim, Writes()[0], 0x55);
    // The changed file shows that the failures came from the size limit and that they did not
    // leave the host unable to save.
    EXPECT_NE(Slurp(path), saved);
}

TEST_F(SimPersistedStateAttached, AFullBlockStoreTakesNoNewBlock) {
    ASSERT_TRUE(sim.ChangeModel(
        [](Sim::Scenario& s) {
            Sim::LogicalDrive& ld = *s.controllers[0].FindLogicalDrive(2);
            // Fills logical drive 2 with blocks at LBA 0 up to the limit, 1024 of them, directly
            // in the model, which saves running a command for each.
            for (std::uint64_t lba = 0; lba < Sim::kMaxStoredBlocks; ++lba) ld.written[lba] = Pattern(512, 1);
            return true;
        },
        error))
        << error;
    // The filling was an intended change, so the snapshot is taken again; against the old one
    // ExpectUnchanged would fail.
    saved = Slurp(path);
    modelBefore = ModelText(sim);
    std::vector<std::uint8_t> data = Pattern(512, 0x66);
    // 4096 lies above the filled range of 0 to 1023, so this write would need a new entry and be
    // the 1025th block. It is refused like a failed save and not as a bad address.
    std::vector<std::uint8_t> fresh{0x2A, 0, 0, 0, 0x10, 0, 0, 0, 1, 0};   // LBA 4096
    ExpectSense(RunOn(sim, kLarge, fresh, data, Sim::Direction::Out), Sim::kSenseHardwareError, 0x44, 0x00);
    ExpectUnchanged();
    // A block it holds can still be rewritten.
    std::vector<std::uint8_t> held{0x2A, 0, 0, 0, 0, 9, 0, 0, 1, 0};
    EXPECT_EQ(RunOn(sim, kLarge, held, data, Sim::Direction::Out).scsiStatus, Sim::kStatusGood);
    // LBA 9 is among the filled blocks, so its entry is replaced and the number of blocks stays at
    // the limit.
    EXPECT_EQ(sim.Model().controllers[0].FindLogicalDrive(2)->written.at(9), data);
}

TEST_F(SimPersistedStateAttached, DownloadsAndCountdownsAreKeptInMemoryOnly) {
    std::vector<std::uint8_t> image = Pattern(512, 0x21);
    const std::vector<std::uint8_t> download{0x3B, 0x0E, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0};   // staged only
    ASSERT_EQ(RunOn(sim, kDrive, download, image, Sim::Direction::Out).scsiStatus, Sim::kStatusGood);
    // The staged image is in the model object, yet the model text and the file are unchanged:
    // neither carries a download.
    EXPECT_EQ(sim.Model().controllers[0].drives[0].firmwareDownload.bytes, 512u);
    ExpectUnchanged();
    // A setting saved afterwards carries no download and no countdown.
    sim.Model().controllers[0].enclosures[0].writeBufferBusy = 2;
    const Setting& window = Settings()[2];
    std::vector<std::uint8_t> data = window.sent;
    ASSERT_EQ(RunOn(sim, kEnclosure, window.write, data, Sim::Direction::Out).scsiStatus, Sim::kStatusGood);
    Sim::Host next(SimTest::TargetScenario());
    ASSERT_TRUE(next.AttachState(path, error)) << error;
    EXPECT_EQ(next.Model().controllers[0].drives[0].firmwareDownload.bytes, 0u);
    EXPECT_EQ(next.Model().controllers[0].enclosures[0].writeBufferBusy, 0u);
    // The save must not cost the running host its download: it still holds the 512 bytes that the
    // next host does not see.
    EXPECT_EQ(sim.Model().controllers[0].drives[0].firmwareDownload.bytes, 512u);
    EXPECT_EQ(Shown(next, window), window.shown);
}

// Two hosts on one state file: what one saved is in the other's model and
// files once the other changes the model, even by a block only.
TEST(SimPersistedState, AChangeSavedByAnotherHostIsShownAfterTheNextWrite) {
    TempDir dir;
    const std::string path = dir.Path() + "/state.json";
    Sim::Scenario scenario = SimTest::TargetScenario();
    // The driver name decides which file under /proc is read below, so it is set before the hosts
    // are built.
    scenario.controllers[0].driver = "qrdv";
    Sim::Host one(scenario), other(scenario);
    std::string error, text;
    // Both hosts attach before either changes anything. The first one therefore still has the old
    // firmware in memory when the other saves 9.99.
    ASSERT_TRUE(one.AttachState(path, error)) << error;
    ASSERT_TRUE(other.AttachState(path, error)) << error;
    ASSERT_TRUE(other.ChangeModel(
        [](Sim::Scenario& s) {
            s.controllers[0].firmware = "9.99";
            return true;
        },
        error))
        << error;
    // This write concerns a single block, but it must build on what the file holds now. Saving the
    // model as first read would put the old firmware back over 9.99.
    WriteIt(one, Writes()[3], 0x12);
    EXPECT_EQ(one.Model().controllers[0].firmware, "9.99");
    // The text under /proc has to follow the model that was taken over, and not show the firmware
    // from the time of attaching.
    ASSERT_TRUE(one.ReadFile("/proc/driver/qrdv/qrdv0", text));
    EXPECT_NE(text.find("Firmware Version: 9.99\n"), std::string::npos) << text;
    // The block and the firmware are both saved.
    Sim::Host next(scenario);
    ASSERT_TRUE(next.AttachState(path, error)) << error;
    EXPECT_EQ(ModelText(next), ModelText(one));
    EXPECT_EQ(ReadIt(next, Writes()[3]), Pattern(Writes()[3].bytes, 0x12));
}

// Neither host is attached to a state file here, so a change seen in the other one could come only
// from data shared within the process.
TEST(SimPersistedState, TwoHostsInOneProcessShareNothing) {
    for (const Write& w : Writes()) {
        SCOPED_TRACE(w.name);
        Sim::Host one(SimTest::TargetScenario()), other(SimTest::TargetScenario());
        // What the other host answers before: zeros, or for a logical drive's
        // configuration the one its model describes.
        const std::vector<std::uint8_t> before = ReadIt(other, w);
        WriteIt(one, w, 0x70);
        EXPECT_EQ(ReadIt(one, w), Pattern(w.bytes, 0x70));
        EXPECT_EQ(ReadIt(other, w), before);
        // An all-zero logical drive configuration assigns no drive: it deletes
        // the logical drive instead of being kept.
        if (std::string(w.name) == "set logical drive configuration (51h)")
            continue;
        // Zeros written over a block leave nothing kept; a parameter block of
        // zeros is kept as set.
        WriteIt(one, w, 0x70);
        std::vector<std::uint8_t> zeros(w.bytes, 0);
        // Zeros are sent after a pattern so that there is an entry to remove. For a block write
        // the model must then equal that of the host that was never written to.
        ASSERT_EQ(RunOn(one, w.lun, w.write, zeros, Sim::Direction::Out).scsiStatus, Sim::kStatusGood);
        if (std::string(w.name) == "set controller parameters (63h)")
            EXPECT_EQ(one.Model().controllers[0].parameters, zeros);
        else
            EXPECT_EQ(ModelText(one), ModelText(other));
    }
}

// A set of zeros is a set like any other: the next host senses the zeros,
// not what the scenario gives before any set, and the ports take the
// limits the block holds.
TEST(SimPersistedState, ASetOfZerosIsKeptAndNotTakenForNoSet) {
    // Each value that a set of zeros could replace is given as nonzero: queue depth 32, memory 100
    // and 50, port limit 11. If the saved zeros were taken for no set, these would show through.
    Sim::Scenario scenario = SimTest::TargetScenario();
    Sim::Controller& c = scenario.controllers[0];
    Sim::ParameterFields parameters;
    parameters.queueDepth = 32;
    c.controllerParameters = parameters;
    Sim::CacheStatusFields cache;
    cache.totalMemory = 100;
    cache.readCache = 50;
    c.cache = cache;
    Sim::ControllerPort port;
    port.name = "1I";
    port.rateLimit = 11;
    c.ports.push_back(port);
    const struct {
        const char* name;
        std::uint8_t set, sense;
        std::size_t bytes;
    } cases[] = {
        {"controller parameters (63h, 64h)", 0x63, 0x64, Sim::kControllerParameterBytes},
        {"cache configuration status (C0h, C1h)", 0xC0, 0xC1, Sim::kCacheStatusBytes},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        const std::string path = dir.Path() + "/state.json";
        std::string error;
        {
            // The first host lives in this block alone, so the zeros sensed below have gone
            // through the file.
            Sim::Host first(scenario);
            ASSERT_TRUE(first.AttachState(path, error)) << error;
            std::vector<std::uint8_t> zeros(k.bytes, 0);
            ASSERT_EQ(RunOn(first, kController, Frame(true, k.set, 0, 0, 0), zeros, Sim::Direction::Out).scsiStatus,
                      Sim::kStatusGood);
        }
        Sim::Host next(scenario);
        ASSERT_TRUE(next.AttachState(path, error)) << error;
        // The buffer starts as EEh and not as zeros, since zeros are the expected answer and an
        // untouched buffer would pass.
        std::vector<std::uint8_t> sensed(k.bytes, 0xEE);
        ASSERT_EQ(RunOn(next, kController, Frame(false, k.sense, 0, 0, 0), sensed).scsiStatus, Sim::kStatusGood);
        EXPECT_EQ(sensed, std::vector<std::uint8_t>(k.bytes, 0));
        if (k.set == 0x63) {
            // The port has to follow the saved block as well: its limit is 0 and no longer the
            // scenario's 11.
            EXPECT_EQ(next.Model().controllers[0].ports[0].rateLimit, 0);
        }
    }
}

TEST(SimPersistedState, AHostileStateIsRefusedNamingTheMember) {
    const Sim::Scenario scenario = SimTest::TargetScenario();
    // 1024 hexadecimal digits make one block of 512 bytes, each AAh.
    const std::string block512 = std::string(1024, 'a');
    std::string tooMany = "{";
    // The loop includes the limit itself, so it makes 1025 entries, one too many. They are used on
    // drive 1I:1:3, since drive 1I:1:1 already refuses LBA 1000 and the count would not be what is
    // named.
    for (std::size_t lba = 0; lba <= Sim::kMaxStoredBlocks; ++lba)
        tooMany += (lba ? ", \"" : "\"") + std::to_string(lba) + "\": \"" + block512 + "\"";
    tooMany += "}";
    const struct {
        // Lengths are chosen in digits, two for each byte: 66 digits are 33 bytes against a
        // chassis serial of 32, and 706 are 353 against a switch configuration of 352. The record
        // ending in zz has the right 80 digits, so its characters are what is wrong and not its
        // length. 18446744073709551616 is 2^64, the first LBA that does not fit.
        const char* name;
        std::string configuration;   // of controller SC1
        // A part of the message that names the member, with its path, so that the case cannot pass
        // on a complaint about something else.
        const char* expected;
    } cases[] = {
        {"an unknown member", R"("colour": "blue")", "has no member \"colour\""},
        {"firmware of a wrong type", R"("firmware": 7)", "firmware: must be a text"},
        {"firmware too long", R"("firmware": ")" + std::string(33, '1') + "\"", "firmware: must be a text"},
        {"encryption of a wrong type", R"("encryption": {"enabled": "yes", "state": 1})", "encryption.enabled"},
        {"encryption state too large", R"("encryption": {"enabled": true, "state": 256})", "encryption.state"},
        {"encryption without its state", R"("encryption": {"enabled": true})", "encryption.state"},
        {"parameters not hexadecimal", R"("parameters": "zz")", "parameters: must be pairs"},
        {"parameters of an odd length", R"("parameters": "abc")", "parameters: must be pairs"},
        {"parameters beyond their size", R"("parameters": ")" + std::string(1026, '0') + "\"", "parameters: must be"},
        {"cache status short of its size", R"("cacheStatus": "00ff")", "cacheStatus: must be"},
        {"a logical drive that does not exist", R"("logicalDrives": {"9": {}})", "no logical drive 9"},
        {"a logical drive number that is no number", R"("logicalDrives": {"-1": {}})", "no logical drive -1"},
        {"a logical drive of an unknown member", R"("logicalDrives": {"1": {"colour": 1}})", "logicalDrives.1"},
        {"a configuration beyond its size",
         R"("logicalDrives": {"1": {"configuration": ")" + std::string(2050, '0') + "\"}}",
         "logicalDrives.1.configuration"},
        {"a block beyond the logical drive's capacity",
         R"("logicalDrives": {"1": {"blocks": {"800": ")" + block512 + "\"}}}", "logical drive 1 blocks: LBA 800"},
        {"a logical block smaller than 512 bytes", R"("logicalDrives": {"1": {"blocks": {"0": "ab"}}})",
         "logicalDrives.1.blocks.0"},
        {"a logical block larger than the store keeps",
         R"("logicalDrives": {"1": {"blocks": {"0": ")" + std::string(65538, 'a') + "\"}}}",
         "logicalDrives.1.blocks.0"},
        {"an LBA that is no number", R"("logicalDrives": {"1": {"blocks": {"x1": ")" + block512 + "\"}}}", "x1"},
        {"an LBA beyond 64 bits",
         R"("logicalDrives": {"1": {"blocks": {"18446744073709551616": ")" + block512 + "\"}}}",
         "18446744073709551616"},
        {"blocks of a wrong type", R"("logicalDrives": {"1": {"blocks": ["00"]}})", "logicalDrives.1.blocks"},
        {"a drive that does not exist", R"("drives": {"9I:9:9": {}})", "no drive 9I:9:9"},
        {"a drive block of another size", R"("drives": {"1I:1:1": {"media": {"0": ")" + block512 + block512 + "\"}}}",
         "drives.1I:1:1.media.0"},
        {"a drive block beyond its capacity", R"("drives": {"1I:1:1": {"media": {"1000": ")" + block512 + "\"}}}",
         "drive 1I:1:1 media: LBA 1000"},
        {"more blocks than a drive keeps", R"("drives": {"1I:1:3": {"media": )" + tooMany + "}}",
         "drives.1I:1:3.media: holds more than 1024 blocks"},
        {"drive firmware of a wrong type", R"("drives": {"1I:1:1": {"firmware": ["A1"]}})", "drives.1I:1:1.firmware"},
        {"an enclosure that does not exist", R"("enclosures": {"2E:1": {"firmware": "1.00"}})", "no enclosure 2E:1"},
        {"enclosure firmware too long", R"("enclosures": {"1I:1": {"firmware": "123456789"}})",
         "enclosures.1I:1.firmware"},
        {"an enclosure of an unknown member", R"("enclosures": {"1I:1": {"colour": 1}})",
         "enclosures.1I:1: has no member \"colour\""},
        {"a register window beyond a byte", R"("enclosures": {"1I:1": {"window": 256}})", "enclosures.1I:1.window"},
        {"a negative register window", R"("enclosures": {"1I:1": {"window": -1}})", "enclosures.1I:1.window"},
        {"a register window of a wrong type", R"("enclosures": {"1I:1": {"window": "0"}})", "enclosures.1I:1.window"},
        {"a chassis serial beyond its field", R"("enclosures": {"1I:1": {"chassisSerial": ")" + std::string(66, '4') + "\"}}",
         "enclosures.1I:1.chassisSerial: must be pairs"},
        {"a chassis serial as plain text", R"("enclosures": {"1I:1": {"chassisSerial": "SN01"}})",
         "enclosures.1I:1.chassisSerial: must be pairs"},
        {"a switch configuration beyond its field",
         R"("enclosures": {"1I:1": {"switchConfiguration": ")" + std::string(706, 'a') + "\"}}",
         "enclosures.1I:1.switchConfiguration: must be pairs"},
        {"host attributes of a wrong type", R"("hostAttributes": "00")", "hostAttributes: must be a list"},
        {"a host attribute record short of its size", R"("hostAttributes": ["00ff"])", "hostAttributes[0]: must be"},
        {"a host attribute record not hexadecimal", R"("hostAttributes": [")" + std::string(78, '0') + "zz\"]",
         "hostAttributes[0]: must be"},
        {"a host attribute name beyond its field", R"("hostAttributeName": "414243444546474849")",
         "hostAttributeName: must be pairs"},
        {"a recovered cache module as a number", R"("cacheModuleRecovered": 1)", "cacheModuleRecovered: must be true or false"},
        {"background of a wrong type", R"("background": [])", "background: must be an object"},
        {"a paused device not a SAS address", R"("background": {"devices": ["00ff"]})", "background.devices[0]: must be pairs"},
        {"background of an unknown member", R"("background": {"held": true})", "background: has no member \"held\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Path() + "/state.json";
        // Each configuration is the inside of the JSON object for controller SC1; the rest of the
        // file is built to suit the scenario, so the member under test is what the host has to
        // refuse.
        const std::string text = StateOf(scenario, R"("controllers": {"SC1": {)" + c.configuration + "}}");
        Spit(path, text);
        Sim::Host sim(scenario);
        // Taken before the attempt, because a file is read member by member and a refusal halfway
        // must not leave the earlier members applied.
        const std::string modelBefore = ModelText(sim);
        std::string error;
        EXPECT_FALSE(sim.AttachState(path, error));
        // The message has to lead a user to the spot: the file, then the controller, then the
        // member.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("controller SC1"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(ModelText(sim), modelBefore);
        // The refused file stays as it was and is not replaced by a fresh state, so its contents
        // can still be corrected by hand.
        EXPECT_EQ(Slurp(path), text);
    }
}

} // namespace
