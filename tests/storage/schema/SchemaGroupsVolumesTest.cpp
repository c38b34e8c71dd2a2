#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/schema/DiskExtent.h"
#include "storage/schema/FailedArrayController.h"
#include "storage/schema/MirrorGroup.h"
#include "storage/schema/ParityGroup.h"
#include "storage/schema/RemoteVolume.h"
#include "storage/schema/Server.h"
#include "tests/storage/SchemaTrees.h"

namespace {

using Schema::DevicePtr;
namespace SM = Interface::StorageMod;
namespace DE = Interface::StorageMod::DiskExtent;
namespace RV = Interface::StorageMod::RemoteVolume;

std::vector<unsigned short> numbers(const Schema::DriveNumberList& list) {
    return std::vector<unsigned short>(list.begin(), list.end());
}

Schema::DriveNumberList drives(std::initializer_list<unsigned short> values) {
    Schema::DriveNumberList list;
    for (unsigned short n : values)
        list.push_back(n);
    return list;
}

TEST(SchemaDriveGroups, PublishNumberAndKeepTheDriveListAsGiven) {
    Schema::ParityGroup top(255, drives({4, 4, 2}));
    EXPECT_EQ("255", top.getValueFor(SM::ParityGroup::ATTR_NAME_PARITY_GROUP_NUMBER));
    EXPECT_EQ((std::vector<unsigned short>{4, 4, 2}), numbers(top.groupList()));
    Schema::MirrorGroup empty(0, drives({}));
    EXPECT_EQ("0", empty.getValueFor(SM::MirrorGroup::ATTR_NAME_MIRROR_GROUP_NUMBER));
    EXPECT_TRUE(empty.groupList().empty());
}

TEST(SchemaDriveGroups, TextFollowsTheLogicalDrive) {
    SchemaTrees::Tree tree;
    DevicePtr ld = tree.add(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "AC:X,LD:2");
    DevicePtr mirror(new Schema::MirrorGroup(1, drives({0, 1})));
    DevicePtr parity(new Schema::ParityGroup(1, drives({0, 1})));
    ld->receive(mirror);
    ld->receive(parity);
    EXPECT_EQ("AC:X,LD:2,MG:1", mirror->toString());
    EXPECT_EQ("AC:X,LD:2,PG:1", parity->toString());

    // The parent takes no part in identity.
    DevicePtr elsewhere = tree.add(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "AC:X,LD:3");
    DevicePtr twin(new Schema::MirrorGroup(1, drives({})));
    elsewhere->receive(twin);
    EXPECT_TRUE(*mirror == *twin);
}

TEST(SchemaDriveGroups, UpdateTakesOnlyTheListOfTheSameKind) {
    Schema::MirrorGroup group(3, drives({1, 2, 5}));
    group.UpdateWith(DevicePtr(new Schema::ParityGroup(3, drives({9}))));
    group.UpdateWith(TestKinds::plain(SM::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP, "impostor"));
    group.UpdateWith(DevicePtr());
    EXPECT_EQ((std::vector<unsigned short>{1, 2, 5}), numbers(group.groupList()));

    group.UpdateWith(DevicePtr(new Schema::MirrorGroup(3, drives({7, 3}))));
    EXPECT_EQ((std::vector<unsigned short>{7, 3}), numbers(group.groupList()));
    EXPECT_EQ("3", group.getValueFor(SM::MirrorGroup::ATTR_NAME_MIRROR_GROUP_NUMBER));

    // Through the tree: the rediscovered group brings its drives.
    DevicePtr ld = TestKinds::plain(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "AC:X,LD:0");
    Schema::ParityGroup* held = new Schema::ParityGroup(0, drives({1}));
    ld->receive(DevicePtr(held));
    ld->receive(DevicePtr(new Schema::ParityGroup(0, drives({2, 3}))));
    EXPECT_EQ((std::vector<unsigned short>{2, 3}), numbers(held->groupList()));
}

TEST(SchemaDiskExtent, PublishesItsFiguresAndFlag) {
    Schema::DiskExtent zero(0, 0, 0, "", "", false);
    EXPECT_EQ("0", zero.getValueFor(DE::ATTR_NAME_DISK_EXTENT_NUMBER));
    EXPECT_EQ("0", zero.getValueFor(DE::ATTR_NAME_DISK_EXTENT_OFFSET));
    EXPECT_EQ("0", zero.getValueFor(DE::ATTR_NAME_DISK_EXTENT_SIZE));
    EXPECT_TRUE(zero.hasAttribute(DE::ATTR_NAME_DISK_EXTENT_NAME));
    EXPECT_TRUE(zero.hasAttribute(DE::ATTR_NAME_DISK_EXTENT_MOUNT_POINT));
    EXPECT_EQ(DE::ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_FALSE,
              zero.getValueFor(DE::ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK));

    Schema::DiskExtent big(4294967295u, 18446744073709551615ull, 1099511627776ull, "/mnt", "part2", true);
    EXPECT_EQ("4294967295", big.getValueFor(DE::ATTR_NAME_DISK_EXTENT_NUMBER));
    EXPECT_EQ("18446744073709551615", big.getValueFor(DE::ATTR_NAME_DISK_EXTENT_OFFSET));
    EXPECT_EQ("1099511627776", big.getValueFor(DE::ATTR_NAME_DISK_EXTENT_SIZE));
    // The name comes after the mount point in the arguments.
    EXPECT_EQ("part2", big.getValueFor(DE::ATTR_NAME_DISK_EXTENT_NAME));
    EXPECT_EQ("/mnt", big.getValueFor(DE::ATTR_NAME_DISK_EXTENT_MOUNT_POINT));
    EXPECT_EQ(DE::ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_TRUE,
              big.getValueFor(DE::ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK));
}

TEST(SchemaDiskExtent, NamedAfterTheVolumeAboveItsParent) {
    SchemaTrees::Tree tree;
    DevicePtr volume = tree.add(SM::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, "HBA:7,SV:naa.1");
    DevicePtr between = tree.add("ATTR_VALUE_TYPE_BETWEEN", "between", volume);
    DevicePtr extent(new Schema::DiskExtent(2, 0, 0, "", "", false));
    between->receive(extent);
    EXPECT_EQ("HBA:7,SV:naa.1,DE:2", extent->toString());

    // An extent that lost its number is equal to nothing.
    Schema::DiskExtent numberless(2, 0, 0, "", "", false);
    numberless.Clear(DE::ATTR_NAME_DISK_EXTENT_NUMBER);
    Schema::DiskExtent alsoNumberless(2, 0, 0, "", "", false);
    alsoNumberless.Clear(DE::ATTR_NAME_DISK_EXTENT_NUMBER);
    EXPECT_FALSE(numberless == alsoNumberless);
    EXPECT_FALSE(numberless == *extent);
    EXPECT_FALSE(*extent == numberless);
    // The type attribute stands for the kind.
    DevicePtr lookalike = TestKinds::plain(DE::ATTR_VALUE_TYPE_DISK_EXTENT, "x");
    static_cast<TestKinds::Plain*>(lookalike.get())->Set(DE::ATTR_NAME_DISK_EXTENT_NUMBER, Core::AttributeValue("2"));
    EXPECT_TRUE(*extent == *lookalike);
}

TEST(SchemaRemoteVolume, TextFromItsOwnAttributes) {
    const struct {
        const char* id;
        const char* number;
        const char* text;
    } cases[] = {
        {nullptr, nullptr, "RV:"},
        {nullptr, "5", "RV:,V:5"},
        {"6FE57AB1", nullptr, "RV:6FE57AB1"},
        {"6FE57AB1", "5", "RV:6FE57AB1,V:5"},
        {"", "", "RV:,V:"},
    };
    for (const auto& c : cases) {
        Schema::RemoteVolume volume;
        if (c.id)
            volume.Receive(Core::Attribute(RV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, Core::AttributeValue(c.id)));
        if (c.number)
            volume.Receive(Core::Attribute(RV::ATTR_NAME_VOLUME_NUMBER, Core::AttributeValue(c.number)));
        EXPECT_EQ(c.text, volume.toString());
    }
    // Parent and box index take no part.
    DevicePtr a(new Schema::RemoteVolume()), b(new Schema::RemoteVolume());
    b->Receive(Core::Attribute(RV::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX, Core::AttributeValue("2")));
    SchemaTrees::Tree tree;
    tree.controller("AC:1")->receive(a);
    EXPECT_TRUE(*a == *b);
}

TEST(SchemaFailedArrayController, TextAndIdentityAreTheIdentifier) {
    Schema::FailedArrayController failed("PDNLH0BRH6V28F");
    EXPECT_EQ("FAC:PDNLH0BRH6V28F", failed.toString());
    Schema::FailedArrayController same("PDNLH0BRH6V28F");
    same.Receive(Core::Attribute(SM::ArrayController::ATTR_NAME_STATUS,
                                 Core::AttributeValue(SM::ArrayController::ATTR_VALUE_STATUS_NOT_OK)));
    EXPECT_TRUE(failed == same);
    EXPECT_EQ("FAC:", Schema::FailedArrayController("").toString());
}

TEST(SchemaServer, UniqueIdNamesTheServerWithoutTouchingAttributes) {
    Schema::Server blank, otherBlank;
    EXPECT_EQ("SERVER:", blank.toString());
    EXPECT_TRUE(blank == otherBlank);

    Schema::Server named;
    named.SetUniqueID("30313436-3631-5A43-3334-313130314C50");
    EXPECT_EQ("SERVER:30313436-3631-5A43-3334-313130314C50", named.toString());
    EXPECT_EQ("30313436-3631-5A43-3334-313130314C50", named.UniqueID());
    EXPECT_FALSE(named.hasAttribute(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
    EXPECT_FALSE(named == blank);

    // Received below the root, the tree stores the text as the unique id.
    SchemaTrees::Tree tree;
    Schema::Server* s = new Schema::Server();
    s->SetUniqueID("U1");
    tree.root->receive(DevicePtr(s));
    EXPECT_EQ("SERVER:U1", s->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
}

} // namespace
