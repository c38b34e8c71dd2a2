/*
 * Runs reads and writes against a simulated controller and judges the read cache by whether a
 * request was sent at all: Sent() standing still means the cache answered, Sent() rising means the
 * controller did. Most cases run one read to fill the cache and a second, from a fresh object or
 * buffer, to see where its answer comes from. The cache belongs to the device and not to the
 * command or device object, so BMIC and SCSI reads of one controller share what a write later
 * empties. The last test leaves the simulator aside and checks the packed form in which an answer
 * is kept.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command/BMICDevice.h"
#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/ReadCommandCache.h"
#include "command/SCSIDevice.h"
#include "command/ScsiCommand.h"
#include "tests/command/CommandSimFixture.h"

using namespace CommandTest;
using namespace Interface::SysMod::Command;

namespace {

// An INQUIRY of a chosen allocation length. It borrows the caller's buffer, which must outlive the
// runs, and it builds the CDB anew at every send.
class Inquiry : public ScsiCommand {
public:
    Inquiry(std::uint8_t* buffer, std::uint8_t length) : m_buffer(buffer), m_length(length) {}
    bool sendCommand(SCSIDevice& device) override {
        // The length is one byte and goes into byte 4, so at most 255 bytes can be asked for: 96
        // gives 12 00 00 00 60 00.
        std::uint8_t cdb[6] = {0x12, 0, 0, 0, m_length, 0};
        // The transfer size is the same m_length that the CDB announces, so the device is not
        // asked for more than the buffer was declared to hold.
        return sendCdb(device, cdb, sizeof cdb, TRANSFER_IN, m_buffer, m_length);
    }

private:
    std::uint8_t* m_buffer;
    std::uint8_t m_length;
};

typedef SenseControllerCommand<IdentifyControllerTrait> IdentifyController;

// Gives the tests a BMIC and a SCSI device on one controller handle, with caching switched on for
// that handle before the test body starts.
class ReadCacheTest : public SimController {
protected:
    void SetUp() override {
        SimController::SetUp();
        // Needed for every hit in these tests: a device for which no state was set up is not
        // cached, as SwitchesAndDeviceStates shows.
        CacheOn(controller);
    }
    ConcreteBMICDevice bmic{controller, 64, 128};
    ConcreteSCSIDevice scsi{controller};

    // A read with a raw request of the given buffer size.
    bool RawRead(std::uint8_t opcode, std::vector<std::uint8_t>& data, std::uint8_t* sense, BMICRequest& r,
                 bool passThrough = false, bool noCache = false) {
        // The tests pass the same request to several reads, so a status left from the read before
        // must not pass for the new one.
        std::memset(&r, 0, sizeof r);
        r.transferType = TRANSFER_IN;
        r.command = opcode;
        r.buffer = data.data();
        // The vector's size is the size of the request, which lets a test ask for less or more
        // than is stored just by its choice of vector.
        r.bufferSize = static_cast<std::uint32_t>(data.size());
        r.senseBuffer = sense;
        // The caller's sense array must hold at least 32 bytes.
        r.senseSize = 32;
        return ProcessBMICCommand(controller, r, passThrough, noCache);
    }
};

} // namespace

TEST_F(ReadCacheTest, IdenticalReadsSendOnce) {
    IdentifyController first;
    ASSERT_TRUE(first(bmic));
    // A new object, so that its payload cannot be left over from the first run.
    IdentifyController second;
    ASSERT_TRUE(second(bmic));
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(std::memcmp(first.payload().bytes(), second.payload().bytes(), 1024), 0);
    // A hit of the same size as the stored answer reports 0; a shorter one reports 3, as the next
    // test shows.
    EXPECT_EQ(second.wCommandStatus(), 0);
    EXPECT_TRUE(GetCacheHasContentsForDevice(controller));
    // Another handle of the same device shares the cache.
    ConcreteBMICDevice other(Handle("CTRL-S1", "CISS:0000000000000000", "ARRAY_CONTROLLER"), 64, 128);
    IdentifyController third;
    ASSERT_TRUE(third(other));
    EXPECT_EQ(Sent(), 1u);
}

// Stores 1024 bytes, then asks for 512 and for 2048. The stored answer serves the shorter read and
// cannot fill the longer one, which has to go to the controller.
TEST_F(ReadCacheTest, SizesOfHitsAndMisses) {
    std::uint8_t sense[32];
    BMICRequest r;
    std::vector<std::uint8_t> full(1024);
    ASSERT_TRUE(RawRead(0x11, full, sense, r));
    ASSERT_EQ(Sent(), 1u);

    // Filled with EEh so that bytes the cache fails to write would show up in the comparison with
    // the full answer.
    std::vector<std::uint8_t> half(512, 0xEE);
    std::memset(sense, 0xEE, sizeof sense);
    ASSERT_TRUE(RawRead(0x11, half, sense, r));
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(r.commandStatus, 3);
    EXPECT_EQ(r.scsiStatus, 0);
    // A hit writes the whole sense buffer: all 32 bytes of EEh must have turned to zero.
    EXPECT_EQ(std::vector<std::uint8_t>(sense, sense + 32), std::vector<std::uint8_t>(32, 0));
    EXPECT_EQ(std::memcmp(half.data(), full.data(), 512), 0);

    std::vector<std::uint8_t> larger(2048);
    ASSERT_TRUE(RawRead(0x11, larger, sense, r));
    EXPECT_EQ(Sent(), 2u);
}

// Follows the count through both flags: two reads with noCache make 2, the plain read makes 3, the
// next noCache read is a hit and stays at 3, and two reads with passThrough make 5.
TEST_F(ReadCacheTest, NoCacheAndPassThrough) {
    std::uint8_t sense[32];
    BMICRequest r;
    std::vector<std::uint8_t> data(1024);
    // NoCache: not stored when absent...
    ASSERT_TRUE(RawRead(0x11, data, sense, r, false, true));
    ASSERT_TRUE(RawRead(0x11, data, sense, r, false, true));
    EXPECT_EQ(Sent(), 2u);
    // ...but answered once stored.
    ASSERT_TRUE(RawRead(0x11, data, sense, r));
    ASSERT_TRUE(RawRead(0x11, data, sense, r, false, true));
    EXPECT_EQ(Sent(), 3u);
    // PassThrough: always sent, never stored.
    EmptyCacheFor(controller);
    // The cache was emptied just before, so anything found in it at the end could only have come
    // from these two reads.
    ASSERT_TRUE(RawRead(0x11, data, sense, r, true));
    ASSERT_TRUE(RawRead(0x11, data, sense, r, true));
    EXPECT_EQ(Sent(), 5u);
    EXPECT_FALSE(GetCacheHasContentsForDevice(controller));
}

// Fills the cache by both roads, BMIC and SCSI, and plants a physical device list by hand, so that
// one write has three kinds of content to drop.
TEST_F(ReadCacheTest, WritesEmptyEveryCacheOfTheDevice) {
    IdentifyController identify;
    identify(bmic);
    std::uint8_t data[36];
    Inquiry inquiry(data, sizeof data);
    inquiry(scsi);
    EXPECT_TRUE(GetCacheHasContentsForDevice(controller));
    CachingStateFor(controller)->physicalDevicesCached = true;
    CachingStateFor(controller)->physicalDevices[0].push_back("H1");

    SetControllerCommand<SetControllerParametersTrait> set;
    // Even a write marked as pass-through must empty the cache, since the stored answers may
    // describe the settings from before it.
    set.PassThrough(true);
    set(bmic);
    EXPECT_FALSE(GetCacheHasContentsForDevice(controller));
    EXPECT_FALSE(CachingStateFor(controller)->physicalDevicesCached);
    EXPECT_TRUE(CachingStateFor(controller)->physicalDevices.empty());

    // Taken after the write, so the check below rests on the difference alone and not on how many
    // requests the steps above needed.
    std::size_t before = Sent();
    IdentifyController again;
    again(bmic);
    EXPECT_EQ(Sent(), before + 1);
}

// First shows by behaviour that a 36-byte INQUIRY is answered from a 96-byte one, then looks at
// the key bytes that make this possible.
TEST_F(ReadCacheTest, InquiryAllocationLengthIsNotPartOfTheKey) {
    std::uint8_t big[96] = {};
    Inquiry first(big, sizeof big);
    ASSERT_TRUE(first(scsi));
    std::uint8_t small[36] = {};
    Inquiry second(small, sizeof small);
    ASSERT_TRUE(second(scsi));
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(second.wCommandStatus(), 3);   // a shorter answer from a longer one
    EXPECT_EQ(std::memcmp(big, small, sizeof small), 0);

    _SCSI_KEY a, b;
    unsigned char sas[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The two CDBs differ in byte 4 alone, the allocation length, and must give equal keys.
    unsigned char cdb36[6] = {0x12, 0, 0, 0, 36, 0}, cdb96[6] = {0x12, 0, 0, 0, 96, 0};
    MAKE_SCSI_KEY(a, 0x53, sas, cdb36, 6);
    MAKE_SCSI_KEY(b, 0x53, sas, cdb96, 6);
    EXPECT_TRUE(a == b);
    // A READ CAPACITY (16), whose allocation length lies in bytes 10 to 13; the 32 sits in byte
    // 13.
    unsigned char cdb16[16] = {0x9E, 0x10, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 32, 0, 0};
    MAKE_SCSI_KEY(a, 0x53, sas, cdb16, 16);
    // The key holds the leading byte, then the eight address bytes at 1 to 8, then the CDB from 9
    // on. The 32 of CDB byte 13 must be gone, while the 8 in byte 9, the end of the block address,
    // must stay, or reads of different blocks would share an answer.
    EXPECT_EQ(a.bytes[0], 0x53);
    EXPECT_EQ(a.bytes[1], 1);
    EXPECT_EQ(a.bytes[9], 0x9E);
    EXPECT_EQ(a.bytes[9 + 13], 0);
    EXPECT_EQ(a.bytes[9 + 9], 8);

    unsigned long long key = 0;
    MAKE_BMIC_KEY(key, 0x11, 0xAABBCCDD, 0x0102);
    // Opcode in bits 0 to 7, the 32-bit value in bits 8 to 39, the 16-bit value from bit 40:
    // 0102AABBCCDD11h. The ull suffixes matter, as a shift by 40 does not fit an int.
    EXPECT_EQ(key, 0x11ull | (0xAABBCCDDull << 8) | (0x0102ull << 40));
}

TEST_F(ReadCacheTest, ARetryableAnswerIsNotStoredSoTheRetryReachesTheController) {
    // A unit attention that reports its whole buffer moved, then the answer:
    // served from the cache, the retry would meet the unit attention again.
    std::shared_ptr<int> attempts = std::make_shared<int>(0);
    // The counter is captured as a shared pointer by value, so copies of the handler go on
    // counting together.
    sim.Controllers().RegisterBmic(false, SenseMaintenanceTrait::Opcode, [attempts](Sim::Request& r, Sim::Answer& a) {
        if ((*attempts)++ == 0) {
            Sim::CheckCondition(a, 6, 0x29, 0);
        } else {
            std::memset(r.command.data, 'M', r.command.dataLength);
            Sim::Good(a, r.command.dataLength);
        }
        // Set after both branches, so the unit attention too claims a complete transfer and cannot
        // be told from a storable answer by its length.
        a.transferred = r.command.dataLength;
    });
    SenseControllerCommand<SenseMaintenanceTrait> maintenance;
    ASSERT_TRUE(maintenance(bmic));
    // One call, two requests: the unit attention and the retry that followed it.
    EXPECT_EQ(Sent(), 2u);
    EXPECT_EQ(maintenance.payload().bytes()[0], 'M');
    SenseControllerCommand<SenseMaintenanceTrait> again;
    ASSERT_TRUE(again(bmic));
    // Still 2, so the answer to the retry was stored, and it was stored with its good status.
    EXPECT_EQ(Sent(), 2u);
    EXPECT_EQ(again.bScsiStatus(), 0);
    EXPECT_EQ(again.payload().bytes()[0], 'M');
}

TEST_F(ReadCacheTest, AFailedAnswerIsStoredWithItsStatusAndSense) {
    // A read the controller refuses, with its data moved, is answered from
    // the cache the next time with the same data, statuses and sense data.
    sim.Controllers().RegisterBmic(false, SenseMaintenanceTrait::Opcode, [](Sim::Request& r, Sim::Answer& a) {
        std::memset(r.command.data, 'F', r.command.dataLength);
        // No transport error: the request was delivered and the refusal is the controller's own
        // answer, sense key 5 with code 24h. Unlike the unit attention above, it is not retried.
        a.error = 0;
        a.transferred = r.command.dataLength;
        a.commandStatus = 1;
        a.scsiStatus = 2;
        a.sense = Sim::FixedSense(5, 0x24, 0);
    });
    SenseControllerCommand<SenseMaintenanceTrait> refused;
    EXPECT_FALSE(refused(bmic));
    SenseControllerCommand<SenseMaintenanceTrait> again;
    // A hit is no success by itself: the stored refusal makes this run fail as the first did, with
    // no second request.
    EXPECT_FALSE(again(bmic));
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(again.wCommandStatus(), 1);
    EXPECT_EQ(again.bScsiStatus(), 2);
    EXPECT_EQ(again.bSenseKey(), 5);
    EXPECT_EQ(again.bASC(), 0x24);
    EXPECT_EQ(again.payload().bytes()[0], 'F');
}

TEST_F(ReadCacheTest, EncryptionAnswersAreStoredLikeAnyRead) {
    sim.Controllers().RegisterBmic(false, 0x1E, [](Sim::Request& r, Sim::Answer& a) {
        std::memset(r.command.data, 'S', r.command.dataLength);
        Sim::Good(a, r.command.dataLength);
    });
    SenseEncryptionClass<SenseControllerCommand<SenseEncryptionGetKeyTrait>, SenseEncryptionGetKeyTrait, 4> key;
    ASSERT_TRUE(key(bmic));
    SenseEncryptionClass<SenseControllerCommand<SenseEncryptionGetKeyTrait>, SenseEncryptionGetKeyTrait, 4> again;
    ASSERT_TRUE(again(bmic));
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(again.payload().bytes()[0], 'S');
    EXPECT_TRUE(GetCacheHasContentsForDevice(controller));
}

// Goes from the narrowest switch to the widest: a device nobody registered, one device switched on
// and off, then the cache as a whole.
TEST_F(ReadCacheTest, SwitchesAndDeviceStates) {
    // A device without a state is never cached.
    std::string stranger = Handle("OTHER", "CISS:0000000000000000", "ARRAY_CONTROLLER");
    ConcreteBMICDevice unknown(stranger, 64, 128);
    IdentifyController a, b;
    // Both reads go out, because SetUp switched caching on for the fixture's controller and not
    // for this handle.
    a(unknown);
    b(unknown);
    EXPECT_EQ(Sent(), 2u);
    EXPECT_FALSE(IsValidDeviceHandle(stranger));
    EXPECT_FALSE(GetCacheStateForDevice(stranger));

    IdentifyController c;
    c(bmic);
    EXPECT_TRUE(GetCacheHasContentsForDevice(controller));
    SetCacheStateForDevice(controller, true);   // already on: nothing changes
    EXPECT_TRUE(GetCacheHasContentsForDevice(controller));
    // Switching a device off also drops what was stored for it.
    SetCacheStateForDevice(controller, false);
    EXPECT_FALSE(GetCacheHasContentsForDevice(controller));
    EXPECT_FALSE(GetCacheStateForDevice(controller));

    // Turning the whole cache off drops every state and the default flag.
    SetCommandCacheState(false);
    // The device's own switch was already off, so the loss of its state shows in the handle no
    // longer being known.
    EXPECT_FALSE(IsValidDeviceHandle(controller));
    EXPECT_FALSE(GetDefaultCacheFlag());
}

// A stored answer gives back every byte it was given, the zeros between
// and after its stretches of data included, into a target that held other
// bytes; zeros are only counted.
TEST(StoredBytes, GivesBackWhatItWasGiven) {
    // Builds a zeroed answer with a few bytes set, given as position and value; the positions must
    // lie below the size.
    auto sparse = [](std::size_t size, const std::vector<std::pair<std::size_t, std::uint8_t> >& bytes) {
        std::vector<std::uint8_t> answer(size, 0);
        for (const auto& b : bytes)
            answer[b.first] = b.second;
        return answer;
    };
    struct Case {
        std::vector<std::uint8_t> answer;
        // An upper bound and not an exact size, so a tighter packing would pass as well.
        std::size_t keptAtMost;
    };
    // The bounds count 8 bytes for a stretch plus the bytes in it: 1 0 2 0 0 0 keeps 8 + 3 = 11,
    // its last zeros costing nothing. With 16 zeros between two bytes one stretch would take 8 +
    // 18 = 26, over the 18 allowed, so it must split. The large answer has four stretches holding
    // six bytes, 38 in all.
    const std::vector<Case> cases = {
        {{}, 0},
        {{0, 0, 0}, 0},
        {{7}, 9},
        {{1, 0, 2, 0, 0, 0}, 11},
        {{0, 0, 9}, 9},
        {{5, 6, 7, 8}, 12},
        // Runs of zeros just short of, at and past the length that splits.
        {sparse(40, {{0, 1}, {16, 2}}), 8 + 17},
        {sparse(40, {{0, 1}, {17, 2}}), 2 * 9},
        {sparse(40, {{0, 1}, {18, 2}, {39, 3}}), 3 * 9},
        // A few fields in a large zeroed answer, as a drive's identity is.
        {sparse(3072, {{4, 0x20}, {5, 0x41}, {64, 0xFF}, {1200, 1}, {1201, 2}, {1952, 9}}), 4 * 8 + 6},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t>& answer = c.answer;
        StoredBytes stored;
        // An empty vector's data() may or may not be null, so the null pointer is passed outright
        // for the empty answer.
        stored.Store(answer.empty() ? nullptr : answer.data(), static_cast<std::uint32_t>(answer.size()));
        EXPECT_EQ(stored.length, answer.size());
        EXPECT_LE(stored.kept.size(), c.keptAtMost) << "answer of " << answer.size() << " bytes";
        // Every prefix is tried, from nothing to the full length, so the cut falls inside
        // stretches, inside gaps and on their borders.
        for (std::uint32_t size = 0; size <= answer.size(); ++size) {
            // Two bytes longer than the answer and filled with EEh: a zero that is skipped or a
            // byte written past the size breaks the comparison.
            std::vector<std::uint8_t> target(answer.size() + 2, 0xEE);
            stored.CopyTo(target.data(), size);
            std::vector<std::uint8_t> expected(answer.begin(), answer.begin() + size);
            expected.resize(target.size(), 0xEE);
            EXPECT_EQ(target, expected) << "answer of " << answer.size() << " bytes, " << size << " copied";
        }
    }
}
