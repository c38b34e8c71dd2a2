/*
 * Checks how the SMBIOS table is found, walked and published as server attributes. Helpers build
 * tables and entry points byte by byte, and a simulated host serves them as files and physical
 * memory. A test sets up the host first and then constructs the publisher, which finds an entry
 * point through the systab file or the SMBIOS device. From there the tests either walk structures
 * with a cursor or call Update(), which fills a server and hangs it below the root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/discovery/ServerSMBIOSInfoPublisher.h"
#include "sim/host/Host.h"
#include "tests/storage/SmbiosTables.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/Server.h"

namespace {

using namespace Interface::StorageMod::Server;

using SmbiosTables::Structure;

// Builds the table most tests share. Structure() puts four header bytes before the given fields,
// so element k of a field list lies at offset k + 4, and string numbers count from 1. The two
// processor and two slot structures give the socket count and the walk more than one match.
std::string Table() {
    // BIOS: vendor 1, version 2, release date 3 (fields at 4, 5 and 8).
    std::string t = Structure(0, {1, 2, 0, 0, 3}, {"VEK Firmware", "U30 v2.10", "03/15/2026"});
    // System: manufacturer 1, name 2, version 3, serial 4 ... SKU 5 at 25, family 6 at 26.
    std::vector<unsigned char> system(23, 0);
    system[0] = 1;
    system[1] = 2;
    system[2] = 3;
    system[3] = 4;
    // Index 21 is offset 25, after the four header bytes. The elements between stay 0, which means
    // no string.
    system[21] = 5;
    system[22] = 6;
    t += Structure(1, system, {"VEK", "Server 9", "Gen1", "SRV0001", "SKU-9", "Rack"});
    t += Structure(4, {1}, {"CPU 1"});
    t += Structure(4, {1}, {"CPU 2"});
    t += Structure(9, {1}, {"Slot 1"});
    t += Structure(9, {1}, {"Slot 2"});
    t += Structure(127, {}, {});
    return t;
}

// Writes the n low bytes of the value, lowest first: Le(0x120000, 4) gives 00 00 12 00.
std::string Le(unsigned long long v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Five anchor bytes, checksum, length and two version bytes fill offsets 0 to 8. The three zero
// bytes then bring the table size to offset 12 and the 8-byte address to offset 16, so the fields
// end at 24, the value in the length byte.
std::string EntryPoint64(unsigned major, unsigned minor, unsigned size, unsigned long long address) {
    std::string e = "_SM3_";
    e += '\0';              // checksum
    e += '\x18';            // length
    e += static_cast<char>(major);
    e += static_cast<char>(minor);
    e += std::string(3, '\0');
    e += Le(size, 4);
    e += Le(address, 8);
    e.resize(32, '\0');
    return e;
}

// The resize calls move to fixed offsets: the inner "_DMI_" anchor starts at 16, the 2-byte table
// size at 22 and the 4-byte address at 24. Two size bytes limit a table behind this entry point to
// 65535 bytes.
std::string EntryPoint32(unsigned major, unsigned minor, unsigned size, unsigned address) {
    std::string e = "_SM_";
    e += '\0';
    e += '\x1f';
    e += static_cast<char>(major);
    e += static_cast<char>(minor);
    e.resize(16, '\0');
    e += "_DMI_";
    e.resize(22, '\0');
    e += Le(size, 2);
    e += Le(address, 4);
    e.resize(32, '\0');
    return e;
}

class ServerSmbios : public ::testing::Test {
public:
    // The simulated host is installed before each test body, so a publisher built there reads its
    // files and memory.
    void SetUp() override { sim.Install(); }

    // The table behind a 32-bit entry point, published into a new server
    // below a new root.
    Schema::Server* Published(const std::string& table) {
        sim.AddFile("/sys/firmware/efi/systab", "SMBIOS=0xF0100\n");
        // The address written into the entry point must be the one at which the table is placed on
        // the next line.
        sim.AddMemory(0xF0100, EntryPoint32(2, 7, static_cast<unsigned>(table.size()), 0x120000));
        sim.AddMemory(0x120000, table);
        ServerSMBIOSInfoPublisher publisher;
        // The root is kept in the fixture because the server hangs below it. The returned plain
        // pointer is valid only as long as this root lives.
        root = Schema::ModRoot::Create();
        Schema::Server* server = new Schema::Server();
        EXPECT_TRUE(publisher.Update(server, static_cast<Schema::ModRoot&>(*root)));
        return server;
    }

    Sim::Host sim;
    Common::shared_ptr<Core::Device> root;
};

} // namespace

TEST_F(ServerSmbios, SystabEntryPointAndUpdate) {
    const std::string table = Table();
    // Both keys are present and the 64-bit one must win, although an ACPI line comes first. Only
    // its address has memory behind it here, and the version 3.2 read below comes from that entry
    // point.
    sim.AddFile("/sys/firmware/efi/systab", "ACPI20=0xE0000\nSMBIOS3=0xF0200\nSMBIOS=0xF0100\n");
    sim.AddMemory(0xF0200, EntryPoint64(3, 2, static_cast<unsigned>(table.size()), 0x100000));
    sim.AddMemory(0x100000, table);

    ServerSMBIOSInfoPublisher publisher;
    ASSERT_TRUE(publisher.hasTable());
    // The reported length is 8 bytes more than the size in the entry point.
    EXPECT_EQ(publisher.length(), table.size() + 8);

    Common::shared_ptr<Core::Device> root = Schema::ModRoot::Create();
    Schema::ModRoot& modRoot = static_cast<Schema::ModRoot&>(*root);
    Schema::Server* server = new Schema::Server();
    ASSERT_TRUE(publisher.Update(server, modRoot));
    EXPECT_EQ(server->getValueFor(ATTR_NAME_SMBIOS_VERSION), "3.2");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_BIOS_VENDOR), "VEK Firmware");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_BIOS_VERSION), "U30 v2.10");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_BIOS_RELEASE_DATE), "03/15/2026");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_PRODUCT_MANUFACTURER), "VEK");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_PRODUCT_NAME), "Server 9");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_PRODUCT_SERIAL_NUMBER), "SRV0001");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_PRODUCT_SKU), "SKU-9");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_PRODUCT_FAMILY), "Rack");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_PROCESSOR_SOCKETS), "2");
    // Update() also makes the server a child of the root, which owns it from then on. That is why
    // the test never deletes it.
    EXPECT_EQ(server->pParent().get(), root.get());
}

TEST_F(ServerSmbios, WalksStructuresOfOneTypeAndTheirStrings) {
    const std::string table = Table();
    // The key "SMBIOS30" must not be taken for "SMBIOS3": nothing is placed at its address, so the
    // table is found only through the plain SMBIOS line. This test also uses the systab path under
    // /proc.
    sim.AddFile("/proc/efi/systab", "SMBIOS30=0xF0300\nSMBIOS=0xF0100\n");
    sim.AddMemory(0xF0100, EntryPoint32(2, 8, static_cast<unsigned>(table.size()), 0x110000));
    sim.AddMemory(0x110000, table);
    ServerSMBIOSInfoPublisher publisher;
    ASSERT_TRUE(publisher.hasTable());

    // The cursor carries the position from one call to the next, and 0 starts at the beginning of
    // the table. When no further match exists, the call returns null and sets the cursor back to
    // 0, ready for another walk.
    unsigned long long cursor = 0;
    std::vector<std::string> slots;
    // Byte 1 of a structure is the length of its formatted area, so slot + slot[1] is where its
    // strings begin. Byte 4 holds the number of the slot's name string.
    while (unsigned char* slot = publisher.FindTableEntry(9, cursor))
        slots.push_back(publisher.GetStringByIndex(slot[4], slot + slot[1]));
    EXPECT_EQ(slots, (std::vector<std::string>{"Slot 1", "Slot 2"}));
    EXPECT_EQ(cursor, 0u);

    unsigned long long none = 0;
    EXPECT_EQ(publisher.FindTableEntry(17, none), nullptr);
    EXPECT_EQ(none, 0u);

    cursor = 0;
    unsigned char* bios = publisher.FindTableEntry(0, cursor);
    ASSERT_NE(bios, nullptr);
    EXPECT_STREQ(publisher.GetStringByIndex(3, bios + bios[1]), "03/15/2026");
    // The BIOS structure has three strings, so number 4 runs past the last one, and number 0
    // stands for no string. Both give empty text and not null.
    EXPECT_STREQ(publisher.GetStringByIndex(4, bios + bios[1]), "");
    EXPECT_STREQ(publisher.GetStringByIndex(0, bios + bios[1]), "");
    // This buffer does hold a first string, "a", but lies outside the publisher's table. The empty
    // answer shows that the address is checked before anything is read.
    unsigned char outside[4] = {'a', 0, 0, 0};
    EXPECT_STREQ(publisher.GetStringByIndex(1, outside), "");
}

TEST_F(ServerSmbios, MissingStringsAndStructures) {
    // Vendor string number 0, no system information, no processors.
    Schema::Server* server = Published(Structure(0, {0, 1, 0, 0, 2}, {"1.0", "01/01/2026"}) + Structure(127, {}, {}));
    // String number 0 leaves the attribute off instead of publishing empty text. The version and
    // date use numbers 1 and 2, at offsets 5 and 8.
    EXPECT_FALSE(server->hasAttribute(ATTR_NAME_BIOS_VENDOR));
    EXPECT_EQ(server->getValueFor(ATTR_NAME_BIOS_VERSION), "1.0");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_BIOS_RELEASE_DATE), "01/01/2026");
    EXPECT_FALSE(server->hasAttribute(ATTR_NAME_PRODUCT_NAME));
    EXPECT_FALSE(server->hasAttribute(ATTR_NAME_PROCESSOR_SOCKETS));
}

TEST_F(ServerSmbios, FieldsPastAShortStructuresFormattedAreaPublishNoWrongString) {
    // BIOS and system structures whose formatted area ends after byte 4.
    // Read as string numbers, the bytes after it (the first string's first
    // character, 2) would name the second string, which is no version.
    Schema::Server* server = Published(Structure(0, {1}, {"\x02Vendor", "not the version"}) +
                                       Structure(1, {1}, {"\x02Maker", "not the name"}) + Structure(127, {}, {}));
    // The leading byte 2 is part of the string and must be published with it. In the literal, the
    // hex escape ends at the V, which is no hex digit.
    EXPECT_EQ(server->getValueFor(ATTR_NAME_BIOS_VENDOR), "\x02Vendor");
    EXPECT_EQ(server->getValueFor(ATTR_NAME_PRODUCT_MANUFACTURER), "\x02Maker");
    // These fields lie beyond the 5-byte formatted area, so their attributes must be absent.
    for (const char* name : {ATTR_NAME_BIOS_VERSION, ATTR_NAME_BIOS_RELEASE_DATE, ATTR_NAME_PRODUCT_NAME,
                             ATTR_NAME_PRODUCT_VERSION, ATTR_NAME_PRODUCT_SERIAL_NUMBER})
        EXPECT_FALSE(server->hasAttribute(name)) << name;
}

TEST_F(ServerSmbios, TheWalkGoesOnPastTheEndOfTableStructure) {
    // Table() already closes with a type 127 structure, so both additions lie behind the end mark.
    std::string table = Table() + Structure(4, {1}, {"after the end"}) + Structure(9, {1}, {"Slot 3"});
    sim.AddFile("/sys/firmware/efi/systab", "SMBIOS=0xF0100\n");
    sim.AddMemory(0xF0100, EntryPoint32(2, 7, static_cast<unsigned>(table.size()), 0x120000));
    sim.AddMemory(0x120000, table);
    ServerSMBIOSInfoPublisher publisher;
    unsigned long long cursor = 0;
    std::vector<std::string> slots;
    while (unsigned char* slot = publisher.FindTableEntry(9, cursor))
        slots.push_back(publisher.GetStringByIndex(slot[4], slot + slot[1]));
    EXPECT_EQ(slots, (std::vector<std::string>{"Slot 1", "Slot 2", "Slot 3"}));
    Common::shared_ptr<Core::Device> root = Schema::ModRoot::Create();
    Schema::Server* server = new Schema::Server();
    ASSERT_TRUE(publisher.Update(server, static_cast<Schema::ModRoot&>(*root)));
    // Two processors come from Table() and the third stands behind the end mark, so the count uses
    // the same unbroken walk.
    EXPECT_EQ(server->getValueFor(ATTR_NAME_PROCESSOR_SOCKETS), "3");
}

// No systab file exists here, so the table must be found in the 64 KiB image of the SMBIOS device.
// The entry point gives table address 0, the start of the image.
TEST_F(ServerSmbios, ScanOfTheSmbiosDevice) {
    struct Case {
        const char* name;
        std::size_t at;
        std::string anchor;
        unsigned size;
        bool table;
    } cases[] = {
        {"32-bit entry point at 40h", 0x40, "SM", 0x300, true},
        {"the largest 32-bit table", 0x40, "SM", 0xFFFF, true},
        {"legacy anchor first", 0x40, "DMI", 0x300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data(65536, '\0');
        const std::string table = Table();
        data.replace(0, table.size(), table);
        std::string entry = EntryPoint32(2, 6, c.size, 0);
        // In this case a bare "_DMI_" stands at 0x130, ahead of the full entry point at 0x240.
        // Meeting it first must end the search without a table.
        if (c.anchor == "DMI") data.replace(c.at - 0x10 + 0x100, 5, "_DMI_");
        // At 0x40 the entry point overwrites part of the table. The BIOS structure takes up just
        // the first 44 bytes and stays whole, so the check below reads its strings.
        data.replace(c.at + (c.anchor == "DMI" ? 0x200 : 0), entry.size(), entry);
        sim.AddFile("/dev/char/mem/smbios", data);
        ServerSMBIOSInfoPublisher publisher;
        EXPECT_EQ(publisher.hasTable(), c.table);
        if (c.table) {
            // The length follows the size stated in the entry point and not the bytes Table()
            // made: 0x300 = 768 gives 776.
            EXPECT_EQ(publisher.length(), c.size + 8);
            unsigned long long cursor = 0;
            unsigned char* bios = publisher.FindTableEntry(0, cursor);
            ASSERT_NE(bios, nullptr);
            EXPECT_STREQ(publisher.GetStringByIndex(1, bios + bios[1]), "VEK Firmware");
        }
    }
}

// A systab may lack an SMBIOS key or name an address with no entry point behind it. Either way the
// publisher must stay usable and answer that it has no table.
TEST_F(ServerSmbios, NoTable) {
    struct Case {
        const char* name;
        const char* systab;
    } cases[] = {{"no key", "ACPI=0xE0000\n"}, {"no entry point there", "SMBIOS=0xF0100\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.AddFile("/sys/firmware/efi/systab", c.systab);
        ServerSMBIOSInfoPublisher publisher;
        EXPECT_FALSE(publisher.hasTable());
        // The cursor starts at 5 to show that a failed search sets it to 0 even when there is no
        // table.
        unsigned long long cursor = 5;
        EXPECT_EQ(publisher.FindTableEntry(0, cursor), nullptr);
        EXPECT_EQ(cursor, 0u);
        Common::shared_ptr<Core::Device> root = Schema::ModRoot::Create();
        // This server can live on the stack because Update() is expected to fail. A successful
        // call would hand it to the root, which would then try to delete it.
        Schema::Server server;
        EXPECT_FALSE(publisher.Update(&server, static_cast<Schema::ModRoot&>(*root)));
        EXPECT_FALSE(server.hasAttribute(ATTR_NAME_SMBIOS_VERSION));
    }
}

TEST_F(ServerSmbios, LargeSixtyFourBitTables) {
    std::string table = Table();
    // 70000 bytes is more than a 2-byte size field can state, so this needs the 4-byte size of the
    // 64-bit entry point. The zeros behind the structures count towards the length.
    table.resize(70000, '\0');
    sim.AddFile("/sys/firmware/efi/systab", "SMBIOS3=0xF0200\n");
    sim.AddMemory(0xF0200, EntryPoint64(3, 0, 70000, 0x130000));
    sim.AddMemory(0x130000, table);
    ServerSMBIOSInfoPublisher big;
    EXPECT_EQ(big.length(), 70008u);
}

TEST_F(ServerSmbios, ATablePastSixteenMiBIsCopiedWhole) {
    // The size is the entry point's word: only the host's memory bounds it.
    const unsigned int size = (16u << 20) + 16u;
    std::string table = Table();
    table.resize(size, '\0');
    sim.AddMemory(0x130000, table);
    sim.AddFile("/sys/firmware/efi/systab", "SMBIOS3=0xF0200\n");
    sim.AddMemory(0xF0200, EntryPoint64(3, 0, size, 0x130000));
    ServerSMBIOSInfoPublisher big;
    ASSERT_TRUE(big.hasTable());
    // The size is 16777232, sixteen bytes over 16 MiB, and the expected length is 16777240. A cap
    // at 16 MiB would show up here.
    EXPECT_EQ(big.length(), size + 8u);
}
