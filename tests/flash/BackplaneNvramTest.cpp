// Backplane NVRAM write and read through the controller: the ids offered per
// family and backplane, the argument checks, the command blocks, the
// verification, the file the read writes, and the simulated NVRAM.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/Filter.h"
#include "flash/ReadNVRAM.h"
#include "flash/WriteFlashNVRAM.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "tests/flash/FlashFixture.h"

namespace {

using namespace FlashTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace NV = Interface::FlashMod::NVRAM;

const char* const kReason = Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

// Gives the JSON of one enclosure. The box number also ends the serial, so box 1 has the serial
// BP01.
std::string Backplane(int box, int bays) {
    return R"({"port": "1I", "box": )" + std::to_string(box) + R"(, "bays": )" + std::to_string(bays) +
           R"(, "vendor": "VEK", "model": "VEK BP 8SFF", "serial": "BP0)" + std::to_string(box) +
           R"(", "firmware": "1.04"})";
}

std::string Family(const char* family) { return std::string("ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_") + family; }

class Nvram : public Fixture {
protected:
    // The default host has one backplane with 8 bays in box 1. The fixtures further down hand in
    // their own JSON to change the hardware and keep everything else.
    explicit Nvram(const std::string& json = HostWith(R"("enclosures": [)" + Backplane(1, 8) + "]")) : Fixture(json) {}

    void SetUp() override {
        Fixture::SetUp();
        // The process id and the test name keep the directories of test programs running side by
        // side apart. The removal before the mkdir clears what an earlier run with the same
        // process id may have left behind.
        dir = ::testing::TempDir() + "nvram-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
        // Family OMBRIX with status OK is the starting point that both filters accept. A test that
        // needs a refusal changes one of these or adds another attribute.
        SetFamily("OMBRIX");
        Set(AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK);
    }
    void TearDown() override {
        std::system(("rm -rf '" + dir + "'").c_str());
        Fixture::TearDown();
    }

    // The tests call this repeatedly for the same name and count on the latest value being the one
    // in force.
    void Set(const char* name, const std::string& value) {
        controller->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    void SetFamily(const char* family) { Set(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Family(family)); }

    static void Put(Core::DeviceOperation& op, const Arguments& arguments) {
        for (const auto& a : arguments)
            op.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                           Core::DeviceOperation::NamedValue(a.first, a.second)));
    }
    Core::OperationReturn Write(const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteFlashNVRAM());
        Put(*op, arguments);
        return controller->perform(op);
    }
    Core::OperationReturn Read(const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadNVRAM());
        Put(*op, arguments);
        return controller->perform(op);
    }
    // The size argument is taken from the image, so the two always agree. Tests that want a size
    // that does not match, or is no number, build the arguments with FromMemory instead.
    Arguments Image(const std::vector<unsigned char>& image, const std::string& id) {
        Arguments a = FromMemory(image, std::to_string(image.size()));
        a.push_back({NV::ATTR_NAME_BMIC_I2C_ID, Text(id)});
        return a;
    }
    Arguments ToFile(const std::string& path, const std::string& id) {
        return {{NV::ATTR_NAME_OUTPUT_FILE_NAME, Text(path)}, {NV::ATTR_NAME_BMIC_I2C_ID, Text(id)}};
    }
    // The ids the capability tree offers, or its reason.
    template <class Op>
    std::string Offer() {
        // A refusal is found as a reason on the root of the tree, so that is looked at before the
        // id class. Tests can then compare offers and refusals as plain strings.
        Op op;
        Common::shared_ptr<Core::Capability> tree = op.getCapabilityPtr(controller);
        if (tree->hasAttribute(kReason))
            return tree->getValueFor(kReason);
        Common::shared_ptr<Core::Capability> id = tree->findChildCapabilityClass(NV::ATTR_NAME_BMIC_I2C_ID, false);
        if (!id.get())
            return "no id class";
        std::string out;
        // Only these four ids are probed, and the result lists them in this order, such as 1 4 8.
        // An id outside the list would not be noticed.
        for (const char* value : {"1", "4", "5", "8"})
            if (id->hasInstanceAttribute(value))
                out += (out.empty() ? "" : " ") + std::string(value);
        return out;
    }
    // The bytes step by 7 and wrap at 256: with seed 3 they run 3, 10, 17, and byte 37 is 262 -
    // 256 = 6. As 7 is odd, no value repeats within 256 bytes, so shifted or swapped data shows up
    // in a comparison.
    static std::vector<unsigned char> Pattern(std::size_t size, unsigned char seed) {
        std::vector<unsigned char> out(size);
        for (std::size_t i = 0; i < size; ++i)
            out[i] = static_cast<unsigned char>(seed + i * 7);
        return out;
    }
    // A file that cannot be opened gives an empty string, not an error, so compare against known
    // contents to be sure that it exists.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An empty vector means that the simulated controller holds nothing under this id.
    std::vector<std::uint8_t> Stored(std::uint8_t id) {
        const auto& nvram = sim.Model().controllers[0].backplaneNvram;
        const auto found = nvram.find(id);
        return found == nvram.end() ? std::vector<std::uint8_t>() : found->second;
    }

    std::string dir;
};

TEST_F(Nvram, WriteAndReadBackBlocksForIdFourAndReadForIdFive) {
    const std::vector<unsigned char> image = Pattern(256, 3);
    ASSERT_TRUE(Write(Image(image, "4")));
    // A write takes two commands, the transfer and a read-back to verify it.
    ASSERT_EQ(2u, sim.Controllers().History().size());
    // The block starts with 0x27 for the write and 0x26 for the read. Byte 2 is the id, byte 3 is
    // 1 on the write and 0 on the read, and byte 6 is 0x46 in both. Bytes 7 and 8 are the length,
    // high byte first: 0x01, 0x00 is 256.
    EXPECT_EQ((std::vector<std::uint8_t>{0x27, 0, 0x04, 0x01, 0, 0, 0x46, 0x01, 0x00, 0}),
              sim.Controllers().History()[0].cdb);
    EXPECT_EQ((std::vector<std::uint8_t>{0x26, 0, 0x04, 0x00, 0, 0, 0x46, 0x01, 0x00, 0}),
              sim.Controllers().History()[1].cdb);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), Stored(4));

    sim.Controllers().ClearHistory();
    ASSERT_TRUE(Read(ToFile(dir + "/five.bin", "5")));
    // A read is a single command with nothing to verify. It succeeds for id 5 although the one
    // backplane of this host is offered as id 4.
    ASSERT_EQ(1u, sim.Controllers().History().size());
    EXPECT_EQ((std::vector<std::uint8_t>{0x26, 0, 0x05, 0x00, 0, 0, 0x46, 0x01, 0x00, 0}),
              sim.Controllers().History()[0].cdb);
}

TEST_F(Nvram, AWriteThenAReadRoundTripsIntoAFileOfExactly256Bytes) {
    const std::vector<unsigned char> image = Pattern(256, 11);
    ASSERT_TRUE(Write(Image(image, "4")));
    const std::string path = dir + "/nvram.bin";
    // The temporary stream closes at the end of this statement, so the old contents are on disk
    // before the read starts. They are longer than 256 bytes, so a read that overwrote without
    // truncating would leave a tail.
    std::ofstream(path) << "an older, much longer file that the read replaces entirely, "
                           "so that nothing of it is left beyond the 256 bytes of the NVRAM image"
                        << std::string(400, 'x');
    ASSERT_TRUE(Read(ToFile(path, "4")));
    EXPECT_EQ(std::string(image.begin(), image.end()), Contents(path));
}

TEST_F(Nvram, AShortImageIsSentWholeAndComparedOnItsOwnBytes) {
    const std::vector<unsigned char> image = Pattern(40, 5);
    const Core::OperationReturn result = Write(Image(image, "4"));
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    ASSERT_EQ(2u, sim.Controllers().History().size());
    EXPECT_EQ(40u, sim.Controllers().History()[0].dataLength);
    // Both commands carry the length 40 in bytes 7 and 8, so the image is not padded to 256. The
    // comparison has to stop there too, since the caller supplied no bytes beyond that to compare
    // with.
    for (const Sim::Command& c : sim.Controllers().History())
        EXPECT_EQ((std::vector<std::uint8_t>{0x00, 40}), std::vector<std::uint8_t>(c.cdb.begin() + 7, c.cdb.begin() + 9));
    EXPECT_LE(40u, sim.Controllers().History()[1].dataLength) << "the read-back buffer holds the transfer";
}

TEST_F(Nvram, IdsAreOfferedByFamilyAndBackplane) {
    // The one backplane is the first box: id 4.
    struct Case {
        const char* family;
        std::string write;
        std::string read;
    };
    // The read never lists 8, even for the families where the write does. Id 1 depends on the
    // family alone, while 4 stands for the backplane and so appears in every row.
    const Case cases[] = {
        {"SORVANI", "1 4", "1 4"},
        {"TEVRIN", "1 4 8", "1 4"},
        {"OEM1", "1 4 8", "1 4"},
        {"CRANETH", "4 8", "4"},
        {"OMBRIX", "4", "4"},
        {"MILTROVA", "4", "4"},
    };
    for (const Case& c : cases) {
        SetFamily(c.family);
        EXPECT_EQ(c.write, Offer<Operations::WriteFlashNVRAM>()) << c.family;
        EXPECT_EQ(c.read, Offer<Operations::ReadNVRAM>()) << c.family;
    }
}

TEST_F(Nvram, FiltersRefuseInOrder) {
    struct Case {
        const char* family;
        const char* ofa;
        const char* firmware;
        std::string write;
        std::string read;
    };
    const std::string notSupported = FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED;
    const std::string upgrade = FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE;
    const std::string active = Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE;
    // The two filters differ in what they test. A pending activation stops only the write, and it
    // comes before the family, as the OSTREL row shows. The firmware version matters only to the
    // read: 0.01 is too old and 0.02 is enough, and text that is no number counts as too old.
    const Case cases[] = {
        {"OMBRIX", nullptr, "2.10", "", ""},
        {"OSTREL", nullptr, "2.10", notSupported, notSupported},
        {"OMBRIX", AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, "2.10", active, ""},
        {"OSTREL", AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING, "2.10", active, notSupported},
        {"OMBRIX", nullptr, "0.01", "", upgrade},
        {"OMBRIX", nullptr, "not a number", "", upgrade},
        {"OMBRIX", nullptr, "0.02", "", ""},
    };
    for (const Case& c : cases) {
        SetFamily(c.family);
        // The status is set in every row, to NOT_RUNNING where the row names none. Otherwise the
        // pending state of the third and fourth rows would refuse the writes in the rows after
        // them.
        Set(AC::ATTR_NAME_OFA_STATUS, c.ofa ? c.ofa : AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING);
        Set(AC::ATTR_NAME_FIRMWARE_VERSION, c.firmware);
        const Core::FilterReturn write = Operations::WriteFlashNVRAM().pFilter()->apply(controller);
        const Core::FilterReturn read = Operations::ReadNVRAM().pFilter()->apply(controller);
        EXPECT_EQ(c.write, write ? "" : write.getValueFor(kReason)) << c.family << " " << c.firmware;
        EXPECT_EQ(c.read, read ? "" : read.getValueFor(kReason)) << c.family << " " << c.firmware;
    }
    // Everything else is put back to acceptable values first, so that the controller status is the
    // only thing left to refuse.
    Set(AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING);
    SetFamily("OMBRIX");
    Set(AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_NOT_OK);
    // The expected reason is taken from the shared status filter itself, so this test holds even
    // if the wording of that reason changes.
    const std::string status = FilterControllerStatus().apply(controller).getValueFor(kReason);
    EXPECT_EQ(status, Operations::WriteFlashNVRAM().pFilter()->apply(controller).getValueFor(kReason));
    EXPECT_EQ(status, Operations::ReadNVRAM().pFilter()->apply(controller).getValueFor(kReason));
}

TEST_F(Nvram, ArgumentsAreCheckedBeforeAnythingIsSent) {
    const std::vector<unsigned char> image = Pattern(256, 1);
    struct Case {
        const char* family;
        Arguments arguments;
        const char* status;
        std::string named;
    };
    // The id is checked for presence before the size: with no arguments it is the id that is
    // named, and in the last row the missing id is reported although the size is 0 as well. Id 1
    // outside its families names the id argument, while a refused 8 names none.
    const Case cases[] = {
        {"OMBRIX", {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, NV::ATTR_NAME_BMIC_I2C_ID},
        {"OMBRIX", {{NV::ATTR_NAME_BMIC_I2C_ID, Text("4")}}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
         NV::ATTR_NAME_BUFFER_SIZE},
        {"OMBRIX", Image(image, "1"), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, NV::ATTR_NAME_BMIC_I2C_ID},
        {"OMBRIX", Image(image, "8"), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"SORVANI", Image(image, "8"), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"OMBRIX", FromMemory(image, "0"), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, NV::ATTR_NAME_BMIC_I2C_ID},
    };
    for (const Case& c : cases) {
        SetFamily(c.family);
        sim.Controllers().ClearHistory();
        const Core::OperationReturn result = Write(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.family;
        EXPECT_EQ(c.named, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.family;
        EXPECT_EQ(0u, sim.Controllers().History().size()) << c.family;
    }
    // Sizes the transfer cannot carry, and a zero size, are refused without
    // naming an argument.
    for (const char* size : {"0", "65536", "abc"}) {
        // The buffer holds 65536 real bytes, so that size is refused only because the 16-bit
        // length cannot carry it. The text abc has no leading digits and reads as 0.
        Arguments a = FromMemory(Pattern(65536, 2), size);
        a.push_back({NV::ATTR_NAME_BMIC_I2C_ID, Text("4")});
        const Core::OperationReturn refused = Write(a);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, refused.getValueFor(Status::ATTR_NAME_STATUS)) << size;
        EXPECT_EQ("", refused.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << size;
    }
    // Nothing was cleared inside the loop, so this covers all three sizes.
    EXPECT_EQ(0u, sim.Controllers().History().size());
    // The size is read as a number: blanks, a sign, digits up to the first other character.
    SetFamily("OMBRIX");
    for (const char* size : {" +256", "256 bytes"}) {
        sim.Controllers().ClearHistory();
        Arguments a = FromMemory(image, size);
        a.push_back({NV::ATTR_NAME_BMIC_I2C_ID, Text("4")});
        EXPECT_TRUE(Write(a)) << size;
        ASSERT_FALSE(sim.Controllers().History().empty()) << size;
        EXPECT_EQ((std::vector<std::uint8_t>{0x01, 0x00}),
                  std::vector<std::uint8_t>(sim.Controllers().History()[0].cdb.begin() + 7,
                                            sim.Controllers().History()[0].cdb.begin() + 9))
            << size;
    }
    // Accepted ids by family: 1 on SORVANI, 8 on CRANETH; 260 is sent as 4.
    const struct {
        const char* family;
        const char* id;
        std::uint8_t sent;
    } accepted[] = {{"SORVANI", "1", 1}, {"CRANETH", "8", 8}, {"OMBRIX", "260", 4}, {"OMBRIX", " 7", 7}};
    // 260 is 0x104 and only the low byte 0x04 fits the block, so it goes out as id 4. The id 7 is
    // accepted although no family in the offer table lists it, so the write refuses particular ids
    // rather than taking only the offered ones.
    for (const auto& c : accepted) {
        SetFamily(c.family);
        sim.Controllers().ClearHistory();
        EXPECT_TRUE(Write(Image(image, c.id))) << c.family << " " << c.id;
        ASSERT_FALSE(sim.Controllers().History().empty());
        EXPECT_EQ(c.sent, sim.Controllers().History()[0].cdb[2]) << c.id;
    }
    // The read: id 1 off its families, missing names (the last named).
    SetFamily("MILTROVA");
    // With both arguments missing the read names the id, which it looks at after the file name.
    EXPECT_EQ(NV::ATTR_NAME_BMIC_I2C_ID, Read({}).getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
              Read(ToFile(dir + "/x", "1")).getValueFor(Status::ATTR_NAME_STATUS));
    // The write refuses 8 outside its families, but the read does not make that check.
    EXPECT_TRUE(Read(ToFile(dir + "/eight", "8"))) << "the id 8 is taken though never offered";
}

class NvramStuck : public Nvram {
protected:
    // Id 4 is listed as stuck, so the simulated NVRAM does not come to hold the image even though
    // the write command itself is accepted.
    NvramStuck() : Nvram(HostWith(R"("enclosures": [)" + Backplane(1, 8) + R"(], "stuckNvram": [4])")) {}
};

TEST_F(NvramStuck, AReadBackThatDiffersFailsTheWriteInsteadOfReportingSuccess) {
    const Core::OperationReturn result = Write(Image(Pattern(256, 9), "4"));
    EXPECT_FALSE(result);
    EXPECT_EQ(FR::ATTR_VALUE_OPERATION_FAILURE_REASON_NVRAM_VERIFY_FAILED,
              result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    // The difference is found by the read-back, and the write is not tried again after it.
    EXPECT_EQ(2u, sim.Controllers().History().size());
}

TEST_F(Nvram, AFileThatCannotBeWrittenFailsTheReadInsteadOfReportingSuccess) {
    // The NVRAM is given known contents first, so the reads below have data to deliver and fail
    // only on the file side.
    ASSERT_TRUE(Write(Image(Pattern(256, 4), "4")));
    // No such directory: nothing is created.
    Core::OperationReturn missing = Read(ToFile(dir + "/absent/nvram.bin", "4"));
    EXPECT_FALSE(missing);
    EXPECT_EQ(FR::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_WRITE_ERROR,
              missing.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    // The system's error number is passed on as decimal text, so a caller can tell a missing
    // directory from a full disk.
    EXPECT_EQ(std::to_string(ENOENT), missing.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO));

    // A link at the path is not followed: its target stays as it was.
    const std::string target = dir + "/target";
    std::ofstream(target) << "kept";
    ASSERT_EQ(0, ::symlink(target.c_str(), (dir + "/link").c_str()));
    EXPECT_FALSE(Read(ToFile(dir + "/link", "4")));
    // The failed result alone would not show that the file behind the link was left untouched.
    EXPECT_EQ("kept", Contents(target));

    // A short write: the file may grow no further than 100 bytes.
    struct rlimit old;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    small.rlim_cur = 100;
    // Growing a file past the limit raises SIGXFSZ, which by default ends the process. While it is
    // ignored, write() returns an error instead and the operation can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    // The limit holds for the whole process, so it is lifted straight after this call and before
    // any check that might write output of its own.
    const Core::OperationReturn shortWrite = Read(ToFile(dir + "/short", "4"));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(shortWrite);
    EXPECT_EQ(FR::ATTR_VALUE_OPERATION_FAILURE_REASON_FILE_WRITE_ERROR,
              shortWrite.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    // and leaves no partial file behind.
    struct stat status;
    // lstat looks at the name itself, so even a link left at the path would count as something
    // left behind.
    EXPECT_NE(0, ::lstat((dir + "/short").c_str(), &status));
}

class NvramFaulted : public Nvram {
protected:
    // Opcode 70 is 0x46, byte 6 of both the write and the read block. The fault strikes once, and
    // as the write goes out first it is the one that meets it.
    NvramFaulted()
        : Nvram(HostWith(R"("enclosures": [)" + Backplane(1, 8) + R"(], "firmwareFaults": [{"opcode": 70, "times": 1}])")) {}
};

TEST_F(NvramFaulted, AFaultAtTheWriteLeavesTheNvramUnchangedAndFails) {
    EXPECT_FALSE(Write(Image(Pattern(256, 6), "4")));
    // The write was the first to touch id 4, so an unchanged NVRAM means that there is no entry
    // for it at all.
    EXPECT_TRUE(Stored(4).empty());
    EXPECT_EQ(1u, sim.Controllers().History().size()) << "no read-back after a failed write";
}

class NvramWithoutBackplanes : public Nvram {
protected:
    // With no enclosures on the host, only ids that do not depend on a backplane can remain.
    NvramWithoutBackplanes() : Nvram(HostWith("")) {}
};

TEST_F(NvramWithoutBackplanes, NoBackplaneIsNotFoundExceptWhereEightIsOffered) {
    SetFamily("MILTROVA");
    // MILTROVA offers nothing but the backplane's id, so no id is left. The capability tree and
    // the filter have to agree on the reason.
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND, Offer<Operations::WriteFlashNVRAM>());
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND,
              Operations::WriteFlashNVRAM().pFilter()->apply(controller).getValueFor(kReason));
    SetFamily("CRANETH");
    // CRANETH can write id 8 without any backplane, so the write stays available. The read does
    // not offer 8 and so is refused for the same family.
    EXPECT_EQ("8", Offer<Operations::WriteFlashNVRAM>());
    EXPECT_EQ(FR::ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND, Offer<Operations::ReadNVRAM>());
}

} // namespace
