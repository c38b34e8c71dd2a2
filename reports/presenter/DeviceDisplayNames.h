#ifndef VEK_REPORTS_PRESENTER_DEVICEDISPLAYNAMES_H
#define VEK_REPORTS_PRESENTER_DEVICEDISPLAYNAMES_H

#include <string>

namespace VEKSDL_PRIVATE {

// Whether a drive interface text names a solid-state drive (SAS, SATA or
// NVMe, 512-byte or 4K sectors).
bool isSolidStateInterface(const std::string& interface);

} // namespace VEKSDL_PRIVATE

#endif
