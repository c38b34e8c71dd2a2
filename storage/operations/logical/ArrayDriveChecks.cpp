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

// The physical drives of one drive type below the array's storage system,
// each with the array's map it is looked up in.
template <class Test>
bool anyDrive(Schema::Array& array, const char* driveType, const DriveMap& map, Test test) {
    Common::shared_ptr<Core::Device> system = storageSystemFinder(array.getDevicePtr());
    if (!system.get())
        return false;
    Core::DeviceList found;
    Schema::findDown(system, Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                     PD::ATTR_NAME_DRIVE_TYPE, driveType, found);
    for (const Common::shared_ptr<Core::Device>& device : found) {
        Schema::PhysicalDrive* drive = dynamic_cast<Schema::PhysicalDrive*>(device.get());
        if (drive && map.isSet(drive->physicalDriveNumber()) && test(*drive))
            return true;
    }
    return false;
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
