/*
 * Checks the text form of a device handle and the device node opened from it. A handle is 28
 * fields joined by CR LF: toDeviceInfo joins a property table, toPropertyTable splits the text
 * again, and the field readers pick single values out of it by position. The first group of tests
 * pins down what these functions give for missing, short, overlong or malformed text. The second
 * builds OpenDeviceNode from a table or a path against a simulated host and checks which nodes are
 * really opened, which error is kept and when the descriptor is closed.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "sim/host/Host.h"
#include "system/SysModUtils.h"

using namespace Core::SysMod;

namespace {

// Builds a handle from a few numbered fields and leaves the others empty, so a test shows just the
// fields it depends on. Indexes are not checked and must be below PROPERTY_COUNT.
std::string Handle(std::initializer_list<std::pair<int, std::string>> fields) {
    PropertyTable table;
    for (const auto& f : fields)
        table[f.first] = f.second;
    return toDeviceInfo(table);
}

TEST(DeviceHandle, JoinsAndSplitsTwentyEightFields) {
    PropertyTable empty;
    std::string joined = toDeviceInfo(empty);
    // 28 empty fields need 27 separators of two characters each, which makes 54.
    EXPECT_EQ(joined.size(), 54u);
    EXPECT_EQ(joined.substr(0, 4), "\r\n\r\n");

    PropertyTable table;
    for (int i = 0; i < PROPERTY_COUNT; ++i)
        table[i] = "f" + std::to_string(i);
    std::string handle = toDeviceInfo(table);
    // The text ends with the last field itself; no separator follows it.
    EXPECT_EQ(handle.compare(handle.size() - 5, 5, "\r\nf27"), 0);
    PropertyTable back;
    // The leftover value shows whether the split overwrites what the table held. Splitting the
    // all-empty handle further down checks the same for all 28 fields.
    back[5] = "stale";
    toPropertyTable(handle, back);
    for (int i = 0; i < PROPERTY_COUNT; ++i)
        EXPECT_EQ(back[i], table[i]) << i;

    toPropertyTable(joined, back);
    for (int i = 0; i < PROPERTY_COUNT; ++i)
        EXPECT_EQ(back[i], "") << i;
}

TEST(DeviceHandle, SplitHandlesShortLongAndBareTexts) {
    PropertyTable table;
    // One table serves all the calls in this test, so each split must also blank the fields that
    // the new text does not reach.
    toPropertyTable("only one field", table);
    EXPECT_EQ(table[0], "only one field");
    EXPECT_EQ(table[1], "");

    // Two separators in a row enclose an empty field. If they were merged, d would land in field 2
    // instead of 3.
    toPropertyTable("a\r\nb\r\n\r\nd", table);
    EXPECT_EQ(table[0], "a");
    EXPECT_EQ(table[1], "b");
    EXPECT_EQ(table[2], "");
    EXPECT_EQ(table[3], "d");
    EXPECT_EQ(table[27], "");

    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += (i ? "\r\n" : "") + std::to_string(i);
    toPropertyTable(thirty, table);
    EXPECT_EQ(table[27], "27");   // fields 28 and 29 are dropped

    toPropertyTable("", table);
    EXPECT_EQ(table[0], "");
    // A lone CR or LF is part of a field.
    toPropertyTable("a\rb\nc", table);
    EXPECT_EQ(table[0], "a\rb\nc");
}

TEST(DeviceHandle, FieldReadersOnMissingFields) {
    std::string none;
    EXPECT_EQ(getDeviceUniqueKey(none), "");
    EXPECT_EQ(getDeviceIndex(none), 0);
    EXPECT_EQ(getDeviceType(none), 8);
    EXPECT_EQ(getDeviceBusIndex(none), 0);
    EXPECT_EQ(getPhyIdentifier(none), 0);
    EXPECT_EQ(getParentPhyIdentifier(none), 0);
    EXPECT_EQ(getSasAddress(none), "");
    EXPECT_EQ(getParentSasAddress(none), "");
    EXPECT_TRUE(isSameDevice(none, none));
    // Filled with ones so that a buffer left alone can be told from one set to zero.
    unsigned char bytes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    getSasAddress(none, bytes);
    EXPECT_EQ(bytes[0], 1);   // nothing written
    EXPECT_FALSE(isCellBasedSystem());
}

// The field readers take one field without splitting the whole handle:
// they must read what the split reads, at the last field, past the last
// separator and beyond the twenty-eighth.
TEST(DeviceHandle, FieldReadersReadWhatTheSplitReads) {
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += (i ? "\r\n" : "") + std::to_string(i);
    // The key is field 3, the fourth. The texts put it last, before a trailing separator, nowhere,
    // after a final separator where it is empty, and inside a text of 30 fields.
    const char* const texts[] = {"a\r\nb\r\nc\r\nKEY", "a\r\nb\r\nc\r\nKEY\r\n", "a\r\nb\r\nc", "a\r\nb\r\nc\r\n",
                                 "\r\n\r\n\r\n\r\n", "only one field", "", thirty.c_str()};
    for (const char* text : texts) {
        PropertyTable table;
        toPropertyTable(text, table);
        EXPECT_EQ(table[PROP_DEVICE_BASE_ID], getDeviceUniqueKey(text)) << text;
    }
    // Fixed values are needed as well, because the comparison above would also pass if both ways
    // picked the same wrong field.
    EXPECT_EQ(getDeviceUniqueKey(thirty), "3");
    EXPECT_EQ(getDeviceIndex(thirty), 19);
}

TEST(DeviceHandle, NumberFieldsReadLeadingDigits) {
    EXPECT_EQ(getDeviceIndex(Handle({{19, "42"}})), 42);
    // A leading blank is skipped and reading stops at the first non-digit. Text without leading
    // digits gives 0, so a caller cannot tell it from a real 0. 65537 keeps its low 16 bits, which
    // is 1.
    EXPECT_EQ(getDeviceIndex(Handle({{19, " 7x"}})), 7);
    EXPECT_EQ(getDeviceIndex(Handle({{19, "x7"}})), 0);
    EXPECT_EQ(getDeviceIndex(Handle({{19, "65537"}})), 1);   // 16 bits
    EXPECT_EQ(getDeviceUniqueKey(Handle({{3, "KEY"}})), "KEY");
}

TEST(DeviceHandle, SameDeviceComparesKeyAndAddressOnly) {
    // b differs from a in the node path alone and is still the same device. c differs in the last
    // digit of the address and d in the case of the key, and either is enough to make another
    // device.
    std::string a = Handle({{3, "K"}, {4, "/dev/a"}, {21, "CISS:0000000000000000"}});
    std::string b = Handle({{3, "K"}, {4, "/dev/b"}, {21, "CISS:0000000000000000"}});
    std::string c = Handle({{3, "K"}, {4, "/dev/a"}, {21, "CISS:0000000000000001"}});
    std::string d = Handle({{3, "k"}, {4, "/dev/a"}, {21, "CISS:0000000000000000"}});
    EXPECT_TRUE(isSameDevice(a, b));
    EXPECT_FALSE(isSameDevice(a, c));
    EXPECT_FALSE(isSameDevice(a, d));
}

TEST(DeviceHandle, DeviceTypeCategories) {
    // Names must match in exact case, as sep shows. Names without a category of their own,
    // ARRAY_CONTROLLER among them, share 8 with UNKNOWN and an empty field.
    const std::pair<const char*, int> cases[] = {
        {"PHYSICAL_DRIVE", 0}, {"TAPE_DRIVE", 1}, {"EXPANDER", 5}, {"SEP", 6},
        {"UNKNOWN", 8},        {"", 8},           {"sep", 8},      {"ARRAY_CONTROLLER", 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getDeviceType(Handle({{23, c.first}})), c.second) << c.first;
}

TEST(DeviceHandle, CsmiAndCissAddresses) {
    // Field 21 holds the device's own address and field 24 its parent's. The phy between the
    // colons is decimal, so 12 reads as twelve, while the SAS address is hexadecimal and gives one
    // byte for two digits.
    std::string csmi = Handle({{21, "CSMI:12:5FE57AC012345678"}, {24, "CSMI:3:5FE57A6000000001"}});
    EXPECT_EQ(getPhyIdentifier(csmi), 12);
    EXPECT_EQ(getSasAddress(csmi), "5FE57AC012345678");
    EXPECT_EQ(getParentPhyIdentifier(csmi), 3);
    EXPECT_EQ(getParentSasAddress(csmi), "5FE57A6000000001");
    unsigned char bytes[8] = {};
    getSasAddress(csmi, bytes);
    const unsigned char expected[8] = {0x5F, 0xE5, 0x7A, 0xC0, 0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 8));

    // Without the second colon the phy is not read either, although its digits are there.
    std::string noColon = Handle({{21, "CSMI:12"}});
    EXPECT_EQ(getPhyIdentifier(noColon), 0);
    EXPECT_EQ(getSasAddress(noColon), "");

    std::string ciss = Handle({{21, "CISS:0000000000000000"}});
    EXPECT_EQ(getSasAddress(ciss), "0000000000000000");
    EXPECT_EQ(getPhyIdentifier(ciss), 0);
    // The nines show that a zero address is really written, whereas a missing field leaves the
    // buffer as it was.
    unsigned char zero[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    getSasAddress(ciss, zero);
    for (unsigned char z : zero)
        EXPECT_EQ(z, 0);

    unsigned char three[8] = {};
    getSasAddress(Handle({{21, "CISS:0A0B0C"}}), three);
    EXPECT_EQ(three[0], 0x0A);
    EXPECT_EQ(three[2], 0x0C);
    EXPECT_EQ(three[3], 0);
    EXPECT_EQ(getSasAddress(Handle({{21, "SCSI:1:2:3"}})), "");
    // A longer text gives at most 8 bytes.
    unsigned char guard[10] = {};
    // Ten digit pairs meet a limit of eight bytes. 0x08 is the last one written; without the limit
    // guard[8] would hold 0x09.
    getSasAddress(Handle({{21, "CISS:0102030405060708090A"}}), guard);
    EXPECT_EQ(guard[7], 0x08);
    EXPECT_EQ(guard[8], 0);
}

TEST(DeviceHandle, BusIndex) {
    // The device type decides which byte counts. A physical drive uses the fourth, without its
    // upper bits, so 0xC5 gives 5; a logical device uses the third, here 01 or 02.
    EXPECT_EQ(getDeviceBusIndex(Handle({{21, "CISS:000000C500000000"}, {23, "PHYSICAL_DRIVE"}})), 5);
    EXPECT_EQ(getDeviceBusIndex(Handle({{21, "CISS:0000010000000000"}, {23, "LOCAL_LOGICAL_DEVICE"}})), 1);
    EXPECT_EQ(getDeviceBusIndex(Handle({{21, "CISS:0000020000000000"}, {23, "EXTERNAL_LOGICAL_DEVICE"}})), 2);
    // An address without digits, or one that is not a CISS address, gives bus 0.
    EXPECT_EQ(getDeviceBusIndex(Handle({{21, "CISS:"}})), 0);
    EXPECT_EQ(getDeviceBusIndex(Handle({{21, "CSMI:1:000000C5"}})), 0);
}

TEST(DeviceHandle, ProtocolNames) {
    EXPECT_STREQ(ProtocolName(0), "CISS");
    EXPECT_STREQ(ProtocolName(4), "CSMI_PQI");
    // 6 is a gap between named values, while 9 and 1000 lie past the last name, so the lookup has
    // to be bounded as well as tolerate gaps.
    EXPECT_STREQ(ProtocolName(6), "Unknown");
    EXPECT_STREQ(ProtocolName(8), "ESXnPQI");
    EXPECT_STREQ(ProtocolName(9), "Unknown");
    EXPECT_STREQ(ProtocolName(1000), "Unknown");
}

// ---------------------------------------------------------------- device node

class DeviceNode : public ::testing::Test {
protected:
    void SetUp() override {
        sim.Install();
        sim.AddCharDevice("/dev/ctl0", 10, 1);
        sim.AddCharDevice("/dev/bsg/0:0:0:0", 250, 0);
    }
    // All fields are cleared first because t is reused within a test: a protocol or bus type left
    // by an earlier call could change how the next node is opened.
    const PropertyTable& Table(const std::string& node, const std::string& protocol = "", const std::string& bus = "") {
        for (std::string& f : t)
            f.clear();
        t[PROP_DEVICE_NODE] = node;
        t[PROP_PROTOCOL_TYPE] = protocol;
        t[PROP_BUS_TYPE] = bus;
        t[PROP_DEVICE_BASE_ID] = "KEY";
        return t;
    }
    PropertyTable t;
    Sim::Host sim;
};

TEST_F(DeviceNode, OpensAndClosesTheNode) {
    // Declared outside the block so that the number can be tried after the node is gone. The
    // second close failing with EBADF shows that the destructor has already closed it.
    int fd;
    {
        OpenDeviceNode node(Table("/dev/ctl0", "0"), false);
        ASSERT_TRUE(node.isOpen());
        EXPECT_EQ(node.errorCode(), 0);
        EXPECT_FALSE(node.isBlockSCSIGenericNode());
        EXPECT_EQ(node.deviceKey(), "KEY");
        EXPECT_EQ(node.protocolText(), "0");
        // -1 means that the node text carried no index, which differs from an index of 0.
        EXPECT_EQ(node.deviceIndex(), -1);
        fd = node.descriptor();
        EXPECT_NE(fd, -1);
    }
    EXPECT_EQ(sim.Close(fd), -1);   // closed by the destructor
    EXPECT_EQ(errno, EBADF);
}

TEST_F(DeviceNode, MissingNodeKeepsTheError) {
    OpenDeviceNode node(Table("/dev/missing"), false);
    EXPECT_FALSE(node.isOpen());
    EXPECT_EQ(node.errorCode(), ENOENT);
    EXPECT_EQ(node.descriptor(), -1);
}

TEST_F(DeviceNode, NativeAndNvmeDevicesOpenNoStrayFileNamedByTheirIndexOrAdapter) {
    // A relative file named like the index must never be opened.
    sim.AddCharDevice("3", 10, 3);
    OpenDeviceNode native(Table("3", "7"), false);
    // Open here does not mean that there is a descriptor: native and NVMe nodes report true with
    // descriptor -1, so code about to use the descriptor must ask for the kind first.
    EXPECT_TRUE(native.isOpen());
    EXPECT_TRUE(native.isNative());
    EXPECT_EQ(native.deviceIndex(), 3);
    EXPECT_EQ(native.errorCode(), 0);
    EXPECT_EQ(native.descriptor(), -1);

    // The bus type alone makes this an NVMe node. Its path could be opened, yet it is left alone.
    OpenDeviceNode nvme(Table("/dev/ctl0", "", "NVME"), false);
    EXPECT_TRUE(nvme.isOpen());
    EXPECT_TRUE(nvme.isNVMe());
    EXPECT_EQ(nvme.descriptor(), -1);
    EXPECT_EQ(nvme.errorCode(), 0);
}

TEST_F(DeviceNode, CutsTheDeviceIndexSuffix) {
    OpenDeviceNode node(Table("/dev/ctl0:CSMIDEVID:7", "3"), false);
    EXPECT_TRUE(node.isOpen());
    EXPECT_EQ(node.deviceIndex(), 7);
    EXPECT_EQ(node.path(), "/dev/ctl0");

    // A suffix without digits still counts as one: the rest of the path opens and the index is 0,
    // not -1.
    OpenDeviceNode noDigits("/dev/ctl0:CSMIDEVID:", false);
    EXPECT_TRUE(noDigits.isOpen());
    EXPECT_EQ(noDigits.deviceIndex(), 0);
}

TEST_F(DeviceNode, BlockScsiGenericFlag) {
    // The flag is set although the second argument is false. The node built from a bare path below
    // has no property table behind it, which is why its key and protocol are empty.
    OpenDeviceNode bsg(Table("/dev/bsg/0:0:0:0", "0"), false);
    EXPECT_TRUE(bsg.isOpen());
    EXPECT_TRUE(bsg.isBlockSCSIGenericNode());
    OpenDeviceNode path("/dev/bsg/0:0:0:0", true);
    EXPECT_TRUE(path.isBlockSCSIGenericNode());
    EXPECT_TRUE(path.deviceKey().empty());
    EXPECT_TRUE(path.protocolText().empty());
}

} // namespace
