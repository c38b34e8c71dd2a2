#ifndef VEK_BROWSING_DETAILS_SALDRIVEPORT_H
#define VEK_BROWSING_DETAILS_SALDRIVEPORT_H

// Where a physical drive is attached, as the browsing layer's filters, pages
// and status rules ask for it.

#include <string>

#include "core/Device.h"

namespace VEKSAL_PRIVATE {

// The unique id of the drive's controller port: by port name below the
// master device, else the associated port of the drive's active path, else
// its first associated port; "STR_UNKNOWN" when none can be told.
std::string _GetPhysicalDrivePort(Common::shared_ptr<Core::Device> drive);
// The unique id of what holds the drive: its parent, or the parent's parent
// when the parent is a drive cage; the drive's own id without a parent.
std::string _GetPhysicalDriveEnclosure(Common::shared_ptr<Core::Device> drive);
// The first port below the master device, itself included, whose name is
// the text; empty without a master device or such a port.
Common::shared_ptr<Core::Device> _FindMasterPort(const std::string& name);

} // namespace VEKSAL_PRIVATE

#endif
