// Operating-system disk and partition rows of detail pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/status/SALDisplayValue.h"
#include "core/DeviceAssociation.h"
#include "tests/common/DeviceFixtures.h"

namespace {

namespace SAL = VEKSAL_PRIVATE;
namespace Types = DeviceFixtures::Types;
using DeviceFixtures::Attributes;
using DeviceFixtures::make;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef std::vector<std::pair<std::string, std::string> > Rows;

Rows rowsOf(const SAL::DetailSection& section) {
    Rows rows;
    for (const auto& row : section.second)
        rows.push_back({row.first, row.second});
    return rows;
}

DevicePtr partition(const DevicePtr& parent, const std::string& number, const Attributes& more = {}) {
    Attributes attributes = {{"ATTR_NAME_DISK_EXTENT_NUMBER", number}, {"ATTR_NAME_DISK_EXTENT_SIZE", "1073741824"}};
    attributes.insert(attributes.end(), more.begin(), more.end());
    return make(Types::EXTENT, attributes, parent);
}

std::string basic(const std::string& number, const std::string& mount = "STR_NONE") {
    return "STR_PARTITION_INFO_TEMPLATE|" + number + "|STR_PARTITION_TYPE_BASIC|[STR_MIB|1024]|" + mount;
}

void associate(const DevicePtr& device, const std::vector<DevicePtr>& disks) {
    Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation("ASSOCIATION_STORAGE_VOLUME_DEVICE"));
    for (const DevicePtr& disk : disks)
        link->receive(disk);
    device->receive(link);
}

Rows volumeRows(const DevicePtr& device) {
    SAL::DetailSection section("S", SAL::DetailRows());
    section.second.push_back(Common::pair<std::string, std::string>("EARLIER", "ROW"));
    SAL::_DisplayStorageVolumeInformation(device, section);
    return rowsOf(section);
}

Rows partitionRows(const DevicePtr& device) {
    SAL::DetailSection section("S", SAL::DetailRows());
    SAL::_DisplayPartitionInformation(device, section);
    return rowsOf(section);
}

TEST(StorageVolumeRows, DisksInAssociationOrderWithTheirPartitionsNamesAndAddressesAsStored) {
    const DevicePtr root = DeviceFixtures::root();
    const DevicePtr drive = make(Types::LOGICAL_DRIVE, {}, root);
    EXPECT_EQ(Rows({{"EARLIER", "ROW"}}), volumeRows(drive));
    associate(drive, {});
    EXPECT_EQ(Rows({{"EARLIER", "ROW"}}), volumeRows(drive));

    const DevicePtr other = make(Types::LOGICAL_DRIVE, {}, root);
    const DevicePtr first = make(Types::VOLUME,
                                 {{"ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sda"},
                                  {"ATTR_NAME_VOLUME_DISK_ID", "0"},
                                  {"ATTR_NAME_VOLUME_BUS_ID", "<1>"},
                                  {"ATTR_NAME_VOLUME_TARGET_ID", "2"},
                                  {"ATTR_NAME_VOLUME_LUN_ID", "3|[x]"}},
                                 root);
    partition(first, "2");
    partition(first, "10", {{"ATTR_NAME_DISK_EXTENT_MOUNT_POINT", "/boot|x"}});
    partition(first, "1", {{"ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK", "ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_TRUE"}});
    make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_DISK_EXTENT_NUMBER", "0"}}, first);
    const DevicePtr second = make(Types::VOLUME, {{"ATTR_NAME_VOLUME_DISK_ID", "1"}}, root);
    partition(second, " 007", {{"ATTR_NAME_DISK_EXTENT_MOUNT_POINT", ""}});
    const DevicePtr third = make(Types::VOLUME,
                                 {{"ATTR_NAME_DRIVE_ACCESS_NAME", "Disk<3>"},
                                  {"ATTR_NAME_VOLUME_DISK_ID", "?"},
                                  {"ATTR_NAME_VOLUME_BUS_ID", "1"},
                                  {"ATTR_NAME_VOLUME_TARGET_ID", "2"},
                                  {"ATTR_NAME_VOLUME_LUN_ID", "3"}},
                                 root);
    const DevicePtr fourth = make(Types::VOLUME,
                                  {{"ATTR_NAME_DRIVE_ACCESS_NAME", "sdd"},
                                   {"ATTR_NAME_VOLUME_DISK_ID", "4"},
                                   {"ATTR_NAME_VOLUME_BUS_ID", "1"},
                                   {"ATTR_NAME_VOLUME_TARGET_ID", "2"}},
                                  root);
    associate(other, {first, second, third, fourth});

    const Rows expected = {
        {"EARLIER", "ROW"},
        {"ATTR_NAME_DRIVE_ACCESS_NAME", "STR_DISK_NAME_DETAILS_EX|/dev/sda|0|<1>|2|3|[x]"},
        {"STR_PARTITION_INFORMATION", "STR_PARTITION_INFO_TEMPLATE|1|STR_PARTITION_TYPE_DYNAMIC|[STR_MIB|1024]|STR_NONE"},
        {"", basic("10", "/boot|x")},
        {"", basic("2")},
        {"STR_PARTITION_INFORMATION", "STR_PARTITION_INFO_TEMPLATE_NO_MOUNT_POINT|7|STR_PARTITION_TYPE_BASIC|[STR_MIB|1024]"},
        {"ATTR_NAME_DRIVE_ACCESS_NAME", "STR_DISK_NAME_DETAILS|Disk<3>"},
        {"ATTR_NAME_DRIVE_ACCESS_NAME", "STR_DISK_NAME_DETAILS|sdd"},
    };
    EXPECT_EQ(expected, volumeRows(other));
}

TEST(StorageVolumeRows, PartitionSizesAtTheUnitEdges) {
    const struct {
        const char* bytes;
        const char* size;
    } cases[] = {
        {nullptr, "[STR_MIB|0]"},
        {"0", "[STR_MIB|0]"},
        {"1048575", "[STR_MIB|0]"},
        {"garbage", "[STR_MIB|0]"},
        {"1073741824", "[STR_MIB|1024]"},
        {"1073742848", "[STR_GIB|1.0]"},
        {"1099511627776", "[STR_GIB|1024.0]"},
        {"1099511628800", "[STR_TIB|1.0]"},
    };
    for (const auto& c : cases) {
        const DevicePtr drive = make(Types::LOGICAL_DRIVE);
        Attributes attributes = {{"ATTR_NAME_DISK_EXTENT_NUMBER", "1"}};
        if (c.bytes)
            attributes.push_back({"ATTR_NAME_DISK_EXTENT_SIZE", c.bytes});
        make(Types::EXTENT, attributes, drive);
        const Rows expected = {
            {"STR_PARTITION_INFORMATION", std::string("STR_PARTITION_INFO_TEMPLATE|1|STR_PARTITION_TYPE_BASIC|") + c.size + "|STR_NONE"}};
        EXPECT_EQ(expected, partitionRows(drive)) << (c.bytes ? c.bytes : "no size");
    }
}

TEST(PartitionRows, OnlyLogicalDrivesEveryRowKeyed) {
    const DevicePtr drive = make(Types::LOGICAL_DRIVE);
    EXPECT_EQ(Rows(), partitionRows(drive));
    for (const char* number : {"2", "10", "1"})
        partition(drive, number);
    make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_DISK_EXTENT_NUMBER", "3"}}, drive);
    partition(drive, "2", {{"ATTR_NAME_DISK_EXTENT_MOUNT_POINT", "D:"}});
    partition(drive, "", {{"ATTR_NAME_DISK_EXTENT_MOUNT_POINT", "/mnt/[a]"}});
    const Rows expected = {
        {"STR_PARTITION_INFORMATION", basic("0", "/mnt/[a]")},
        {"STR_PARTITION_INFORMATION", basic("1")},
        {"STR_PARTITION_INFORMATION", basic("10")},
        {"STR_PARTITION_INFORMATION", basic("2", "D:")},
        {"STR_PARTITION_INFORMATION", basic("2", "D:")},
    };
    EXPECT_EQ(expected, partitionRows(drive));

    const DevicePtr physical = make(Types::PHYSICAL_DRIVE);
    partition(physical, "1");
    EXPECT_EQ(Rows(), partitionRows(physical));
}

} // namespace
