/*
 * Builds firmware tables byte by byte, serves them from a simulated host and checks what server
 * and slot discovery publish from them. A test first calls Install, which wraps its structures
 * into a complete table and places that table in simulated memory. Slots then runs server
 * discovery on a new root and slot discovery on the server found, and returns that server's
 * children in order. Attribute values are compared as text, with a marker standing for an
 * attribute that was not published.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Filter.h"
#include "sim/host/Host.h"
#include "tests/storage/SmbiosTables.h"
#include "storage/discovery/DiscoverServer.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/Server.h"

namespace {

namespace SL = Interface::StorageMod::Slot;
typedef Common::shared_ptr<Core::Device> DevicePtr;

using SmbiosTables::Structure;

// A System Slots structure of the full form (length 11h).
std::string Slot(unsigned char designation, unsigned char type, unsigned char usage, unsigned short id, unsigned short segment,
                 unsigned char bus, unsigned char devfn, const std::vector<std::string>& strings) {
    // The thirteen body bytes and the four-byte SMBIOS header make 17 bytes, which is the length
    // 11h. Words are stored low byte first, so an id of 0x0102 goes in as 02 01. The designation
    // is a one-based index into the strings, not text.
    return Structure(9, {designation, type, 0x0D, usage, 0x08, static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8),
                         0, 0, static_cast<unsigned char>(segment), static_cast<unsigned char>(segment >> 8), bus, devfn},
                     strings);
}

// Lays out an SMBIOS 3 entry point: twelve bytes of anchor and header fields, the table size at
// offset 0Ch and the table address at 10h. That adds up to 24 bytes, the 18h stored in the length
// byte.
std::string EntryPoint64(unsigned size, unsigned long long address) {
    std::string e = "_SM3_";
    e += '\0';
    e += '\x18';
    e += '\x03';
    e += '\x02';
    e += std::string(3, '\0');
    // Both numbers are written low byte first: a size of 0x0123 becomes 23 01 00 00.
    for (int i = 0; i < 4; ++i)
        e += static_cast<char>((size >> (8 * i)) & 0xFF);
    for (int i = 0; i < 8; ++i)
        e += static_cast<char>((address >> (8 * i)) & 0xFF);
    e.resize(32, '\0');
    return e;
}

class ServerAndSlots : public ::testing::Test {
protected:
    // The type 0 and type 1 structures come before the test's own, and type 127 marks the end of
    // the table, so a test passes only the structures it is about.
    void Install(const std::string& structures) {
        const std::string table = Structure(0, {1, 2, 0, 0, 3}, {"VEK Firmware", "U30 v2.10", "03/15/2026"}) +
                                  Structure(1, {1, 2, 0, 0}, {"VEK", "Server 9"}) + structures +
                                  Structure(127, {}, {});
        // The addresses form a chain that must stay consistent: systab names 0xF0200, the entry
        // point there names 0x100000, and the table lies at that address.
        sim.AddFile("/sys/firmware/efi/systab", "SMBIOS3=0xF0200\n");
        sim.AddMemory(0xF0200, EntryPoint64(static_cast<unsigned>(table.size()), 0x100000));
        sim.AddMemory(0x100000, table);
        sim.Install();
    }
    // The slots of the server that the (enabled) pair finds.
    std::vector<DevicePtr> Slots() {
        // The root is kept in the fixture, so the tree outlives this call while a test inspects
        // the returned slots.
        root = Schema::ModRoot::Create();
        Common::shared_ptr<Core::DeviceOperation> server(new Operations::DiscoverServer());
        // The visit is called directly instead of through perform, because this operation's filter
        // refuses, as ServerDiscoveryIsRefusedEverywhere checks. The reference cast throws if the
        // operation is not such a visitor.
        Schema::VisitorModRoot& visitor = dynamic_cast<Schema::VisitorModRoot&>(*server);
        EXPECT_TRUE(visitor.visit(static_cast<Schema::ModRoot&>(*root)));
        std::vector<DevicePtr> slots;
        // Without this check, a root that gained no server would have its end iterator
        // dereferenced below.
        if (root->beginChild() == root->endChild())
            return slots;
        DevicePtr found = *root->beginChild();
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::DiscoverSlot());
        EXPECT_TRUE(found->perform(op));
        for (Core::DeviceList::iterator c = found->beginChild(); c != found->endChild(); ++c)
            slots.push_back(*c);
        return slots;
    }
    // The marker keeps a missing attribute distinct from one published with an empty value.
    static std::string Value(const DevicePtr& d, const char* name) {
        return d->hasAttribute(name) ? d->getValueFor(name) : "<absent>";
    }

    Sim::Host sim;
    DevicePtr root;
};

TEST_F(ServerAndSlots, ServerDiscoveryIsRefusedEverywhere) {
    // A complete table is installed, so the refusal cannot be put down to missing firmware data.
    Install("");
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::DiscoverServer());
    DevicePtr anyRoot = Schema::ModRoot::Create();
    Core::FilterReturn verdict = op->pFilter()->apply(anyRoot);
    EXPECT_FALSE(verdict);
    EXPECT_EQ(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_UNSUPPORTED,
              verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
}

TEST_F(ServerAndSlots, ThreeSlotsInTableOrderWithTheirFields) {
    // The processor structure between the first two slots must be passed over without ending the
    // walk or taking a place in the result.
    Install(Slot(1, 0xB6, 3, 0x0102, 0x0001, 0x5E, 0x00, {"PCIe Slot 1"}) + Structure(4, {1}, {"CPU 1"}) +
            Slot(1, 0xB6, 4, 2, 0, 0x12, 0x08, {"PCIe Slot 2"}) + Slot(1, 0xA5, 4, 3, 0, 0x13, 0x10, {"PCIe Slot 3"}));
    const std::vector<DevicePtr> slots = Slots();
    ASSERT_EQ(3u, slots.size());
    EXPECT_EQ("PCIe Slot 1", Value(slots[0], SL::ATTR_NAME_SLOT_DESIGNATION));
    EXPECT_EQ("PCIe Slot 2", Value(slots[1], SL::ATTR_NAME_SLOT_DESIGNATION));
    EXPECT_EQ("PCIe Slot 3", Value(slots[2], SL::ATTR_NAME_SLOT_DESIGNATION));
    // Usage 3 reads as not in use and usage 4 as in use.
    EXPECT_EQ(SL::ATTR_VALUE_SLOT_IN_USE_FALSE, Value(slots[0], SL::ATTR_NAME_SLOT_IN_USE));
    EXPECT_EQ(SL::ATTR_VALUE_SLOT_IN_USE_TRUE, Value(slots[1], SL::ATTR_NAME_SLOT_IN_USE));
    EXPECT_EQ("182", Value(slots[0], SL::ATTR_NAME_SLOT_TYPE));
    // Both id bytes count: 01h * 256 + 02h = 258. Swapped bytes would give 513.
    EXPECT_EQ("258", Value(slots[0], SL::ATTR_NAME_SLOT_ID));
    EXPECT_EQ("1", Value(slots[0], SL::ATTR_NAME_SLOT_SEGMENT_NUMBER));
    EXPECT_EQ("94", Value(slots[0], SL::ATTR_NAME_SLOT_BUS));
    EXPECT_EQ("0", Value(slots[0], SL::ATTR_NAME_SLOT_DEVICE_FUNCTION));
}

TEST_F(ServerAndSlots, AShortStructurePublishesOnlyItsOwnFields) {
    // The older form of length 0Dh ends after the slot characteristics: its
    // strings stand where segment, bus and device/function would be.
    Install(Structure(9, {1, 0xB6, 0x0D, 4, 0x08, 7, 0, 0, 0}, {"Short Slot"}));
    const std::vector<DevicePtr> slots = Slots();
    ASSERT_EQ(1u, slots.size());
    EXPECT_EQ("Short Slot", Value(slots[0], SL::ATTR_NAME_SLOT_DESIGNATION));
    // The id is the pair 7, 0 just before the two characteristics bytes, so it still lies inside
    // the short form and must be published.
    EXPECT_EQ("7", Value(slots[0], SL::ATTR_NAME_SLOT_ID));
    EXPECT_EQ(SL::ATTR_VALUE_SLOT_IN_USE_TRUE, Value(slots[0], SL::ATTR_NAME_SLOT_IN_USE));
    for (const char* name : {SL::ATTR_NAME_SLOT_SEGMENT_NUMBER, SL::ATTR_NAME_SLOT_BUS, SL::ATTR_NAME_SLOT_DEVICE_FUNCTION})
        EXPECT_EQ("<absent>", Value(slots[0], name)) << name;
}

TEST_F(ServerAndSlots, NoSlotStructuresNoSlots) {
    // The processor structure shows that a table holding other types yields no slots.
    Install(Structure(4, {1}, {"CPU 1"}));
    EXPECT_TRUE(Slots().empty());
}

} // namespace
