#include "config/settings/VolumeSettingFilters.h"

#include "config/DeviceKindFilters.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/PublishedNames.h"

namespace Operations {

namespace LD = Interface::StorageMod::LogicalDrive;

Core::FilterReturn dataVolumeTests(const Common::shared_ptr<Core::Device>& device) {
    FilterIsDataLogicalDevice data;
    FilterIsNotCaching caching;
    FilterControllerStatus status;
    FilterOFAStatus activation(1);
    return chainFilters({&data, &caching, &status, &activation}, device);
}

Core::FilterReturn logicalDriveStatus(const Common::shared_ptr<Core::Device>& drive, const char* initializingReason) {
    Core::FilterReturn verdict;
    if (drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED))
        verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
    else if (drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS))
        verdict = initializingReason;
    return verdict;
}

} // namespace Operations
