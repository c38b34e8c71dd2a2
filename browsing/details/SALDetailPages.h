#ifndef VEK_BROWSING_DETAILS_SALDETAILPAGES_H
#define VEK_BROWSING_DETAILS_SALDETAILPAGES_H

// Detail pages of the browsing layer: one builder per device kind, each
// returning titled sections of (key, value) rows, and the labels and size
// texts several pages share. A negative level gives the empty page, 0 to 2
// the header section only, 3 or more the full page.

#include <string>

#include "browsing/status/SALDeviceDetails.h"
#include "core/Device.h"

namespace VEKSAL_PRIVATE {

typedef Common::vector<DetailSection> DetailPage;

// Header section title and keys.
inline constexpr const char* L0 = "L0";
inline constexpr const char* LABEL = "LABEL";
inline constexpr const char* ICON = "ICON";
inline constexpr const char* DEVICE_TYPE = "DEVICE_TYPE";
inline constexpr const char* ICON_OVERLAY_STATUS = "ICON_OVERLAY_STATUS";
inline constexpr const char* ICON_OVERLAY_STATE = "ICON_OVERLAY_STATE";
inline constexpr const char* ICON_OVERLAY_INACTIVE_TASK = "ICON_OVERLAY_INACTIVE_TASK";
inline constexpr const char* SHORT_LABEL = "SHORT_LABEL";
inline constexpr const char* LD_COUNT = "LD_COUNT";
inline constexpr const char* FREE_SPACE = "FREE_SPACE";
inline constexpr const char* DEVICE_INTERFACE = "DEVICE_INTERFACE";
inline constexpr const char* RAID_LEVEL = "RAID_LEVEL";
inline constexpr const char* SIZE = "SIZE";
inline constexpr const char* STR_LESS_INFO = "STR_LESS_INFO";
inline constexpr const char* STR_DEVICE_PATH = "STR_DEVICE_PATH";

// The level rule: the header is built unless the level is negative, the
// detail sections only above 2.
inline bool _HeaderWanted(int level) { return level >= 0; }
inline bool _DetailsWanted(int level) { return level > 2; }

// The status overlay of the highest level with a message ("..._OK" for none).
std::string _StatusOverlay(const _DeviceStatus& status);
// The overlay of the device's own status and that of the devices below it.
std::string _DeviceStatusOverlay(Common::shared_ptr<Core::Device> device, _DeviceStatus& status);

void _AppendRow(DetailSection& section, const std::string& key, const std::string& value);
// The devices of the type at or below the device, in the finder's order.
Core::DeviceList _DevicesBelow(Common::shared_ptr<Core::Device> device, const char* type);
// The devices of the device's association of the name, in its order; none
// without a device or the association.
Core::DeviceList _AssociatedDevices(Common::shared_ptr<Core::Device> device, const std::string& name);
// The row ("ATTR_NAME_LOGICAL_DRIVE_BOOT", which boot volumes of the
// controller the id names); nothing when it names neither.
void _AppendBootRoleRow(const Core::AttributeSource& controller, const std::string& id, DetailSection& section);

// One entry of a device's multi-domain path list.
struct DevicePath {
    std::string port, box, bay, status;
    bool active = false;
};
// A row per path with a box, valued by the location: the first active and
// the first redundant path keyed, later ones with an empty key.
void _AppendPathRows(Common::shared_ptr<Core::Device> device, std::string (*location)(const DevicePath&),
                     DetailSection& section);
// key "|" arguments, or key "_STATUS|" arguments "|" the status as given.
std::string _PathValue(const std::string& key, const std::string& arguments, const std::string& status);

// --- Sizes --------------------------------------------------------------
// A KiB count text as bytes, modulo 2^64.
unsigned long long _KiBToBytes(const std::string& kib);
// "<n> MiB", "<n.nn> GiB" or "<n.nn> TiB"; with decimal the decimal size
// follows in brackets.
std::string _SALByteToSize(unsigned long long bytes, bool withDecimal);
std::string _SALGetLogicalDriveSize(Common::shared_ptr<Core::Device> device, bool withDecimal);
std::string _SALGetPhysicalDriveSize(Common::shared_ptr<Core::Device> drive, bool withDecimal);

// --- Labels -------------------------------------------------------------
// The pieces of a drive label, as the long form hands them back.
struct PhysicalDriveLabelPieces {
    std::string location, bayNumber, size, interfaceName, protocol, mediaType;
    std::string blockFormat, shingled, encryption;
};
std::string _SALGetPhysicalDriveLabel(Common::shared_ptr<Core::Device> drive, std::string& location,
                                      std::string& bayNumber, std::string& size, std::string& interfaceName,
                                      std::string& protocol, std::string& mediaType, std::string& blockFormat,
                                      std::string& shingled, std::string& encryption);
std::string _SALGetPhysicalDriveLabel(Common::shared_ptr<Core::Device> drive, PhysicalDriveLabelPieces& pieces);
std::string _SALGetPhysicalDriveLabel(Common::shared_ptr<Core::Device> drive);
// The label with the estimated sanitize time of the erase pattern, or the
// ordinary label when none applies.
std::string _SALGetPhysicalDriveLabelWithTime(Common::shared_ptr<Core::Device> drive, const std::string& pattern);
// The active spare's label and unique id for a data drive; empty otherwise.
std::string _SALGetPhysicalDriveMappedSpareLabel(Common::shared_ptr<Core::Device> drive);

std::string _SALGetArrayLabel(Common::shared_ptr<Core::Device> array, bool shortForm);
// Location, name label and marketing label of a controller; the marketing
// label is left as passed when the controller lacks a slot or a name.
void _GetControllerLocationAndLabel(Common::shared_ptr<Core::Device> controller, bool& embedded, std::string& location,
                                    std::string& label, std::string& marketingLabel);

// --- Rows -----------------------------------------------------------------
// The caching drive's read and write statistics; false when the drive does
// not offer the read.
bool __PublishCachoraStatistics(Common::shared_ptr<Core::Device> drive, DetailSection& section);
// A header row and one row per PHY of the drive's link rate attribute.
void __SALShowPhysicalDriveLinkRate(Common::shared_ptr<Core::Device> drive, DetailSection& section,
                                    std::string name);

// --- Pages ----------------------------------------------------------------
DetailPage _SALGetPhysicalDriveDetails(Common::shared_ptr<Core::Device> drive, int level);
DetailPage _SALGetTapeDriveDetails(Common::shared_ptr<Core::Device> device, int level);
DetailPage _SALGetStorageVolumePartitionDetails(Common::shared_ptr<Core::Device> device, int level);
DetailPage _SALGetLogicalDriveDetails(Common::shared_ptr<Core::Device> device, int level);
DetailPage _SALGetArrayDetails(Common::shared_ptr<Core::Device> device, int level);
DetailPage _SALGetArrayControllerDetails(Common::shared_ptr<Core::Device> device, int level);
DetailPage _SALGetStorageEnclosureDetails(Common::shared_ptr<Core::Device> enclosure, int level);

} // namespace VEKSAL_PRIVATE

#endif

namespace VEKSAL {

// The page of a device, pseudo device or, for an empty id, the selection:
// the builder's sections with the activity overlay rows in the first, and
// from level 1 a last "STATUS" section. A level above 9 refreshes first and
// stands for the level less 10.
VEKSAL_PRIVATE::DetailPage SALGetDeviceDetails(const std::string& id, int level, bool refresh);

} // namespace VEKSAL
