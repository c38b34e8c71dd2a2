/*
 * Checks how storage enclosures and drive cages identify themselves and what a rediscovered one
 * passes on to the object already held. An enclosure is known by its identifier, which is replaced
 * by a checksum text if it holds unprintable bytes, and a cage by its bus, target and port.
 * UpdateWith carries over the members that are not attributes, such as cage locations and
 * installed drives, and ignores a device of another kind. Some tests call it directly, and others
 * reach it by having the parent receive an equal device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/schema/DriveCage.h"
#include "storage/schema/StorageEnclosure.h"
#include "tests/storage/SchemaTrees.h"

namespace {

using Schema::DevicePtr;
using Schema::DriveCage;
using Schema::StorageEnclosure;
namespace SE = Interface::StorageMod::StorageEnclosure;

// Accepts "CHK_" followed by one to ten digits, the span of a 32-bit number, which makes 5 to 14
// characters in all.
bool isChecksumIdentifier(const std::string& id) {
    if (id.compare(0, 4, "CHK_") != 0 || id.size() < 5 || id.size() > 14)
        return false;
    return id.find_first_not_of("0123456789", 4) == std::string::npos;
}

// Copies the locations into pairs of int, so that they can be compared with a plain list and a
// failure prints numbers instead of characters.
std::vector<std::pair<int, int> > locations(const StorageEnclosure& enclosure) {
    std::vector<std::pair<int, int> > out;
    for (StorageEnclosure::LocationList::const_iterator i = enclosure.driveCageLocationList().begin();
         i != enclosure.driveCageLocationList().end(); ++i)
        out.push_back(std::make_pair(i->first, i->second));
    return out;
}

TEST(SchemaStorageEnclosure, PrintableIdentifiersStayAndOthersBecomeChecksums) {
    const struct {
        // Blank (0x20) to tilde (0x7E) is kept, including outer blanks, and the bytes just
        // outside, 0x1F and 0x7F, cause a replacement. The lengths are passed explicitly because
        // "A\0B" would otherwise end at its zero byte.
        std::string id;
        bool kept;
    } cases[] = {
        {"", true},
        {" 5FE57AC0 A1B2 ", true},
        {"~!az09 ", true},
        {std::string("BOX\x7F", 4), false},
        {std::string("BOX\x1F", 4), false},
        {std::string("\x80", 1), false},
        {std::string("A\0B", 3), false},
    };
    for (const auto& c : cases) {
        StorageEnclosure enclosure(0, "SN", c.id);
        if (c.kept)
            EXPECT_EQ(c.id, enclosure.uniqueIdentifier());
        else
            EXPECT_TRUE(isChecksumIdentifier(enclosure.uniqueIdentifier())) << enclosure.uniqueIdentifier();
    }
    // Each replacement draws a new number, so two enclosures of one raw
    // identifier differ in general; no attribute carries the identifier.
    StorageEnclosure a(0, "SN", std::string("\x01\x02", 2)), b(0, "SN", std::string("\x01\x02", 2));
    EXPECT_NE(a.uniqueIdentifier(), b.uniqueIdentifier());
    EXPECT_FALSE(a == b);
    for (Core::AttributeSource::const_iterator i = a.beginAttribute(); i != a.endAttribute(); ++i)
        EXPECT_EQ(std::string::npos, i->second.text().find("CHK_"));
}

TEST(SchemaStorageEnclosure, PublishesBoxAndSerialNumberAsGiven) {
    // Unlike the identifier, the serial number keeps its control character and its blanks.
    StorageEnclosure first(0, std::string("  SN\x01 ", 6), "id");
    EXPECT_EQ("0", first.getValueFor(SE::ATTR_NAME_BOX));
    EXPECT_EQ(std::string("  SN\x01 ", 6), first.getValueFor(SE::ATTR_NAME_SERIAL_NUMBER));
    StorageEnclosure last(255, "", "id");
    EXPECT_EQ("255", last.getValueFor(SE::ATTR_NAME_BOX));
    // An empty serial number is still published.
    EXPECT_TRUE(last.hasAttribute(SE::ATTR_NAME_SERIAL_NUMBER));
}

TEST(SchemaStorageEnclosure, TextAndIdentityFollowTheIdentifier) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller("AC:C1");
    DevicePtr enclosure(new StorageEnclosure(1, "SN", "E1"));
    controller->receive(enclosure);
    EXPECT_EQ("AC:C1,SE:E1", enclosure->toString());

    DevicePtr adapter = tree.add(Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA:9");
    DevicePtr blank(new StorageEnclosure(0, "", ""));
    adapter->receive(blank);
    EXPECT_EQ("HBA:9,SE:", blank->toString());
    // Box and serial number differ, and one enclosure is in a tree while the other is not. The
    // equal identifiers alone decide, even when blank, and their case counts.
    EXPECT_TRUE(*blank == StorageEnclosure(3, "x", ""));
    EXPECT_FALSE(*enclosure == StorageEnclosure(1, "SN", "e1"));
}

TEST(SchemaStorageEnclosure, LocationsKeepOrderAndDuplicates) {
    StorageEnclosure enclosure(1, "SN", "E1");
    enclosure.AddDriveCageLocation(Common::pair<unsigned char, unsigned char>(0, 5));
    enclosure.AddDriveCageLocation(Common::pair<unsigned char, unsigned char>(1, 2));
    enclosure.AddDriveCageLocation(Common::pair<unsigned char, unsigned char>(0, 5));
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ((std::vector<std::pair<int, int> >{{0, 5}, {1, 2}, {0, 5}}), locations(enclosure));
}

TEST(SchemaStorageEnclosure, UpdateTakesIdentifierLocationsAndProcessor) {
    StorageEnclosure held(1, "SN", "E1");
    held.AddDriveCageLocation(Common::pair<unsigned char, unsigned char>(9, 9));
    held.driveHandleList.push_back("drive-a");

    // A null pointer and a device of another kind must both leave the held locations as they were.
    held.UpdateWith(DevicePtr());
    held.UpdateWith(DevicePtr(new DriveCage(1, 1, "1I", SchemaTrees::driveMap({}))));
    EXPECT_EQ((std::vector<std::pair<int, int> >{{9, 9}}), locations(held));

    StorageEnclosure* fresh = new StorageEnclosure(2, "SN2", "E1");
    fresh->AddDriveCageLocation(Common::pair<unsigned char, unsigned char>(0, 1));
    fresh->AddDriveCageLocation(Common::pair<unsigned char, unsigned char>(0, 2));
    fresh->sepDevice = DevicePtr(new StorageEnclosure(0, "", "processor stand-in"));
    fresh->driveHandleList.push_back("drive-b");
    DevicePtr freshPtr(fresh);
    // The new locations replace {9, 9} and are not added to it. The processor is shared as the
    // same object, while the held drive handles stay.
    held.UpdateWith(freshPtr);
    EXPECT_EQ((std::vector<std::pair<int, int> >{{0, 1}, {0, 2}}), locations(held));
    EXPECT_EQ(fresh->sepDevice.get(), held.sepDevice.get());
    ASSERT_EQ(1u, held.driveHandleList.size());
    EXPECT_EQ("drive-a", held.driveHandleList.front());
    // Attributes are the tree's to merge.
    EXPECT_EQ("1", held.getValueFor(SE::ATTR_NAME_BOX));
}

TEST(SchemaDriveCage, TextRunsBusTargetAndPortTogether) {
    SchemaTrees::Tree tree;
    DevicePtr controller = tree.controller("AC:C1");
    DevicePtr enclosure(new StorageEnclosure(1, "SN", "E1"));
    controller->receive(enclosure);
    // Bus 1 with target 23 and bus 12 with target 3 both print as "1231I". Identity therefore has
    // to compare the fields one by one, because equal texts would merge two cages.
    DevicePtr a(new DriveCage(1, 23, "1I", SchemaTrees::driveMap({0})));
    DevicePtr b(new DriveCage(12, 3, "1I", SchemaTrees::driveMap({0})));
    enclosure->receive(a);
    enclosure->receive(b);
    EXPECT_EQ("AC:C1,DC:1231I", a->toString());
    EXPECT_EQ(a->toString(), b->toString());
    EXPECT_FALSE(*a == *b);
    EXPECT_EQ("1I", a->getValueFor(Interface::StorageMod::DriveCage::ATTR_NAME_PORT));
    EXPECT_FALSE(*a == DriveCage(1, 23, "1i", SchemaTrees::driveMap({0})));
}

TEST(SchemaDriveCage, RediscoveredCageBringsItsInstalledDrives) {
    SchemaTrees::Tree tree;
    DevicePtr enclosure(new StorageEnclosure(1, "SN", "E1"));
    tree.controller()->receive(enclosure);
    DriveCage* held = new DriveCage(0, 4, "2E", SchemaTrees::driveMap({1, 2}));
    enclosure->receive(DevicePtr(held));

    PhysicalDriveMap fresh = SchemaTrees::driveMap({7});
    // The map is replaced and not merged: bay 7 appears and bay 1 is gone.
    enclosure->receive(DevicePtr(new DriveCage(0, 4, "2E", fresh)));
    EXPECT_TRUE(held->installedDriveList().isSet(7));
    EXPECT_FALSE(held->installedDriveList().isSet(1));

    // Its own copy: changing the map it was built from changes nothing.
    fresh.set(3);
    EXPECT_FALSE(held->installedDriveList().isSet(3));

    // An enclosure is no cage, so the update must change neither the drives nor the position.
    held->UpdateWith(DevicePtr(new StorageEnclosure(0, "", "")));
    EXPECT_TRUE(held->installedDriveList().isSet(7));
    EXPECT_EQ(0, held->busNumber());
    EXPECT_EQ(4, held->targetNumber());
}

} // namespace
