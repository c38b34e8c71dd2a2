#include "storage/schema/DiskExtent.h"

#include "storage/schema/Finders.h"

namespace Schema {

namespace DE = Interface::StorageMod::DiskExtent;

DiskExtent::DiskExtent(unsigned int number, std::uint64_t offset, std::uint64_t size, const std::string& mountPoint,
                       const std::string& name, bool dynamicDisk) {
    publishType(DE::ATTR_VALUE_TYPE_DISK_EXTENT);
    publish(DE::ATTR_NAME_DISK_EXTENT_NUMBER, std::to_string(number));
    publish(DE::ATTR_NAME_DISK_EXTENT_OFFSET, std::to_string(offset));
    publish(DE::ATTR_NAME_DISK_EXTENT_SIZE, std::to_string(size));
    publish(DE::ATTR_NAME_DISK_EXTENT_NAME, name);
    publish(DE::ATTR_NAME_DISK_EXTENT_MOUNT_POINT, mountPoint);
    publish(DE::ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK, dynamicDisk
                                                                ? DE::ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_TRUE
                                                                : DE::ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_FALSE);
}

DiskExtent::~DiskExtent() {}

std::string DiskExtent::toStringImpl() const {
    DevicePtr volume = findUp(pParent(), Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                              Interface::StorageMod::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME);
    const std::string owner = volume.get() ? volume->toString() : std::string();
    return owner + ",DE:" + getValueFor(DE::ATTR_NAME_DISK_EXTENT_NUMBER);
}

bool DiskExtent::operator==(const Core::Device& other) const {
    return sameTypeAndNumber(other, DE::ATTR_VALUE_TYPE_DISK_EXTENT, DE::ATTR_NAME_DISK_EXTENT_NUMBER);
}

} // namespace Schema
