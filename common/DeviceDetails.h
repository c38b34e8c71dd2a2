#ifndef VEK_COMMON_DEVICEDETAILS_H
#define VEK_COMMON_DEVICEDETAILS_H

// Texts of device-details pages: readable attribute names, size texts and
// the rows of a detail section. Keys ("STR_...") stay keys; whoever shows
// them turns them into words.

#include <string>

#include "common/DeviceNames.h"

namespace VEKCOMMON {

// A titled group of rows, kept in the order added.
typedef Common::pair<std::string, Common::vector<CommonAttribute> > DetailSection;

// ATTR_NAME_SERIAL_NUMBER reads SerialNumber.
std::string MakeAttributeReadable(std::string name);

// The decimal capacity of a block count as "STR_GB|<GB>.<tenth>" (or one of
// the fixed texts of small sizes).
std::string BlocksToMarketingPhysicalSizeStr(std::string blocks);
std::string BlocksToBytes(std::string count, unsigned long long factor);
// "<unit>|<count>", the count divided by 1024 for "STR_MIB".
std::string _ConvertKB(std::string kib, const std::string& unit);
// Drops the text up to and including its first "ATTR_NAME_", or failing
// that its first "STR_".
void Truncate(std::string& text);

// The power-of-two unit of a size in KiB: a word ("GiB") or a key
// ("STR_GIB", "STR_GIB_PERCENT").
std::string SizeBracket(long double kib, bool percent, bool unitWord);
// The size in the unit, truncated to one decimal (whole MiB); empty for a
// unit outside the table.
std::string GuiSizeConvert(long double kib, std::string unit);

// Appends a row unless show is exactly "false".
void SetCommonAttribute(const std::string& name, std::string value, DetailSection& section, std::string show);
// Appends the device's attribute as a row unless show is exactly "false"; a
// missing attribute ("NA") only when show is exactly "true".
void AddCommonAttribute(const std::string& name, Common::shared_ptr<Core::Device> device, DetailSection& section,
                        std::string show);

// ("NA", key, key) with the status key of the device's worst level.
Common::vector<std::string> GetRISStatus(Common::shared_ptr<Core::Device> device);
// Rows of the operating-system disks associated with the device and their
// partitions.
void DisplayStorageVolumeInformation(Common::shared_ptr<Core::Device> device, DetailSection& section, std::string show);

} // namespace VEKCOMMON

#endif
