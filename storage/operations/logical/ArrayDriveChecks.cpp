// The array read's checks of its physical drives: spares large enough,
// data drives failed by predictive spare activation, data drives on the
// boot connector. They read what discovery left on the drives.

#include "foundation/Conversion.h"
#include "storage/operations/logical/ReadArrayInfo.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;

// The two attribute texts a drive must have, made once for a walk.
struct DriveKind {
    std::string typeName, type, driveTypeName, driveType;
};

// The walk findDown makes (valid devices, each before its children),
// stopped at the first drive of the array's map that has the kind and
// passes the test. The cheap tests come first; none changes anything, so
// their order does not matter.
template <class Test>
bool anyBelow(const Common::shared_ptr<Core::Device>& device, const DriveKind& kind, const DriveMap& map, Test& test) {
    if (!device || !device->isValid())
        return false;
    Schema::PhysicalDrive* drive = dynamic_cast<Schema::PhysicalDrive*>(device.get());
    if (drive && map.isSet(drive->physicalDriveNumber()) && drive->hasAttributeAndIs(kind.typeName, kind.type) &&
        drive->hasAttributeAndIs(kind.driveTypeName, kind.driveType) && test(*drive))
        return true;
    for (Core::DeviceList::iterator child = device->beginChild(); child != device->endChild(); ++child)
        if (anyBelow(*child, kind, map, test))
            return true;
    return false;
}

// The physical drives of one drive type below the array's storage system,
// each with the array's map it is looked up in.
template <class Test>
bool anyDrive(Schema::Array& array, const char* driveType, const DriveMap& map, Test test) {
    Common::shared_ptr<Core::Device> system = storageSystemFinder(array.getDevicePtr());
    if (!system.get())
        return false;
    const DriveKind kind = {Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                            PD::ATTR_NAME_DRIVE_TYPE, driveType};
    return anyBelow(system, kind, map, test);
}

} // namespace

bool ReadArrayInfo::checkSpareDriveSize(Schema::Array& array) {
    const unsigned long long need =
        Conversion::toNumber<unsigned long long>(array.getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE));
    return !anyDrive(array, PD::ATTR_VALUE_DRIVE_TYPE_SPARE, array.spareDriveList(), [need](Schema::PhysicalDrive& d) {
        return d.hasAttribute(PD::ATTR_NAME_TOTAL_BLOCKS) &&
               Conversion::toNumber<unsigned long long>(d.getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS)) < need;
    });
}

bool ReadArrayInfo::checkForPredictiveFailedDataDrive(Schema::Array& array) {
    return anyDrive(array, PD::ATTR_VALUE_DRIVE_TYPE_DATA, array.dataDriveList(), [](Schema::PhysicalDrive& d) {
        return d.hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA);
    });
}

bool ReadArrayInfo::arrayIsOnBootconnector(Schema::Array& array) {
    return anyDrive(array, PD::ATTR_VALUE_DRIVE_TYPE_DATA, array.dataDriveList(), [](Schema::PhysicalDrive& d) {
        return d.hasAttributeAndIsTrue(PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR);
    });
}

} // namespace Operations
