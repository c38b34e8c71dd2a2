/*
 * Checks how storage device kinds name themselves, publish attributes and decide whether two
 * objects are the same device. Most tests build a device directly, hand it to a parent in a
 * SchemaTrees::Tree, and then compare its text, which usually starts with the text of a device
 * above it. Some kinds read "xxx" until they have a parent, so those tests look at both states.
 * Identity is tested apart from text, because a parent that receives a device equal to one of its
 * children updates that child instead of adding another. Where a text holds a checksum, the test
 * works it out again with zlib.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "storage/schema/Expander.h"
#include "storage/schema/ExternalArrayController.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "storage/schema/Phy.h"
#include "storage/schema/Port.h"
#include "storage/schema/Sensor.h"
#include "storage/schema/SEP.h"
#include "storage/schema/Slot.h"
#include "storage/schema/StorageVolume.h"
#include "storage/schema/TapeDrive.h"
#include "storage/schema/Tasks.h"
#include "tests/storage/schema/SchemaHandles.h"
#include "tests/storage/SchemaTrees.h"

namespace {

using Schema::DevicePtr;
using SchemaHandles::handle;
namespace SM = Interface::StorageMod;
const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

// Returns the zlib CRC-32 of the text, started from 0, as an unsigned decimal number. uLong may be
// 64 bits wide, so the cast fixes the value at 32 bits before it is printed.
std::string crcText(const std::string& text) {
    return std::to_string(static_cast<unsigned int>(
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()))));
}

// Both answers need a known product and a high enough revision, and the revision is compared as a
// decimal number. "3.10", "3.1" and "03.1" pass for zoning while "3.09" fails, and "10" passes
// where "1.99" fails, although as text "10" sorts before "2.0". Leading blanks and trailing words
// are tolerated, as in "  4.0 beta", but "rev 4" starts with no number and fails.
TEST(SchemaSEP, SupportTestsNeedProductAndRevision) {
    const struct {
        const char* product;
        const char* revision; // null: no revision attribute
        bool zoning;
        bool staticModes;
    } cases[] = {
        {QR_PRODUCT_ID_PN02, "3.10", true, false},
        {QR_PRODUCT_ID_PN03, "3.1", true, false},
        {QR_PRODUCT_ID_PN04, "03.1", true, false},
        {QR_PRODUCT_ID_PN02, "3.09", false, false},
        {QR_PRODUCT_ID_PN02, "  4.0 beta", true, false},
        {QR_PRODUCT_ID_PN02, "rev 4", false, false},
        {QR_PRODUCT_ID_PN02, nullptr, false, false},
        {PRODUCT_ID_PN11, "2.0", false, true},
        {PRODUCT_ID_PN26, "1.99", false, false},
        {PRODUCT_ID_PN26, "10", false, true},
        {PRODUCT_ID_PN11, "9.9", false, true},
        {"QR12 SAS Encl", "9.0", false, false},     // trimmed
        {"qr12 sas encl   ", "9.0", false, false},  // other case
    };
    // A new SEP for each row keeps the product and revision of one row from reaching the next.
    for (const auto& c : cases) {
        Schema::SEP sep(handle("b", 1, "a"), false, "");
        sep.Receive(Core::Attribute(SM::SEP::ATTR_NAME_PRODUCT_ID, Core::AttributeValue(c.product)));
        if (c.revision)
            sep.Receive(Core::Attribute(SM::SEP::ATTR_NAME_FIRMWARE_REVISION, Core::AttributeValue(c.revision)));
        EXPECT_EQ(c.zoning, sep.SupportSEPZoning()) << c.product << " " << (c.revision ? c.revision : "-");
        EXPECT_EQ(c.staticModes, sep.SupportsStaticZoningModes()) << c.product << " " << (c.revision ? c.revision : "-");
    }
    // A high revision without a product identifier gives neither answer.
    Schema::SEP bare(handle("b", 1, "a"), false, "");
    bare.Receive(Core::Attribute(SM::SEP::ATTR_NAME_FIRMWARE_REVISION, Core::AttributeValue("9")));
    EXPECT_FALSE(bare.SupportSEPZoning());
    EXPECT_FALSE(bare.SupportsStaticZoningModes());
}

// Codes 0 to 4 have their own row. Code 5 and the top value 255 fall back to the simple type, so
// an unknown code can't be told from code 0 afterwards.
TEST(SchemaSEP, TypeCodes) {
    const struct {
        unsigned char code;
        const char* value;
    } cases[] = {{0, SM::SEP::ATTR_VALUE_SEP_TYPE_SIMPLE},         {1, SM::SEP::ATTR_VALUE_SEP_TYPE_DIRECT_SGPIO},
                 {2, SM::SEP::ATTR_VALUE_SEP_TYPE_SGPIO_OVER_SMP}, {3, SM::SEP::ATTR_VALUE_SEP_TYPE_SSP},
                 {4, SM::SEP::ATTR_VALUE_SEP_TYPE_DIRECT_I2C},     {5, SM::SEP::ATTR_VALUE_SEP_TYPE_SIMPLE},
                 {255, SM::SEP::ATTR_VALUE_SEP_TYPE_SIMPLE}};
    for (const auto& c : cases)
        EXPECT_EQ(c.value, Schema::SEP::sepType(c.code)) << int(c.code);
}

// The second constructor argument chooses the name. With false it is the number inside the handle,
// and with true it is the third argument, even when that is blank.
TEST(SchemaSEP, NamedByIndexOrByCsmiIdentifierAndIdentifiedByHandle) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller("AC:C");
    DevicePtr enclosure = tree.add(SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, "AC:C,SE:E", controller);
    // The name comes from the 12 in the handle, and "5000" is left unused. The text also skips the
    // enclosure: the prefix is the controller's "AC:C", not "AC:C,SE:E".
    DevicePtr byIndex(new Schema::SEP(handle("b", 12, "a"), false, "5000"));
    enclosure->receive(byIndex);
    EXPECT_EQ("AC:C,S:12", byIndex->toString());
    EXPECT_EQ("12", byIndex->getValueFor(SM::SEP::ATTR_NAME_DEVICE_NUMBER));

    DevicePtr adapter = tree.add(SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA:1");
    DevicePtr csmi(new Schema::SEP(handle("c", 3, "d"), true, "5FE57A400A1B2C3F"));
    // This one has the same number 3 as its neighbour but a blank identifier. The text then ends
    // after "S:" and does not fall back to the number.
    DevicePtr csmiBlank(new Schema::SEP(handle("e", 3, "f"), true, ""));
    adapter->receive(csmi);
    adapter->receive(csmiBlank);
    EXPECT_EQ("HBA:1,S:5FE57A400A1B2C3F", csmi->toString());
    EXPECT_EQ("HBA:1,S:", csmiBlank->toString());

    // Number 99 against 12, the other flag and another identifier still make the same device, so
    // the number inside the handle takes no part in identity. A different last part of the handle
    // does make another device.
    EXPECT_TRUE(*byIndex == Schema::SEP(handle("b", 99, "a"), true, "x"));
    EXPECT_FALSE(*byIndex == Schema::SEP(handle("b", 12, "other"), false, "5000"));
    // An equal handle is not enough, because the kind has to match too.
    EXPECT_FALSE(*byIndex == Schema::Expander(handle("b", 12, "a")));
}

TEST(SchemaDeviceNumbers, ExpanderTapeDriveAndExternalControllerTexts) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller("AC:X");

    // Number 0 is a real device number and must be printed, not treated as missing.
    DevicePtr expander(new Schema::Expander(handle("b", 0, "a")));
    controller->receive(expander);
    EXPECT_EQ("0", expander->getValueFor(SM::Expander::ATTR_NAME_DEVICE_NUMBER));
    EXPECT_EQ("AC:X,E:0", expander->toString());
    // Same device by handle, whatever the parent.
    DevicePtr elsewhere = tree.controller("AC:Y");
    // The numbers 0 and 4 differ as well, and the two expanders are still equal.
    DevicePtr twin(new Schema::Expander(handle("b", 4, "a")));
    elsewhere->receive(twin);
    EXPECT_TRUE(*expander == *twin);

    DevicePtr tape(new Schema::TapeDrive(handle("t", 1, "t"), 0));
    controller->receive(tape);
    EXPECT_EQ("0", tape->getValueFor(SM::TapeDrive::ATTR_NAME_DEVICE_NUMBER));
    EXPECT_EQ("AC:X,TD:0", tape->toString());
    // 65535 is the largest 16-bit value, and it has to come out unsigned.
    EXPECT_EQ("65535", Schema::TapeDrive("h", 65535).getValueFor(SM::TapeDrive::ATTR_NAME_DEVICE_NUMBER));

    // The raw pointer is kept for later calls. The DevicePtr made from it is a temporary, so the
    // object stays alive through the controller that received it.
    Schema::ExternalArrayController* external = new Schema::ExternalArrayController(handle("x", 3, "x"));
    controller->receive(DevicePtr(external));
    EXPECT_EQ("3", external->getValueFor(SM::ExternalArrayController::ATTR_NAME_DEVICE_NUMBER));
    // Until a box index arrives, a fixed word takes its place in the text. Once "1" is received it
    // follows the number 3 with no separator, which gives "31".
    EXPECT_EQ("AC:X,EAC:3noRemoteBoxIndex", external->toString());
    external->Receive(Core::Attribute(SM::ExternalArrayController::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX,
                                      Core::AttributeValue("1")));
    EXPECT_EQ("AC:X,EAC:31", external->toString());
}

// The rows go down the order of preference: node name, port WWN, SAS address, PCI location, device
// id, subsystem id, marketing name, then a fixed text. The presence of an attribute decides, not
// whether it yields anything. A SAS address that is a single string or an empty list gives a bare
// "HBA:", and in the string row the PCI bus 3 is not tried.
TEST(SchemaHostBusAdapter, TextTakesTheFirstIdentificationPresent) {
    namespace HBA = SM::HostBusAdapter;
    // Two addresses in the list show that the first one is taken.
    Common::list<Core::AttributeValue> addresses;
    addresses.push_back(Core::AttributeValue("5FE57A60"));
    addresses.push_back(Core::AttributeValue("5FE57A61"));
    const Common::list<Core::AttributeValue> none;
    // The node name enters as its checksum, followed by the IDE channel if there is one. PCI parts
    // are joined with underscores and missing ones are left out: bus 3 with function 0 gives
    // "3_0", while domain 0 alone keeps its underscore and gives "0_".
    const struct {
        std::vector<std::pair<const char*, Core::AttributeValue> > attributes;
        std::string text;
    } cases[] = {
        {{{HBA::ATTR_NAME_DEVICE_NODE_NAME, "vmhba2"}, {HBA::ATTR_NAME_DEVICE_IDE_CHANNEL, "1"}},
         "HBA:" + crcText("vmhba2") + ":1"},
        {{{HBA::ATTR_NAME_DEVICE_NODE_NAME, "vmhba2"}, {HBA::ATTR_NAME_WWN_PORT, "2100"}}, "HBA:" + crcText("vmhba2")},
        {{{HBA::ATTR_NAME_WWN_PORT, "2100"}, {HBA::ATTR_NAME_SAS_ADDRESS, addresses}}, "HBA:2100"},
        {{{HBA::ATTR_NAME_SAS_ADDRESS, addresses}, {HBA::ATTR_NAME_PCI_BUS, "3"}}, "HBA:5FE57A60"},
        {{{HBA::ATTR_NAME_SAS_ADDRESS, "5FE57A60"}, {HBA::ATTR_NAME_PCI_BUS, "3"}}, "HBA:"},
        {{{HBA::ATTR_NAME_SAS_ADDRESS, none}}, "HBA:"},
        {{{HBA::ATTR_NAME_PCI_BUS, "3"}, {HBA::ATTR_NAME_PCI_FUNCTION, "0"}}, "HBA:3_0"},
        {{{HBA::ATTR_NAME_PCI_DOMAIN, "0"},
          {HBA::ATTR_NAME_PCI_BUS, "3"},
          {HBA::ATTR_NAME_PCI_DEVICE, "0"},
          {HBA::ATTR_NAME_PCI_FUNCTION, "1"},
          {HBA::ATTR_NAME_DEVICE_ID, "0x7A01"}},
         "HBA:0_3_0_1"},
        {{{HBA::ATTR_NAME_PCI_DOMAIN, "0"}}, "HBA:0_"},
        {{{HBA::ATTR_NAME_DEVICE_ID, "0x7A01"}, {HBA::ATTR_NAME_SUBSYSTEM_ID, "0x0601"}}, "HBA:0x7A01"},
        {{{HBA::ATTR_NAME_SUBSYSTEM_ID, "0x0601"}, {HBA::ATTR_NAME_MARKETING_NAME, "Adapter"}}, "HBA:0x0601"},
        {{{HBA::ATTR_NAME_MARKETING_NAME, "Adapter"}}, "HBA:Adapter"},
        {{}, "HBA::Fallthru:"},
    };
    for (const auto& c : cases) {
        Schema::HostBusAdapter adapter("h");
        for (const auto& a : c.attributes)
            adapter.Receive(Core::Attribute(a.first, a.second));
        EXPECT_EQ(c.text, adapter.toString());
    }
    // Different handles still compare equal here, so an adapter's identity does not rest on its
    // handle.
    EXPECT_TRUE(Schema::HostBusAdapter("a") == Schema::HostBusAdapter("b"));
}

// The text uses the unique identifier if there is one, then "VSN_" with the trimmed serial number,
// then "CHK_" with the checksum of the handle. A serial number of blanks counts as present and
// leaves a bare "VSN_". The attributes keep the values as given, so a made-up identifier does not
// show up as the volume's own.
TEST(SchemaStorageVolume, FallbackIdentifierServesOnlyTextAndIdentity) {
    namespace SV = SM::StorageVolume;
    SchemaTrees::Tree tree;
    DevicePtr adapter = tree.add(SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA:1");
    const struct {
        const char* id;
        const char* serial;
        std::string expected;
    } cases[] = {
        {"naa.600508b1", "SER1", "naa.600508b1"},
        {"", "  SER1 \t", "VSN_SER1"},
        {"", "   ", "VSN_"},
        {"", "", "CHK_" + crcText("handle-1")},
    };
    for (const auto& c : cases) {
        DevicePtr volume(new Schema::StorageVolume("handle-1", c.id, "Model", c.serial, "vmhba1:C0:T0:L0"));
        adapter->receive(volume);
        EXPECT_EQ("HBA:1,SV:" + c.expected, volume->toString());
        // In the last three rows this has to stay empty although the text carries a fallback.
        EXPECT_EQ(c.id, volume->getValueFor(SV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER));
        EXPECT_EQ(c.serial, volume->getValueFor(SV::ATTR_NAME_VOLUME_SERIAL_NUMBER));
        EXPECT_EQ("Model", volume->getValueFor(SV::ATTR_NAME_VOLUME_MODEL));
        EXPECT_EQ("vmhba1:C0:T0:L0", volume->getValueFor(SV::ATTR_NAME_DRIVE_ACCESS_NAME));
        // Each round clears its volume, so the next one does not share the adapter with volumes of
        // earlier rows.
        adapter->clear(volume);
    }
    // With no identifier and no serial number the handle decides, so "h1" and "h2" differ. The
    // model does not count, and an access name of one blank equals an empty one.
    Schema::StorageVolume a("h1", "", "", "", "");
    EXPECT_TRUE(a == Schema::StorageVolume("h1", "", "m", "", " "));
    EXPECT_FALSE(a == Schema::StorageVolume("h2", "", "", "", ""));
    // Identifier and access name both count, and both are compared with regard to case.
    EXPECT_FALSE(Schema::StorageVolume("h", "ID", "", "", "x") == Schema::StorageVolume("h", "id", "", "", "x"));
    EXPECT_FALSE(Schema::StorageVolume("h", "ID", "", "", "x") == Schema::StorageVolume("h", "ID", "", "", "X"));
}

TEST(SchemaNonDravinPhysicalDrive, IdentifierIsTheChecksumOfBothNormalisedHandles) {
    const std::string first = handle("b", 1, "a"), second = handle("b", 2, "a");
    Schema::NonDravinPhysicalDrive drive(first, second);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // It must hold before the next line, because the prefix is the 8 characters that substr skips.
    ASSERT_EQ(0u, drive.UniqueID().rfind("NONDVPD:", 0));
    const std::string digits = drive.UniqueID().substr(8);
    EXPECT_FALSE(digits.empty());
    // The largest 32-bit number, 4294967295, has ten digits.
    EXPECT_LE(digits.size(), 10u);
    EXPECT_EQ(std::string::npos, digits.find_first_not_of("0123456789"));
    EXPECT_EQ(drive.UniqueID(), drive.toString());

    // The checksum covers a zeroed 1024-byte block.
    unsigned char block[1024] = {0};
    // The handles are joined with no separator, first one first, so swapping them gives other
    // bytes and another identifier. The zeros after them are part of the checksum, and a checksum
    // of the joined text alone would not match.
    const std::string both = first + second;
    std::memcpy(block, both.data(), both.size());
    EXPECT_EQ("NONDVPD:" + std::to_string(static_cast<unsigned int>(crc32(0L, block, sizeof block))), drive.UniqueID());

    EXPECT_TRUE(drive == Schema::NonDravinPhysicalDrive(first, second));
    EXPECT_FALSE(drive == Schema::NonDravinPhysicalDrive(second, first));
    EXPECT_FALSE(drive == Schema::NonDravinPhysicalDrive(first, first));
    // A short handle reads as its 28 fields.
    EXPECT_TRUE(Schema::NonDravinPhysicalDrive("x", "y") == Schema::NonDravinPhysicalDrive("x\r\n", "y"));
    // Trailing line breaks change nothing, whether there is one or two, on either handle.
    EXPECT_TRUE(Schema::NonDravinPhysicalDrive("x", "y") == Schema::NonDravinPhysicalDrive("x\r\n\r\n", "y\r\n"));

    // Only the first 1023 characters count.
    const std::string longHandle(1100, 'L');
    // The two handles differ only at character 1101, past the part that is read, so they give one
    // identifier.
    EXPECT_TRUE(Schema::NonDravinPhysicalDrive(longHandle + "A", "") == Schema::NonDravinPhysicalDrive(longHandle + "B", ""));
}

TEST(SchemaNonDravinPhysicalDrive, RediscoveryDropsAttributesAndKeepsTheIdentifier) {
    SchemaTrees::Tree tree;
    DevicePtr adapter = tree.add(SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA:1");
    // Kept as a raw pointer so that the test can look at the object in the tree after the second
    // discovery.
    Schema::NonDravinPhysicalDrive* held = new Schema::NonDravinPhysicalDrive("h", "h");
    adapter->receive(DevicePtr(held));
    held->Receive(Core::Attribute("ATTR_NAME_MODEL", Core::AttributeValue("old")));
    const std::string id = held->UniqueID();
    // Equal handles make this the same drive, so the held object stays. The new one carries no
    // model, and the old model has to go with the update, while type and identifier remain.
    adapter->receive(DevicePtr(new Schema::NonDravinPhysicalDrive("h", "h")));
    EXPECT_FALSE(held->hasAttribute("ATTR_NAME_MODEL"));
    EXPECT_EQ(SM::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE,
              held->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE));
    EXPECT_EQ(id, held->UniqueID());
    EXPECT_EQ(id, held->getValueFor(UNIQUE_ID));
}

TEST(SchemaPortAndPhy, TextsModesAndPhyNumber) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller("AC:T");
    // Outside a tree there is no parent text to build on, and the name "1I" is not used instead.
    Schema::Port loose("1I", 0);
    EXPECT_EQ("xxx", loose.toString());
    // The text comes from the index, not from the name given first, and the index is not published
    // as an attribute.
    DevicePtr port(new Schema::Port("ignored", 0));
    controller->receive(port);
    EXPECT_EQ("AC:T,Port:0", port->toString());
    EXPECT_FALSE(port->hasAttribute("ATTR_NAME_PORT_INDEX"));

    // The tables are indexed by mode number. They hold C strings, so the characters are compared
    // and not the pointers.
    EXPECT_STREQ(SM::Port::ATTR_VALUE_PORT_MODE_MIXED, Schema::Port::sMode[2]);
    EXPECT_STREQ(SM::Port::ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN, Schema::Port::sPendingMode[3]);
    EXPECT_STREQ(SM::Port::ATTR_VALUE_PORT_MODE_DRAVIN, Schema::Port::sMode[0]);

    DevicePtr drive = tree.add(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "AC:T,PD:4", controller);
    // A phy continues the full text of the drive it hangs below.
    DevicePtr phy(new Schema::Phy(3));
    drive->receive(phy);
    EXPECT_EQ("AC:T,PD:4,PY:3", phy->toString());

    Schema::Phy seven(7);
    // The number is published as a typed value that can also be read as text. The type is asserted
    // first, because the conversion after it relies on an unsigned short.
    const Core::AttributeValue number = seven.getPublicValueFor(SM::Phy::ATTR_NAME_PHY_NUMBER);
    EXPECT_EQ("7", number.text());
    ASSERT_TRUE(number.any().is<unsigned short>());
    EXPECT_EQ(7, static_cast<unsigned short>(number));

    // Each class has its own comparison, so index 3 against number 3 is tried from both sides.
    EXPECT_FALSE(Schema::Port("", 3) == Schema::Phy(3));
    EXPECT_FALSE(Schema::Phy(3) == Schema::Port("", 3));
}

TEST(SchemaTasks, NamedByTheControllerAndTheTaskName) {
    EXPECT_EQ("xxx", Schema::Tasks("h", "SurfaceScan").toString());
    // Without a controller both read "xxx", so different task names do not tell them apart.
    EXPECT_TRUE(Schema::Tasks("h", "SurfaceScan") == Schema::Tasks("h", "Other"));

    SchemaTrees::Tree tree;
    DevicePtr first = tree.controller("AC:1"), second = tree.controller("AC:2");
    DevicePtr a(new Schema::Tasks("h", "SurfaceScan")), b(new Schema::Tasks("h", "SurfaceScan")),
        empty(new Schema::Tasks("h", ""));
    first->receive(a);
    second->receive(b);
    first->receive(empty);
    EXPECT_EQ("AC:1,Task:SurfaceScan", a->toString());
    EXPECT_EQ("AC:1,Task:", empty->toString());
    // The handle and task name are the same, and the controllers alone make them different.
    EXPECT_FALSE(*a == *b);
    EXPECT_FALSE(a->hasAttribute(SM::Tasks::ATTR_NAME_TASK_NAME));
}

// A slot has its full text without a parent, and its identifier is the bare name. A sensor reads
// "xxx" until a controller receives it, and its unique identifier then includes the controller's
// text.
TEST(SchemaSlotAndSensor, TextsInAndOutsideTheTree) {
    EXPECT_EQ("Slot:PCI 3", Schema::Slot("PCI 3").toString());
    EXPECT_EQ("PCI 3", Schema::Slot("PCI 3").UniqueID());

    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller("AC:S");
    Schema::Sensor* held = new Schema::Sensor("h", 3);
    EXPECT_EQ("xxx", held->toString());
    controller->receive(DevicePtr(held));
    EXPECT_EQ("AC:S,Sensor:3", held->getValueFor(UNIQUE_ID));

    // Below different controllers they are different sensors.
    DevicePtr other = tree.controller("AC:T");
    DevicePtr elsewhere(new Schema::Sensor("h", 3));
    other->receive(elsewhere);
    EXPECT_FALSE(*elsewhere == *held);
}

// A newly discovered sensor has no parent yet, so its text is "xxx" and
// never that of the sensor in the tree: compared by text alone, a
// rediscovered sensor would be added beside the one it should update.
TEST(SchemaSlotAndSensor, RediscoveredSensorUpdatesTheOneInTheTreeInsteadOfAddingADuplicate) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller("AC:S");
    Schema::Sensor* held = new Schema::Sensor("h", 3);
    controller->receive(DevicePtr(held));

    // The current value is set on the new object alone, so finding it on the held one proves that
    // the update took place. The new object is not used after it has been handed over.
    Schema::Sensor* fresh = new Schema::Sensor("h", 3);
    fresh->Receive(Core::Attribute("ATTR_NAME_CURRENT_VALUE", Core::AttributeValue("41")));
    controller->receive(DevicePtr(fresh));
    int sensors = 0;
    // The children are counted by walking the list, since an added duplicate would show there and
    // not in the held sensor.
    for (Core::DeviceList::iterator i = controller->beginChild(); i != controller->endChild(); ++i)
        ++sensors;
    EXPECT_EQ(1, sensors);
    EXPECT_EQ("41", held->getValueFor("ATTR_NAME_CURRENT_VALUE"));
    EXPECT_EQ("AC:S,Sensor:3", held->getValueFor(UNIQUE_ID));

    // Outside a tree the number decides, so another sensor is still added.
    controller->receive(DevicePtr(new Schema::Sensor("h", 4)));
    sensors = 0;
    for (Core::DeviceList::iterator i = controller->beginChild(); i != controller->endChild(); ++i)
        ++sensors;
    EXPECT_EQ(2, sensors);
    EXPECT_FALSE(Schema::Sensor("h", 3) == Schema::Sensor("h", 4));
}

} // namespace
