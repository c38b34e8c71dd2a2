// The configuration data read on the simulated host: the reserved
// information sectors of a controller's drives, grouped by image, with the
// creating controller's serial per drive; the reads it sends (READ(16) for
// a sector above or across 2^32), the sizes it refuses to read, the rapid
// parity initialisation stop and its filter.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/Filter.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/operations/ReadConfigurationData.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/common/LowMemoryChild.h"
#include "tests/diagnostics/DiagnosticTreePrinter.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
using DiscoverySim::DevicePtr;
typedef std::vector<std::string> Lines;

std::string Drive(int bay, const std::string& extra) {
    return R"({"port": "1I", "box": 1, "bay": )" + std::to_string(bay) +
           R"(, "blocks": 9000000000, "model": "M", "serial": "D)" + std::to_string(bay) + "\"" + extra + "}";
}

// Drives 0 and 1 of array A carry 16-block sectors, drive 2 (no array) a
// 12-block one above 2^32, drive 3 none; extra goes to drive 1, where a
// field given again takes the place of the default.
std::string Host(const std::string& drive1, const std::string& ldStatus = "OK") {
    return nlohmann::json::parse(R"({"controllers": [
  {"serial": "SER-CFG-0001", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [)" +
           Drive(1, R"(, "risStart": 100, "risBlocks": 16)") + ",\n" +
           Drive(2, R"(, "risStart": 100, "risBlocks": 16)" + drive1) + ",\n" +
           Drive(3, R"(, "risStart": 4294967296, "risBlocks": 12)") + ",\n" + Drive(4, "") + R"(],
   "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
     {"number": 1, "raid": "1", "blocks": 1000},
     {"number": 2, "raid": "1", "blocks": 1000, "status": ")" +
           ldStatus + R"("}]}]}]})").dump();
}

class ConfigurationData : public DiscoverySim::Test {
protected:
    explicit ConfigurationData(const std::string& json = Host("")) : DiscoverySim::Test(json) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
        ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
        sim.Controllers().ClearHistory();
    }
    Operations::DiagnosticNode Read() {
        const Core::OperationReturn result = Run<Operations::ReadConfigurationData>(controller);
        EXPECT_TRUE(result);
        const Core::AttributeValue value = result.getPublicValueFor(Tree::ATTR_NAME_DIAGNOSTIC_DATA);
        return static_cast<Operations::DiagnosticNode>(value);
    }
    // The tree with every image shortened to its size.
    static Lines Outline(const Operations::DiagnosticNode& root) {
        Lines out;
        for (std::string line : DiagnosticTree::Lines(root)) {
            const std::string::size_type buffer = line.find("NAME=bBuffer");
            if (buffer != std::string::npos)
                line = line.substr(0, line.find(" VALUE=")) + " VALUE=...";
            out.push_back(line);
        }
        return out;
    }
    // The wDeviceNumber values of each group, in tree order.
    static Lines Groups(const Operations::DiagnosticNode& root) {
        Lines groups;
        for (const std::string& line : DiagnosticTree::Lines(root)) {
            const std::string key = "NAME=wDeviceNumber ";
            if (line.find(key) != std::string::npos)
                groups.push_back(line.substr(line.find("VALUE=") + 6));
        }
        return groups;
    }
    // (opcode, first block, bytes) of each drive read sent.
    struct Read_ {
        int opcode;
        unsigned long long lba;
        unsigned int bytes;
        bool operator==(const Read_& o) const { return opcode == o.opcode && lba == o.lba && bytes == o.bytes; }
        friend void PrintTo(const Read_& r, std::ostream* os) {
            *os << "{" << std::hex << "0x" << r.opcode << std::dec << ", " << r.lba << ", " << r.bytes << "}";
        }
    };
    std::vector<Read_> Reads() {
        std::vector<Read_> out;
        for (const Sim::Command& c : sim.Controllers().History()) {
            if (c.cdb.empty() || (c.cdb[0] != 0x28 && c.cdb[0] != 0x88))
                continue;
            unsigned long long lba = 0;
            const std::size_t width = c.cdb[0] == 0x28 ? 4 : 8;
            for (std::size_t i = 0; i < width; ++i)
                lba = (lba << 8) | c.cdb[2 + i];
            out.push_back({c.cdb[0], lba, c.dataLength});
        }
        return out;
    }

    DevicePtr controller;
};

TEST_F(ConfigurationData, EqualImagesGroupedWithCreatorsAndSignature) {
    const Lines tree = Outline(Read());
    const std::string serial = "SER-CFG-0001\\0\\0\\0\\0";
    const Lines expected = {
        "DIAGNOSTIC_DATA",
        "  STRUCTURE NAME=CREATED_BY_DATA",
        "    MEMBER NAME=DeviceNumber 0 controller creation ID SIZE=16 TYPE=char [] VALUE=" + serial,
        "    MEMBER NAME=DeviceNumber 1 controller creation ID SIZE=16 TYPE=char [] VALUE=" + serial,
        "    MEMBER NAME=DeviceNumber 2 controller creation ID SIZE=16 TYPE=char [] VALUE=" + serial,
        "  STRUCTURE NAME=CONFIGURATION_DATA",
        "    MEMBER NAME=wDeviceNumber SIZE=2 TYPE=WORD [] VALUE=0x0003",
        "      INDEX ASSOCIATION={DEVICE_NUMBER=3} VALUE=3",
        "    MEMBER NAME=bBuffer SIZE=0 TYPE=BYTE [] VALUE=...",
        "  STRUCTURE NAME=CONFIGURATION_DATA",
        "    MEMBER NAME=wDeviceNumber SIZE=2 TYPE=WORD [] VALUE=0x0002",
        "      INDEX ASSOCIATION={DEVICE_NUMBER=2} VALUE=2",
        "    MEMBER NAME=sRISSignature SIZE=8 TYPE=char [] VALUE=QRDV_RIS",
        "    MEMBER NAME=bBuffer SIZE=6144 TYPE=BYTE [] VALUE=...",
        "  STRUCTURE NAME=CONFIGURATION_DATA",
        "    MEMBER NAME=wDeviceNumber SIZE=4 TYPE=WORD [] VALUE=0x0000 0x0001",
        "      INDEX ASSOCIATION={DEVICE_NUMBER=0} VALUE=0",
        "      INDEX ASSOCIATION={DEVICE_NUMBER=1} VALUE=1",
        "    MEMBER NAME=sRISSignature SIZE=8 TYPE=char [] VALUE=QRDV_RIS",
        "    MEMBER NAME=bBuffer SIZE=8192 TYPE=BYTE [] VALUE=...",
    };
    EXPECT_EQ(expected, tree);
}

TEST_F(ConfigurationData, SectorsAreReadInEightsOrSinglyAndAbove4GiBWithReadSixteen) {
    Read();
    std::vector<Read_> expected = {{0x28, 100, 4096}, {0x28, 108, 4096}, {0x28, 100, 4096}, {0x28, 108, 4096}};
    for (unsigned long long b = 0; b < 12; ++b)
        expected.push_back({0x88, (1ull << 32) + b, 512});
    EXPECT_EQ(expected, Reads());
}

// Drive 1's sector starts 4 blocks below 2^32: its blocks cross it.
class SectorAcross2To32 : public ConfigurationData {
protected:
    SectorAcross2To32() : ConfigurationData(Host(R"(, "risStart": 4294967292)")) {}
};

TEST_F(SectorAcross2To32, IsReadWithReadSixteenNotAtWrappedBlockNumbers) {
    // Read where it lies, drive 1's image is drive 0's: both stand in one group.
    EXPECT_EQ(Lines({"0x0003", "0x0002", "0x0000 0x0001"}), Groups(Read()));
    std::vector<Read_> expected = {{0x28, 100, 4096}, {0x28, 108, 4096}, {0x88, 4294967292ull, 4096},
                                   {0x88, 4294967300ull, 4096}};
    for (unsigned long long b = 0; b < 12; ++b)
        expected.push_back({0x88, (1ull << 32) + b, 512});
    EXPECT_EQ(expected, Reads());
}

TEST_F(ConfigurationData, FilterRefusesWithoutDrivesAndOnTheOtherFamily) {
    Common::shared_ptr<Core::Filter> filter = Operations::ReadConfigurationData().pFilter();
    const auto reason = [&] { return filter->apply(controller).getValueFor(Reason::ATTR_NAME_UNAVAILABLE_REASON); };
    const auto set = [&](const char* name, const char* value) {
        controller->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    };
    set(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "4");
    EXPECT_TRUE(filter->apply(controller));
    set(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "0");
    EXPECT_EQ(Interface::DiagnosticMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_COUNT_ZERO,
              reason());
    set(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "4");
    set(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR);
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, reason());
}

// Drive 1's sector: a failed later read and a first read without a mark
// leave it out; a size under 4208 bytes puts it under the empty key unread,
// while one above 16 MiB is read like any other; an image of its own (an older signature) forms its own
// group, sorted by its bytes.
struct DriveCase {
    const char* name;
    const char* extra;
    Lines groups; // the wDeviceNumber values, in tree order
};

class ConfigurationDataCase : public ConfigurationData, public ::testing::WithParamInterface<DriveCase> {
protected:
    ConfigurationDataCase() : ConfigurationData(Host(GetParam().extra)) {}
};

TEST_P(ConfigurationDataCase, DriveOneEndsWhereItsSectorSays) { EXPECT_EQ(GetParam().groups, Groups(Read())); }

INSTANTIATE_TEST_SUITE_P(
    Sectors, ConfigurationDataCase,
    ::testing::Values(DriveCase{"ALaterReadFailsLeftOut", R"(, "failReadAt": 110)", {"0x0003", "0x0002", "0x0000"}},
                      DriveCase{"NoMarkLeftOut", R"(, "risImage": "00")", {"0x0003", "0x0002", "0x0000"}},
                      // The sector's size is the drive's word: only the host's
                      // memory bounds it.
                      DriveCase{"OverSixteenMiBReadIntoItsOwnGroup", R"(, "risBlocks": 32776)",
                                {"0x0003", "0x0002", "0x0000", "0x0001"}},
                      DriveCase{"TooShortForTheCreatorUnread", R"(, "risBlocks": 8)", {"0x0001 0x0003", "0x0002", "0x0000"}},
                      DriveCase{"OlderSignatureOwnGroup", R"(, "risImage": "0054525556414C4B")",
                                {"0x0003", "0x0002", "0x0000", "0x0001"}}),
    [](const ::testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

// Drive 1 states a sector of 2^32 - 1 blocks of 512 bytes.
class UnallocatableSector : public ConfigurationData {
protected:
    UnallocatableSector() : ConfigurationData(Host(R"(, "risBlocks": 4294967295)")) {}
};

TEST_F(UnallocatableSector, AnUnallocatableImageLeavesTheDriveOutNotACrash) {
    SKIP_WITHOUT_ADDRESS_SPACE_CAP();
    LowMemoryChild::ExpectHolds([this] {
        const Core::OperationReturn result = Run<Operations::ReadConfigurationData>(controller);
        if (!result)
            return false;
        const Operations::DiagnosticNode root =
            static_cast<Operations::DiagnosticNode>(result.getPublicValueFor(Tree::ATTR_NAME_DIAGNOSTIC_DATA));
        // Drive 1 is in no group and not read; the others are read as ever.
        std::vector<Read_> expected = {{0x28, 100, 4096}, {0x28, 108, 4096}};
        for (unsigned long long b = 0; b < 12; ++b)
            expected.push_back({0x88, (1ull << 32) + b, 512});
        return Groups(root) == Lines({"0x0003", "0x0002", "0x0000"}) && Reads() == expected;
    });
}

// Drive 1 states a sector of 320 MiB, its signature in the first block on
// its medium: the child holds it once, but not again as its group's key.
class SectorHeldOnce : public ConfigurationData {
protected:
    SectorHeldOnce() : ConfigurationData(Host(R"(, "risBlocks": 655360)")) {}
    void SetUp() override {
        ConfigurationData::SetUp();
        std::vector<std::uint8_t> first(512, 0);
        std::memcpy(first.data() + 8, "QRDV_RIS", 8);
        std::string error;
        ASSERT_TRUE(sim.ChangeController(0, [&](Sim::Controller& c) {
            c.drives[1].media[100] = first;
            return Sim::Touched::Contents;
        }, error)) << error;
        sim.Controllers().ClearHistory();
    }
};

TEST_F(SectorHeldOnce, AnImageTheHostCannotHoldTwiceLeavesItsDriveOutInsteadOfACrash) {
    SKIP_WITHOUT_ADDRESS_SPACE_CAP();
    LowMemoryChild::ExpectHolds([this] {
        const Core::OperationReturn result = Run<Operations::ReadConfigurationData>(controller);
        if (!result)
            return false;
        const Operations::DiagnosticNode root =
            static_cast<Operations::DiagnosticNode>(result.getPublicValueFor(Tree::ATTR_NAME_DIAGNOSTIC_DATA));
        // Drive 1 is in no group; the others are grouped as ever.
        return Groups(root) == Lines({"0x0003", "0x0002", "0x0000"});
    });
}

TEST_F(ConfigurationData, FailedIdentifiesPublishNothingOrListDrivesUnread) {
    const auto failReads = [&](std::vector<std::uint8_t> opcodes) {
        std::string error;
        ASSERT_TRUE(sim.ChangeController(0, [&](Sim::Controller& c) {
            c.failingReads = opcodes;
            return Sim::Touched::Contents;
        }, error)) << error;
        sim.Controllers().ClearHistory();
    };
    failReads({0x15});
    EXPECT_EQ(Lines({"DIAGNOSTIC_DATA", "  STRUCTURE NAME=CREATED_BY_DATA", "  STRUCTURE NAME=CONFIGURATION_DATA",
                     "    MEMBER NAME=wDeviceNumber SIZE=8 TYPE=WORD [] VALUE=0x0000 0x0001 0x0002 0x0003",
                     "      INDEX ASSOCIATION={DEVICE_NUMBER=0} VALUE=0", "      INDEX ASSOCIATION={DEVICE_NUMBER=1} VALUE=1",
                     "      INDEX ASSOCIATION={DEVICE_NUMBER=2} VALUE=2", "      INDEX ASSOCIATION={DEVICE_NUMBER=3} VALUE=3",
                     "    MEMBER NAME=bBuffer SIZE=0 TYPE=BYTE [] VALUE=..."}),
              Outline(Read()));
    EXPECT_TRUE(Reads().empty());

    failReads({0x11});
    const Core::OperationReturn failed = Run<Operations::ReadConfigurationData>(controller);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.hasAttribute(Tree::ATTR_NAME_DIAGNOSTIC_DATA));
}

class RapidParity : public ConfigurationData {
protected:
    RapidParity() : ConfigurationData(Host("", "RPI In Progress")) {}
};

TEST_F(RapidParity, NoDriveIsReadAndOnlyTheEmptyCreatorListStands) {
    EXPECT_EQ(Lines({"DIAGNOSTIC_DATA", "  STRUCTURE NAME=CREATED_BY_DATA"}), DiagnosticTree::Lines(Read()));
    EXPECT_TRUE(Reads().empty());
}

} // namespace
