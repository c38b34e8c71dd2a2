#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/host/Host.h"
#include "system/BootUtils.h"
#include "tests/system/BootState.h"
#include "tests/system/FirmwareFixture.h"

using Core::SysMod::BootOrder;
using Core::SysMod::BootUtils;
using Core::SysMod::IPLTable;

namespace {

const char* const kFloppy = "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY";
const char* const kHD = "ATTR_VALUE_BOOT_DEVICE_ORDER_HD";
const char* const kCDROM = "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM";
const char* const kPXE = "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE";

// Boot records taken from a fixture, as if just read.
void LoadRecords(const std::string& bytes, int length) {
    ASSERT_LE(bytes.size(), sizeof BootUtils::m_records);
    std::memset(BootUtils::m_records, 0, sizeof BootUtils::m_records);
    std::memcpy(BootUtils::m_records, bytes.data(), bytes.size());
    BootUtils::m_length = length;
    BootUtils::m_valid = true;
}

std::string Record(unsigned int id, unsigned char slot, unsigned char bus = 0, unsigned char function = 0,
                   unsigned char added = 1) {
    const unsigned char r[8] = {static_cast<unsigned char>(id >> 24), static_cast<unsigned char>(id >> 16),
                                static_cast<unsigned char>(id >> 8),  static_cast<unsigned char>(id),
                                slot, bus, function, added};
    return std::string(reinterpret_cast<const char*>(r), 8);
}

std::string Records() { return std::string(reinterpret_cast<const char*>(BootUtils::m_records), 256); }

// A BIOS segment whose IPL table holds entries of these device types.
std::string Segment(const std::vector<unsigned short>& types, unsigned int marker = 0x100) {
    std::string s(0x10000, '\0');
    s.replace(marker, 4, "$IPL");
    for (std::size_t i = 0; i < types.size() && marker + 4 + 16 * i + 1 < s.size(); ++i) {
        s[marker + 4 + 16 * i] = static_cast<char>(types[i] & 0xFF);
        s[marker + 4 + 16 * i + 1] = static_cast<char>(types[i] >> 8);
    }
    return s;
}

class BootRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        ResetBootState();
    }
    void TearDown() override { ResetBootState(); }
    Sim::Host host;
};

TEST_F(BootRecordsTest, LookupInARecordTable) {
    LoadRecords(FirmwareFixture("boot-records.hex"), 40);
    struct Case {
        unsigned char slot;
        unsigned int id;
        int index;
    } cases[] = {
        {3, 0xFE597A03, 0}, {1, 0xFE577A02, 2}, {2, 0xFE577A01, 3},
        {4, 0xFE577A02, 4},                        // same id, other slot
        {5, 0xFE577A02, -1}, {3, 0x037A59FE, -1},  // no slot; id bytes reversed
        {0, 0xFE59FFFF, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, BootUtils::GetIndexInBootRecord(c.slot, c.id)) << c.slot << " " << std::hex << c.id;
    EXPECT_TRUE(BootUtils::IsBootController(3, 0xFE597A03));
    EXPECT_FALSE(BootUtils::IsBootController(1, 0xFE577A02));

    // Only the records within the length are looked at.
    LoadRecords(FirmwareFixture("boot-records.hex"), 16);
    EXPECT_EQ(-1, BootUtils::GetIndexInBootRecord(1, 0xFE577A02));
    LoadRecords(FirmwareFixture("boot-records.hex"), 7);
    EXPECT_EQ(-1, BootUtils::GetIndexInBootRecord(3, 0xFE597A03));
    EXPECT_TRUE(BootUtils::IsBootController(3, 0xFE597A03));
    LoadRecords(FirmwareFixture("boot-records.hex"), 0);
    EXPECT_FALSE(BootUtils::IsBootController(3, 0xFE597A03));
}

TEST_F(BootRecordsTest, FirstReadLeavesAnEmptyTableOfFullLength) {
    BootUtils::m_length = 3;
    EXPECT_EQ(-1, BootUtils::GetIndexInBootRecord(1, 0xFE597A03));
    EXPECT_TRUE(BootUtils::m_valid);
    EXPECT_EQ(256, BootUtils::m_length);
    EXPECT_EQ(std::string(256, '\0'), Records());
}

TEST_F(BootRecordsTest, AddingARecord) {
    // An empty table of full length starts again at record 0.
    BootUtils::m_valid = true;
    EXPECT_EQ(0, BootUtils::AddControllerToBootRecords(0xFE577A02, 2, 0x0A, 1));
    EXPECT_EQ(Record(0xFE577A02, 2, 0x0A, 1) + std::string(248, '\0'), Records());
    EXPECT_TRUE(BootUtils::m_valid);   // read again after the write

    // A table holding three records: the new one goes fourth.
    LoadRecords(Record(1, 1) + Record(2, 2) + Record(3, 3), 24);
    EXPECT_EQ(3, BootUtils::AddControllerToBootRecords(0xFE577A01, 7, 0x21, 0));
    EXPECT_EQ(Record(0xFE577A01, 7, 0x21, 0), Records().substr(24, 8));
    EXPECT_EQ(Record(3, 3), Records().substr(16, 8));

    // A full table with anything in it takes no record and writes nothing.
    std::string full(256, '\0');
    full[255] = 1;
    LoadRecords(full, 256);
    EXPECT_EQ(-1, BootUtils::AddControllerToBootRecords(0xFE577A01, 7, 0x21, 0));
    EXPECT_EQ(full, Records());
    EXPECT_TRUE(BootUtils::m_valid);
}

TEST_F(BootRecordsTest, MovingARecordToTheFront) {
    std::string table;
    for (unsigned int i = 0; i < 32; ++i)
        table += Record(0x1000 + i, static_cast<unsigned char>(i));
    LoadRecords(table, 256);
    BootUtils::FixupBootRecords(5);
    std::string moved = Records();
    EXPECT_EQ(table.substr(40, 8), moved.substr(0, 8));
    EXPECT_EQ(table.substr(0, 40), moved.substr(8, 40));   // records 0-4 become 1-5
    EXPECT_EQ(table.substr(48), moved.substr(48));

    // The pinned record at position 1 stays there.
    table.replace(8, 4, "\x0E\x11\xFF\xFF");
    LoadRecords(table, 256);
    BootUtils::FixupBootRecords(4);
    moved = Records();
    EXPECT_EQ(table.substr(32, 8), moved.substr(0, 8));
    EXPECT_EQ(table.substr(8, 8), moved.substr(8, 8));
    EXPECT_EQ(table.substr(0, 8), moved.substr(16, 8));
    EXPECT_EQ(table.substr(16, 16), moved.substr(24, 16));
    EXPECT_EQ(table.substr(40), moved.substr(40));
}

TEST_F(BootRecordsTest, SetBootControllerCannotStoreOnThisHost) {
    LoadRecords(FirmwareFixture("boot-records.hex"), 40);
    EXPECT_FALSE(BootUtils::SetBootController(9, 0xFE577A02));   // no record
    EXPECT_TRUE(BootUtils::SetBootController(3, 0xFE597A03));    // already first
    EXPECT_TRUE(BootUtils::m_valid);
    // The boot records variable is not kept here: the store fails.
    EXPECT_FALSE(BootUtils::SetBootController(2, 0xFE577A01));
}

TEST_F(BootRecordsTest, BootControllerIdAsText) {
    LoadRecords(Record(0xFE577A01, 1), 8);
    std::string text;
    EXPECT_EQ(0xFE577A01u, BootUtils::GetBootControlerPciID(text));
    EXPECT_EQ("-27821567", text);
    LoadRecords(Record(0x7A01FE57, 1), 8);
    EXPECT_EQ(0x7A01FE57u, BootUtils::GetBootControlerPciID(text));
    EXPECT_EQ("2046950999", text);
}

TEST_F(BootRecordsTest, DeleteLastRecordClearsIt) {
    LoadRecords(Record(1, 1) + Record(2, 2) + Record(3, 3), 24);
    BootUtils::DeleteLastRecord();
    EXPECT_EQ(Record(1, 1) + Record(2, 2) + std::string(240, '\0'), Records());
}

// --- IPL table and boot order ------------------------------------------------

TEST_F(BootRecordsTest, IplTableFromTheBiosSegment) {
    Sim::AddBiosSegment(host, FirmwareFixture("bios-segment.hex"));
    IPLTable table;
    table.Init();
    ASSERT_EQ(5u, table.count());
    struct Case {
        unsigned int index;
        unsigned short type;
        const char* name;
        const char* description;
        unsigned char l1, l2, l3;
    } cases[] = {
        {0, 0x0001, kFloppy, "Floppy Drive (A:)", 0, 0, 0},
        {1, 0x0003, kCDROM, "CD-ROM Drive", 0, 0, 0},
        {2, 0x0002, kHD, "Hard Drive C: (Embedded RAID)", 5, 3, 2},
        {3, 0x0080, kPXE, "Embedded LOM PXE", 2, 1, 0},
        {4, 0x1042, "", "TAIL!", 0, 0, 0},   // unknown type; text ends with the segment
        {9, 0x1042, "", "TAIL!", 0, 0, 0},   // beyond the table: the last entry
    };
    for (const Case& c : cases) {
        const IPLTable::_IPL_TABLE_ENTRY& e = table[c.index];
        EXPECT_EQ(c.type, e.deviceType) << c.index;
        EXPECT_EQ(std::string(c.name), std::string(e.typeName)) << c.index;
        EXPECT_EQ(std::string(c.description), std::string(e.description)) << c.index;
        EXPECT_EQ(c.l1, e.location1) << c.index;
        EXPECT_EQ(c.l2, e.location2) << c.index;
        EXPECT_EQ(c.l3, e.location3) << c.index;
    }
    EXPECT_TRUE(table[0].typeName == "attr_value_boot_device_order_floppy");
    EXPECT_EQ(5u, table.count());
}

TEST_F(BootRecordsTest, IplTableMarkerPlacement) {
    struct Case {
        unsigned int marker;
        unsigned int entries;
    } cases[] = {
        {0xFFEC, 1},   // one whole entry fits after the marker
        {0xFFED, 0},   // the marker ends past 0xFFF0
        {0xFFFC, 0},
    };
    for (const Case& c : cases) {
        host.AddMemory(0xF0000, Segment({0x0002, 0x0003}, c.marker));
        IPLTable table;
        table.Init();
        EXPECT_EQ(c.entries, table.count()) << std::hex << c.marker;
    }

    // No marker at all: nothing.
    Sim::AddBiosSegment(host, std::string());
    IPLTable empty;
    empty.Init();
    EXPECT_EQ(0u, empty.count());
}

TEST_F(BootRecordsTest, LookupsInAnEmptyIplTableStoreNoStandInThatALaterReadWouldTakeAsItsLastEntry) {
    Sim::AddBiosSegment(host, std::string());
    IPLTable table;
    table.Init();
    EXPECT_EQ(0, table[0].deviceType);
    EXPECT_TRUE(table[7].typeName.empty());
    EXPECT_EQ(0u, table.count());
    // Once the firmware's table is read, an index beyond it names its real last entry.
    host.AddMemory(0xF0000, Segment({0x0002, 0x0003}));
    table.Init();
    ASSERT_EQ(2u, table.count());
    EXPECT_EQ(std::string(kCDROM), std::string(table[9].typeName));
}

TEST_F(BootRecordsTest, IplTableKeepsItsEntriesWhenTheSegmentCannotBeRead) {
    host.AddMemory(0xF0000, Segment({0x0002, 0x0003, 0x0006}));
    IPLTable table;
    table.Init();
    ASSERT_EQ(3u, table.count());
    ASSERT_TRUE(host.Remove("/dev/mem"));
    table.Init();
    EXPECT_EQ(3u, table.count());
    EXPECT_EQ(std::string(kCDROM), std::string(table[1].typeName));
}

TEST_F(BootRecordsTest, OrderAtItsStartValueNamesEntryZero) {
    Sim::AddBiosSegment(host, FirmwareFixture("bios-segment.hex"));
    Common::list<std::string> order = BootOrder::GetOrder();
    EXPECT_EQ(15u, order.size());
    for (const std::string& name : order)
        EXPECT_EQ(kFloppy, name);
}

TEST_F(BootRecordsTest, OrderIndexesBeyondTheTableNameTheLastEntry) {
    host.AddMemory(0xF0000, Segment({0x0002, 0x0003, 0x0006}));
    BootOrder::UpdateRecords();
    const unsigned char order[16] = {20, 255, 0, 1, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    std::memcpy(BootOrder::m_order, order, sizeof order);
    std::vector<std::string> names;
    for (const std::string& n : BootOrder::GetOrder())
        names.push_back(n);
    EXPECT_EQ((std::vector<std::string>{kPXE, kHD, kCDROM}), names);
}

TEST_F(BootRecordsTest, SetFirstBootDeviceMovesTheFirstMatchButCannotStore) {
    Sim::AddBiosSegment(host, FirmwareFixture("bios-segment.hex"));
    BootOrder::UpdateRecords();
    const unsigned char order[16] = {0, 1, 3, 2, 2, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    std::memcpy(BootOrder::m_order, order, sizeof order);

    std::string lower = "attr_value_boot_device_order_hd";
    EXPECT_FALSE(BootOrder::SetFirstBootDevice(lower));   // names match exactly
    EXPECT_EQ(0, std::memcmp(order, BootOrder::m_order, 16));
    EXPECT_TRUE(BootOrder::m_valid);

    std::string hd = kHD;
    EXPECT_FALSE(BootOrder::SetFirstBootDevice(hd));      // the store fails on this host
    const unsigned char moved[16] = {2, 0, 1, 3, 2, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(0, std::memcmp(moved, BootOrder::m_order, 16));
    EXPECT_FALSE(BootOrder::m_valid);

    // A failed read keeps the order as it was.
    std::vector<std::string> names;
    for (const std::string& n : BootOrder::GetOrder())
        names.push_back(n);
    EXPECT_EQ((std::vector<std::string>{kHD, kFloppy, kCDROM, kPXE, kHD}), names);
}

} // namespace
