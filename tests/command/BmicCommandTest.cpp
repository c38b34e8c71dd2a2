/*
 * Sends BMIC controller commands to an emulated controller and checks the command block, the
 * payload, the retries and the decoded outcome. The fixture's device remembers a read size for
 * each opcode and shares it between the commands sent through it, so the order of commands matters
 * within a test. Last and Sent look at the emulation's history, which tests with several cases
 * clear before each one. The tests at the end need no controller: they check that secrets are
 * wiped, how sample records are laid out and that payload hooks leave little-endian data alone.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/ReaderCommands.h"
#include "command/payload/Typed.h"
#include "tests/command/CommandSimFixture.h"

using namespace CommandTest;

namespace {

typedef SenseControllerCommand<IdentifyControllerTrait> IdentifyController;

class BmicCommandTest : public SimController {
protected:
    // The test framework builds a new fixture for each test, so no read size learned in one test
    // reaches another. The controller belongs to the base class and is therefore ready before this
    // member is built from it.
    ConcreteBMICDevice device{controller, 64, 128};

    // Answers a controller read opcode with a fixed outcome.
    void Answer(std::uint8_t opcode, std::uint16_t commandStatus, std::uint8_t scsiStatus,
                std::vector<std::uint8_t> sense, int error = 0) {
        // Everything is captured by copy because the handler runs later, when the arguments of
        // Answer are gone. A non-zero error stands for a transport failure, as the ENODEV case
        // shows.
        sim.Controllers().RegisterBmic(false, opcode, [=](Sim::Request&, Sim::Answer& a) {
            a.error = error;
            a.commandStatus = commandStatus;
            a.scsiStatus = scsiStatus;
            a.sense = sense;
        });
    }
};

} // namespace

TEST_F(BmicCommandTest, IdentifyControllerFrameAndPayload) {
    IdentifyController identify;
    ASSERT_TRUE(identify(device));
    ASSERT_EQ(Sent(), 1u);
    const std::vector<std::uint8_t>& cdb = Last().cdb;
    ASSERT_EQ(cdb.size(), 10u);
    // Byte 0 is the read opcode 26h and byte 6 the BMIC opcode. Bytes 7 and 8 hold the length with
    // the high byte first: 04h 00h is 1024, the size the device then remembers.
    EXPECT_EQ(cdb, (std::vector<std::uint8_t>{0x26, 0, 0, 0, 0, 0, 0x11, 0x04, 0x00, 0}));
    EXPECT_TRUE(Sim::IsControllerLun(Last().lun));

    typedef Payload::Layout::_IDENTIFY_CONTROLLER L;
    Payload::Typed<L> id(identify.payload().bytes(), identify.payloadSize());
    EXPECT_EQ(id.text(L::sRAMFirmwareRev), "8.32");
    // The device learned the opcode's size.
    EXPECT_EQ(device.readSizeFromCacheFor(0x11), 1024u);
    EXPECT_TRUE(identify.commandDelivered());
    EXPECT_EQ(identify.statusDescription(), std::string("ATTR_VALUE_STATUS_SUCCESS"));
}

TEST_F(BmicCommandTest, PhysicalDriveNumberPlacement) {
    // The drive number is split: the low byte 02h goes to byte 2 and the high byte 01h to byte 9.
    // Byte 1 stays free for the low byte of the device index that the caller sets on the request.
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(0x0102);
    identify.Request()->deviceIndex = 0x00AA;   // the unit's low byte is the caller's
    EXPECT_FALSE(identify(device));              // no drive 0x0102 behind the controller
    const std::vector<std::uint8_t>& cdb = Last().cdb;
    EXPECT_EQ(cdb[1], 0xAA);
    EXPECT_EQ(cdb[2], 0x02);
    EXPECT_EQ(cdb[3], 0x00);
    EXPECT_EQ(cdb[5], 0x00);
    EXPECT_EQ(cdb[6], 0x15);
    EXPECT_EQ(cdb[7], 0x0C);   // 3072 bytes
    EXPECT_EQ(cdb[8], 0x00);
    EXPECT_EQ(cdb[9], 0x01);
    // Key 5 with ASC 25h is the standard SCSI answer for a unit that does not exist, so the
    // failure comes from the drive number and not from a malformed block.
    EXPECT_EQ(identify.bSenseKey(), 5);
    EXPECT_EQ(identify.bASC(), 0x25);

    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> second(1);
    ASSERT_TRUE(second(device));
    typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS L;
    Payload::Typed<L> id(second.payload().bytes(), second.payloadSize());
    EXPECT_EQ(id.text(L::sDriveSerialNumber).substr(0, 4), "1S2N");
    EXPECT_EQ(id.value(L::qwBIGTotalBlockCount), 2000u);
}

TEST_F(BmicCommandTest, LogicalDriveUnitField) {
    // A logical drive number is placed differently from a physical one: its low byte 03h goes to
    // byte 1 and not to byte 2, while the high byte 02h goes to byte 9 again. The result is
    // ignored, as only the block sent matters here.
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(0x0203);
    identify(device);
    const std::vector<std::uint8_t>& cdb = Last().cdb;
    EXPECT_EQ(cdb[1], 0x03);
    EXPECT_EQ(cdb[9], 0x02);
    EXPECT_EQ(cdb[2] | cdb[3] | cdb[4] | cdb[5], 0);
    EXPECT_EQ(cdb[6], 0x10);
}

TEST_F(BmicCommandTest, ReadSizeCacheSharedByOpcode) {
    // A 17-byte power mode read (block 1) first fixes the length of the
    // 1-byte default power mode read (block 3): the opcode alone is the key.
    GetPowerMode power;
    power(device);
    GetDefaultPowerMode defaults;
    defaults(device);
    // Byte 5 still names block 3, so the two reads ask for different data although they share one
    // length.
    EXPECT_EQ(Last().cdb[5], 3);
    EXPECT_EQ(Last().cdb[8], 17);
    // The payload grows with the length, so code that reads it must not take the size for the
    // command's own 1 byte.
    EXPECT_EQ(defaults.payloadSize(), 17u);

    // A second device on the same controller starts without learned sizes, so the reads can run in
    // the opposite order. The 1 byte learned first does not shorten the later 17-byte read: the
    // larger of the two sizes wins.
    ConcreteBMICDevice other(controller, 64, 128);
    GetDefaultPowerMode first;
    first(other);
    EXPECT_EQ(Last().cdb[8], 1);
    GetPowerMode later;
    later(other);
    EXPECT_EQ(Last().cdb[8], 17);
    EXPECT_EQ(later.payloadSize(), 17u);

    // Every drive number and logical drive shares its opcode's learned size.
    device.WriteSizeToCacheFor(0x15, 4096);
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> drive(1);
    drive(device);
    // The two length bytes are joined with the high byte first. The result is the stored 4096 and
    // not the 3072 bytes this command asks for by itself.
    EXPECT_EQ((Last().cdb[7] << 8) | Last().cdb[8], 4096);
    device.WriteSizeToCacheFor(0x10, 1024);
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> logical(1);
    logical(device);
    EXPECT_EQ((Last().cdb[7] << 8) | Last().cdb[8], 1024);
}

TEST_F(BmicCommandTest, NoTransferAndSetCommandsIgnoreSizeCache) {
    device.WriteSizeToCacheFor(0x63, 4096);
    NoTransferControllerCommand<SoftResetControllerTrait> reset;
    reset(device);
    EXPECT_EQ(Last().cdb[0], 0x27);
    // A command without data sends length 0 and leaves no learned size behind, as the check for
    // opcode 40h shows.
    EXPECT_EQ(Last().dataLength, 0u);
    EXPECT_EQ(Last().cdb[7] | Last().cdb[8], 0);
    EXPECT_EQ(device.readSizeFromCacheFor(0x40), 0u);

    SetControllerCommand<SetControllerParametersTrait> set;
    set(device);
    EXPECT_EQ(Last().cdb[0], 0x27);
    // The set command keeps its own 512 bytes, although 4096 was stored above. A longer write
    // would send bytes the caller never filled in.
    EXPECT_EQ((Last().cdb[7] << 8) | Last().cdb[8], 512);
}

TEST_F(BmicCommandTest, TransferCountOverridesFrameLength) {
    SenseControllerCommand<SenseSurfaceStatusTrait> surface;
    // The length sent becomes exactly 3 bytes instead of the size of the payload.
    surface.SetTransferCount(3);
    surface(device);
    EXPECT_EQ(Last().cdb[7], 0);
    EXPECT_EQ(Last().cdb[8], 3);
}

// Unit attention and becoming ready are retried, each retry with one log line and one sleep. The
// default limit is 60 retries, hence 61 sends. When that limit is used up, the last attempt is
// logged and followed by a sleep too, so there are as many lines as sends. With a limit of 0 there
// is neither line nor sleep.
TEST_F(BmicCommandTest, RetryRule) {
    struct Case {
        const char* name;
        std::uint32_t unitAttentions;
        std::uint32_t notReady;
        int maxRetries;   // -1: the default
        std::size_t sends;
        std::size_t retryLines;
        bool result;
    } cases[] = {
        {"one unit attention", 1, 0, -1, 2, 1, true},
        {"one becoming ready", 0, 1, -1, 2, 1, true},
        {"no retries allowed", 1, 0, 0, 1, 0, false},
        {"always unit attention", 1000, 0, -1, 61, 61, false},
        {"limit 255 still ends: the attempt count does not wrap", 1000, 0, 255, 256, 256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts say how many commands the controller answers with that condition before it
        // works again. They are set before the conditions are reset, and history and sleeps are
        // cleared so that each case counts only its own.
        sim.Model().controllers[0].unitAttentions = c.unitAttentions;
        sim.Model().controllers[0].notReady = c.notReady;
        sim.Controllers().ResetConditions();
        sim.Controllers().ClearHistory();
        sim.SimClock().ClearSleeps();
        Common::shared_ptr<Common::OutputStreamToBuffer> log = CaptureCommandLog();

        IdentifyController identify;
        if (c.maxRetries >= 0)
            identify.SetNumMaxRetries(static_cast<unsigned char>(c.maxRetries));
        EXPECT_EQ(identify(device), c.result);
        EXPECT_EQ(Sent(), c.sends);
        std::vector<std::uint32_t> sleeps = sim.SimClock().Sleeps();
        // Compares the number of sleeps and their length in one step: one entry of 2000 for each
        // expected retry line.
        EXPECT_EQ(sleeps, std::vector<std::uint32_t>(c.retryLines, 2000u));
        std::string text = *log->buffer();
        std::size_t lines = 0;
        for (std::size_t at = text.find("BMIC COMMAND RETRY"); at != std::string::npos;
             at = text.find("BMIC COMMAND RETRY", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.retryLines);
        // Ends the capture of this case before the next one registers a buffer of its own.
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    }
}

TEST_F(BmicCommandTest, OutcomeDecoding) {
    // Key 2 alone does not lead to a retry. Only ASC 04h, becoming ready, does; 3Ah is final after
    // one send.
    std::vector<std::uint8_t> notReadyMedium = Sim::FixedSense(2, 0x3A, 0);
    std::vector<std::uint8_t> invalidField = Sim::FixedSense(5, 0x24, 0);
    struct Case {
        const char* name;
        std::uint16_t commandStatus;
        std::uint8_t scsiStatus;
        std::vector<std::uint8_t> sense;
        int error;
        bool result;
        bool delivered;
        // In the descriptor row the key is taken from the low four bits of byte 2, and 29h has 9
        // there.
        std::uint8_t key, asc;
        std::size_t sends;
    } cases[] = {
        {"not ready without 04h is final", 1, 2, notReadyMedium, 0, false, true, 2, 0x3A, 1},
        // Byte 2 is the ASC 29h there, so the key reads 9 and nothing is retried.
        {"descriptor sense is read at the fixed-format places", 1, 2, Sim::DescriptorSense(6, 0x29, 0), 0, false,
         true, 9, 0, 1},
        {"underrun counts as success", 2, 0, {}, 0, true, true, 0, 0, 1},
        {"failure keeps sense", 1, 2, invalidField, 0, false, true, 5, 0x24, 1},
        {"transport failure", 0, 0, {}, ENODEV, false, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same opcode is registered again for each case, so the new answer has to take the
        // place of the last one.
        Answer(0x17, c.commandStatus, c.scsiStatus, c.sense, c.error);
        sim.Controllers().ClearHistory();
        SenseControllerCommand<SenseMaintenanceTrait> maintenance;
        EXPECT_EQ(maintenance(device), c.result);
        EXPECT_EQ(maintenance.commandDelivered(), c.delivered);
        EXPECT_EQ(maintenance.bSenseKey(), c.key);
        EXPECT_EQ(maintenance.bASC(), c.asc);
        EXPECT_EQ(Sent(), c.sends);
        if (!c.delivered) {
            // After a transport failure the system error is the only information: it is kept as
            // the low-level status, while the command status and the sense values stay 0.
            EXPECT_EQ(maintenance.i32LowLevelStatus(), ENODEV);
            EXPECT_EQ(maintenance.wCommandStatus(), 0);
        }
    }
}

// Each attempt starts from a cleared sense buffer: a final answer with a
// short sense must not carry the ASC and ASCQ left by an earlier attempt.
// A SCSI generic node writes only the sense bytes returned.
TEST_F(BmicCommandTest, ARetriedCommandDoesNotReportTheStaleSenseOfAnEarlierAttempt) {
    ConcreteBMICDevice generic{CissSim::ScsiGenericHandle(sim, "CTRL-S1"), 64, 128};
    // The same check runs over both ways to the controller, as they may fill the sense buffer
    // differently.
    const struct {
        const char* name;
        ConcreteBMICDevice* device;
    } roads[] = {{"CISS driver", &device}, {"SCSI generic", &generic}};

    std::vector<std::uint8_t> medium = Sim::FixedSense(3, 0, 0);
    // In fixed-format sense data the ASC is byte 12 and the ASCQ byte 13. Cut to 8 bytes, the
    // answer carries the key but neither code, so any value seen there must come from an earlier
    // attempt.
    medium.resize(8);
    int answers = 0;
    // Answers alternate between a unit attention, which is retried, and the short final one. Each
    // command uses up two, so the counter is even again when the second road starts. It is
    // captured by reference, so the handler may run only while this test's variables exist.
    sim.Controllers().RegisterBmic(false, 0x17, [&answers, medium](Sim::Request&, Sim::Answer& a) {
        a.commandStatus = 1;
        a.scsiStatus = 2;
        a.sense = answers++ % 2 == 0 ? Sim::FixedSense(6, 0x29, 0x02) : medium;
    });
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        sim.Controllers().ClearHistory();
        SenseControllerCommand<SenseMaintenanceTrait> maintenance;
        EXPECT_FALSE(maintenance(*road.device));
        EXPECT_EQ(Sent(), 2u);
        EXPECT_EQ(maintenance.bSenseKey(), 3);
        // A buffer that was not cleared would show 29h here and 02h in the next check, both from
        // the first attempt.
        EXPECT_EQ(maintenance.bASC(), 0);
        EXPECT_EQ(maintenance.bASCQ(), 0);
    }
}

namespace {
// The using declaration makes the function public in this struct, so a test can call it directly
// without sending a command.
template <class Command>
struct WipeProbe : Command {
    using Command::wipeIfSecret;
};
} // namespace

TEST(ControllerCommandSecrets, EncryptionPayloadsAreWiped) {
    WipeProbe<SetControllerCommand<SetEncryptionPasswordTrait> > password;
    // Filled with a non-zero byte first, as a payload that was zero from the start would pass the
    // check without any wiping.
    std::memset(password.payload().bytes(), 'K', password.payloadSize());
    password.wipeIfSecret();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(password.payload().bytes()), 512), std::string(512, '\0'));

    // The counterpart: wiping depends on the trait, and a payload that holds no secret keeps its
    // contents for the caller.
    WipeProbe<SetControllerCommand<SetControllerParametersTrait> > plain;
    std::memset(plain.payload().bytes(), 'K', plain.payloadSize());
    plain.wipeIfSecret();
    EXPECT_EQ(plain.payload().bytes()[0], 'K');
}

TEST_F(BmicCommandTest, EncryptionSubCommandAddress) {
    SenseEncryptionClass<SenseControllerCommand<SenseEncryptionGetKeyTrait>, SenseEncryptionGetKeyTrait, 4> key;
    // The last template argument, 4, is expected in byte 5, while byte 6 holds the opcode shared
    // by the sub-commands.
    key(device);
    EXPECT_EQ(Last().cdb[6], 0x1E);
    EXPECT_EQ(Last().cdb[5], 4);   // the sub-command in the address
}

TEST(SamplePMSData, SampleLayoutByVersion) {
    typedef Payload::Layout::_PMS_RECORD R;
    // Without the record's offsets, the volume data starts after 88 bytes and the physical data
    // follows the volume entries. For 3 volumes that is 3 x 64 + 88 = 280, or 3 x 96 + 88 = 376
    // with the wider entries of version 108.
    struct Case {
        unsigned int version;
        bool useOffsets;
        unsigned int volumeStride, volumeSize, physicalSize, volumeOffset, physicalOffset;
    } cases[] = {
        {100, false, 64, 32, 0, 88, 3 * 64 + 88},
        {103, true, 64, 56, 12, 88, 3 * 64 + 88},   // below 105 the record's offsets are not used
        {108, false, 96, 84, 24, 88, 376},
        {110, true, 320, 320, 28, 200, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        PayloadStructure::_PMS_RECORD record = {};
        Payload::Typed<R> view(record.bytes, sizeof record.bytes);
        view.set(R::dwStructureVersion, c.version);
        // The offsets are written in every case, including those that must ignore them. A wrong
        // choice would then return 200 or 1200 in place of the computed places.
        view.set(R::dwOffsetToVolumeData, 200);
        view.set(R::dwOffsetToPhysicalData, 1200);
        unsigned int vs = 0, ps = 0, vsize = 0, psize = 0, voff = 0, poff = 0;
        SamplePMSDataTrait::ProcessBuffer(&record, c.useOffsets, 3, 2, vs, ps, vsize, psize, voff, poff);
        EXPECT_EQ(vs, c.volumeStride);
        // The stride of the physical entries is the same in all versions tested; only the size
        // used within an entry grows, from 0 to 28 bytes.
        EXPECT_EQ(ps, 52u);
        EXPECT_EQ(vsize, c.volumeSize);
        EXPECT_EQ(psize, c.physicalSize);
        EXPECT_EQ(voff, c.volumeOffset);
        EXPECT_EQ(poff, c.physicalOffset);
    }
}

// Hooks that no command uses still keep a little-endian payload as it is.
TEST(ControllerTraitHooks, HookOnlyTraitsLeaveLittleEndianPayloads) {
    using Interface::SysMod::Command::EnTransferType;
    const EnTransferType in = static_cast<EnTransferType>(0);
    // Neighbouring bytes differ by 7, so swapping bytes within a field changes the pattern. It
    // repeats only after 256 bytes, since 7 and 256 share no factor.
    auto pattern = [](unsigned char* bytes, unsigned int size) {
        for (unsigned int i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    };
    auto unchanged = [](const unsigned char* bytes, unsigned int size) {
        for (unsigned int i = 0; i < size; ++i)
            if (bytes[i] != static_cast<unsigned char>(i * 7 + 1)) return false;
        return true;
    };
// The braces give each trait its own payload, so one hook cannot hide what another did. The second
// call shows that a null payload is accepted. The trait's name is printed with a failure, because
// all expansions share the same check.
#define CHECK_HOOK(TRAIT)                                                 \
    {                                                                     \
        TRAIT::PayloadType p;                                             \
        pattern(p.bytes, sizeof p.bytes);                                 \
        TRAIT::ProcessBuffer(&p, in);                                     \
        EXPECT_TRUE(unchanged(p.bytes, sizeof p.bytes)) << #TRAIT;        \
        TRAIT::ProcessBuffer(nullptr, in);                                \
    }
    CHECK_HOOK(MNPParameterControlTrait)
    CHECK_HOOK(SenseMNPThresholdsTrait)
    CHECK_HOOK(SenseRedundantParameterTrait)
    CHECK_HOOK(SetRedundantParameterTrait)
    CHECK_HOOK(SenseOriginalLogicalDriveStatusTrait)
    CHECK_HOOK(SetSurfaceStatusTrait)
#undef CHECK_HOOK
    unsigned char logged[16];
    // These hooks take a raw buffer and its size instead of a payload type, so they share one
    // buffer and a single check at the end.
    pattern(logged, sizeof logged);
    GetLoggedInDvces::ProcessBuffer(logged, sizeof logged, in);
    GetLoggedInDvces::ProcessBuffer(logged, 6, in);   // field past the buffer: untouched
    ReadServerNameTrait::ProcessBuffer(logged, sizeof logged, in);
    WriteServerNameTrait::ProcessBuffer(logged, sizeof logged, in);
    EXPECT_TRUE(unchanged(logged, sizeof logged));
}
