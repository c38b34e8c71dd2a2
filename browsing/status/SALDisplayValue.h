#ifndef VEK_BROWSING_STATUS_SALDISPLAYVALUE_H
#define VEK_BROWSING_STATUS_SALDISPLAYVALUE_H

// Display values and rows of detail pages: attribute values turned into
// message keys with "|" arguments, row keys, and rows appended to a section.

#include <string>

#include "browsing/status/SALDeviceDetails.h"
#include "common/DeviceDetails.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

namespace VEKSAL_PRIVATE {

// "STR_GB|<G>.<tenth>" of a size in KiB (a few small drives keep fixed texts).
std::string _KiBToMarketingPhysicalSizeStr(const std::string& kib);
// The number cut (floor) to the decimals, then "%"; infinite or NaN is 0.
std::string _ToPercent(const std::string& number, int decimals);
// "<unit>|<count>", the count divided by 1024 for "STR_MIB".
using VEKCOMMON::_ConvertKB;
std::string _getDisplayValue(const std::string& name, const std::string& value);
// The name itself, or with blanks for "_" when the root is a mock-up.
std::string _getDisplayName(const std::string& name);

void _DisplayAttr(const std::string& name, Common::shared_ptr<Core::Device> device, DetailSection& section);
void _DisplayAttr(const std::string& key, const std::string& name, Common::shared_ptr<Core::Device> device,
                  DetailSection& section);
void _DisplayAttr(const std::string& name, Core::OperationReturn result, DetailSection& section);
void _DisplayStatusWithPercent(const std::string& status, const std::string& percentName,
                               Common::shared_ptr<Core::Device> device, DetailSection& section);
void _DisplayTemp(const std::string& name, Common::shared_ptr<Core::Device> device, DetailSection& section);
void _DisplayComboTemp(Common::shared_ptr<Core::Device> device, DetailSection& section);

// Rows needing more than one attribute or other devices of the tree.
void _DisplayBootVolumeAttr(const std::string& name, Common::shared_ptr<Core::Device> controller, DetailSection& section);
void _DisplaySurfaceAnalysisDelay(Common::shared_ptr<Core::Device> controller, DetailSection& section);
void _DisplayFullStripeSize(Common::shared_ptr<Core::Device> logicalDrive, DetailSection& section);
// The data drives of each parity or mirror group below the logical drive,
// the group's label on its first drive; the group name is not shown.
void _DisplayChildPGList(const std::string& groupType, const std::string& groupName,
                         Common::shared_ptr<Core::Device> logicalDrive, DetailSection& section);

// The operating-system disks behind the device and their partitions.
void _DisplayStorageVolumeInformation(Common::shared_ptr<Core::Device> device, DetailSection& section);
// The disk extents below the device, one row each in byte order of their
// number texts ("10" before "2"); a repeated number shows the later value.
// Without keyOnEveryRow only the first row carries the key.
void _AppendPartitionRows(Common::shared_ptr<Core::Device> device, DetailSection& section, bool keyOnEveryRow);
// The partitions directly below a logical drive.
void _DisplayPartitionInformation(Common::shared_ptr<Core::Device> device, DetailSection& section);

} // namespace VEKSAL_PRIVATE

#endif
