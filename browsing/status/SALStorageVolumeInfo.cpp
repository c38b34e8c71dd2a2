// What the operating system sees of a device: its disks and their
// partitions, or the partitions directly below a logical drive.

#include "browsing/status/SALDisplayValue.h"
#include "common/DeviceDetails.h"
#include "core/DeviceAssociation.h"
#include "foundation/Algorithm.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = "ATTR_NAME_TYPE";
const char* const PARTITION_INFORMATION = "STR_PARTITION_INFORMATION";
const char* const ACCESS_NAME = "ATTR_NAME_DRIVE_ACCESS_NAME";
const char* const MOUNT_POINT = "ATTR_NAME_DISK_EXTENT_MOUNT_POINT";

// Disk identifier, bus, target and logical unit: all known gives the long row.
const char* const diskAddress[] = {"ATTR_NAME_VOLUME_DISK_ID", "ATTR_NAME_VOLUME_BUS_ID", "ATTR_NAME_VOLUME_TARGET_ID",
                                   "ATTR_NAME_VOLUME_LUN_ID"};

std::string partitionValue(const DevicePtr& extent) {
    const std::string number =
        Conversion::toString(Conversion::toNumber<unsigned long long>(extent->getValueFor("ATTR_NAME_DISK_EXTENT_NUMBER")));
    const char* kind = extent->hasAttributeAndIsTrue("ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK") ? "STR_PARTITION_TYPE_DYNAMIC"
                                                                                                   : "STR_PARTITION_TYPE_BASIC";
    double bytes = 0;
    Conversion::toNumber(bytes, extent->getValueFor("ATTR_NAME_DISK_EXTENT_SIZE"));
    const long double kib = static_cast<long double>(bytes) * (1.0L / 1024.0L);
    const std::string unit = VEKCOMMON::SizeBracket(kib, false, false);
    const std::string size = "|[" + unit + "|" + VEKCOMMON::GuiSizeConvert(kib, unit) + "]";
    const std::string mount = extent->hasAttribute(MOUNT_POINT) ? extent->getValueFor(MOUNT_POINT) : "STR_NONE";
    if (mount.empty())
        return "STR_PARTITION_INFO_TEMPLATE_NO_MOUNT_POINT|" + number + "|" + kind + size;
    return "STR_PARTITION_INFO_TEMPLATE|" + number + "|" + kind + size + "|" + mount;
}

void appendDiskRow(const DevicePtr& disk, DetailSection& section) {
    if (!disk->hasAttribute(ACCESS_NAME))
        return;
    const std::string name = disk->getValueFor(ACCESS_NAME);
    std::string address;
    bool known = true;
    for (const char* part : diskAddress) {
        const std::string text = disk->hasAttribute(part) ? disk->getValueFor(part) : "?";
        known = known && text != "?";
        address += "|" + text;
    }
    const std::string value = known ? "STR_DISK_NAME_DETAILS_EX|" + name + address : "STR_DISK_NAME_DETAILS|" + name;
    section.second.push_back(Common::pair<std::string, std::string>(ACCESS_NAME, value));
}

} // namespace

void _AppendPartitionRows(Common::shared_ptr<Core::Device> device, DetailSection& section, bool keyOnEveryRow) {
    Common::map<std::string, std::string> values;
    Common::vector<std::string> numbers;
    for (Core::DeviceList::iterator child = device->beginChild(); child != device->endChild(); ++child) {
        if (!(*child)->hasAttributeAndIs(TYPE, "ATTR_VALUE_TYPE_DISK_EXTENT"))
            continue;
        const std::string number =
            Conversion::toString(Conversion::toNumber<unsigned long long>((*child)->getValueFor("ATTR_NAME_DISK_EXTENT_NUMBER")));
        values[number] = partitionValue(*child);
        numbers.push_back(number);
    }
    Common::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        section.second.push_back(Common::pair<std::string, std::string>(
            keyOnEveryRow || i == 0 ? PARTITION_INFORMATION : "", values[numbers[i]]));
}

void _DisplayStorageVolumeInformation(Common::shared_ptr<Core::Device> device, DetailSection& section) {
    const char* const association = "ASSOCIATION_STORAGE_VOLUME_DEVICE";
    if (!device->hasAssociation(association))
        return;
    Common::shared_ptr<Core::DeviceAssociation> disks = device->getAssociation(association);
    for (Core::DeviceList::iterator disk = disks->beginDevice(); disk != disks->endDevice(); ++disk) {
        appendDiskRow(*disk, section);
        _AppendPartitionRows(*disk, section, false);
    }
}

void _DisplayPartitionInformation(Common::shared_ptr<Core::Device> device, DetailSection& section) {
    if (!device->hasAttributeAndIs(TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"))
        return;
    _AppendPartitionRows(device, section, true);
}

} // namespace VEKSAL_PRIVATE
