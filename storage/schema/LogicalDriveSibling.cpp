#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "storage/schema/LogicalDrive.h"

namespace Schema {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;

namespace {

bool presentAndEqual(const Core::Device& a, const Core::Device& b, const char* name) {
    return a.hasAttribute(name) && b.hasAttribute(name) && a.getValueFor(name) == b.getValueFor(name);
}

bool isMirror(const Core::Device& d) {
    return d.hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1) ||
           d.hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_10);
}

bool isStripe(const Core::Device& d) { return d.hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0); }

} // namespace

bool LogicalDrive::isSplitMirrorSibling(DevicePtr controller, const LogicalDrive& other) const {
    if (logicalDriveNumber() == other.logicalDriveNumber())
        return false;
    if (!hasAttribute(LD::ATTR_NAME_SIGNATURE_OTHER) || !other.hasAttribute(LD::ATTR_NAME_SIGNATURE) ||
        getValueFor(LD::ATTR_NAME_SIGNATURE_OTHER) != other.getValueFor(LD::ATTR_NAME_SIGNATURE))
        return false;
    if (!hasAttribute(LD::ATTR_NAME_SIGNATURE) || !other.hasAttribute(LD::ATTR_NAME_SIGNATURE_OTHER) ||
        getValueFor(LD::ATTR_NAME_SIGNATURE) != other.getValueFor(LD::ATTR_NAME_SIGNATURE_OTHER))
        return false;

    const bool nway = controller.get() &&
                      controller->hasAttributeAndIs(AC::ATTR_NAME_NWAY_MIRRORING_ENABLED, AC::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE);
    const bool accepted = (isStripe(*this) && isStripe(other)) || (nway && isStripe(*this) && isMirror(other)) ||
                          (nway && isMirror(*this) && isStripe(other));
    if (!accepted)
        return false;

    unsigned long long mine = 0;
    unsigned long long theirs = 0;
    Conversion::toNumber<unsigned long long>(mine, getValueFor(LD::ATTR_NAME_TOTAL_BLOCKS));
    Conversion::toNumber<unsigned long long>(theirs, other.getValueFor(LD::ATTR_NAME_TOTAL_BLOCKS));
    if (nway && isMirror(*this))
        mine >>= 1;
    if (nway && isMirror(other))
        theirs >>= 1;
    if (mine != theirs)
        return false;

    for (const char* name : {LD::ATTR_NAME_STRIPE_SIZE, LD::ATTR_NAME_SECTORS, LD::ATTR_NAME_ARRAY_ACCELERATOR,
                             LD::ATTR_NAME_DATA_OFFSET})
        if (!presentAndEqual(*this, other, name))
            return false;

    if (!controller.get() ||
        !controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE))
        return true;
    if (!presentAndEqual(*this, other, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION))
        return false;
    if (!hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON))
        return true;
    for (const char* name : {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT,
                             LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,
                             LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING,
                             LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING})
        if (!presentAndEqual(*this, other, name))
            return false;
    if (!hasAttribute(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE) &&
        !other.hasAttribute(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE))
        return true;
    return presentAndEqual(*this, other, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE);
}

bool LogicalDrive::isLogicalDriveInUse() const {
    const char* name = Interface::StorageMod::StorageVolume::ASSOCIATION_STORAGE_VOLUME_DEVICE;
    if (!hasAssociation(name))
        return false;
    Common::shared_ptr<Core::DeviceAssociation> association = getAssociation(name);
    if (!association.get() || association->beginDevice() == association->endDevice())
        return false;
    DevicePtr volume = *association->beginDevice();
    return volume.get() && volume->hasAttributeAndIs(Interface::StorageMod::StorageVolume::ATTR_NAME_VOLUME_IN_USE,
                                                     Interface::StorageMod::StorageVolume::ATTR_VALUE_VOLUME_IN_USE_TRUE);
}

} // namespace Schema
