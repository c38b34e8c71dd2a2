// The page of the operating-system partitions that lie on a device: per
// storage volume its access name and one row per partition.

#include "browsing/details/SALDetailPages.h"

#include "browsing/status/SALDisplayValue.h"
#include "core/DeviceAssociation.h"

namespace VEKSAL_PRIVATE {

DetailPage _SALGetStorageVolumePartitionDetails(Common::shared_ptr<Core::Device> device, int level) {
    DetailPage page;
    const char* const association = "ASSOCIATION_STORAGE_VOLUME_DEVICE";
    const char* const accessName = "ATTR_NAME_DRIVE_ACCESS_NAME";
    if (!_HeaderWanted(level) || !device->hasAssociation(association))
        return page;
    DetailSection section("STR_PARTITION_INFORMATION", DetailRows());
    Common::shared_ptr<Core::DeviceAssociation> volumes = device->getAssociation(association);
    for (Core::DeviceList::iterator volume = volumes->beginDevice(); volume != volumes->endDevice(); ++volume) {
        if ((*volume)->hasAttribute(accessName))
            _AppendRow(section, accessName, (*volume)->getValueFor(accessName));
        _AppendPartitionRows(*volume, section, true);
    }
    page.push_back(section);
    return page;
}

} // namespace VEKSAL_PRIVATE
