#ifndef VEK_BROWSING_LISTS_SALDEVICELISTS_H
#define VEK_BROWSING_LISTS_SALDEVICELISTS_H

// The per-kind device lists under the current selection, their filter
// descriptions, and what several kinds share: the selected device, the
// sort lists and groups of a filter, the page of a host bus adapter.

#include <string>

#include "browsing/details/SALDetailPages.h"
#include "browsing/core/SALDeviceAPI.h"
#include "browsing/lists/SALFilter.h"
#include "browsing/core/SALSorting.h"
#include "foundation/Map.h"

namespace VEKSAL_PRIVATE {

typedef Common::vector<unsigned int> SALPositions;
typedef Common::map<std::string, SALPositions> SALPositionTable;

inline constexpr const char* STR_ALL = "STR_ALL";
inline constexpr const char* NAME = "NAME";
inline constexpr const char* ICON_NVME_CONTROLLER = "ICON_NVME_CONTROLLER";
inline constexpr const char* ICON_STANDUP_NONDV_ARRAY_CONTROLLER = "ICON_STANDUP_NONDV_ARRAY_CONTROLLER";

// --- Shared by the lists ----------------------------------------------
// How many ids are selected, and the device of the only one (empty when
// the selection is not exactly one id or the manager does not hold it).
unsigned int _SALSelectionCount();
SALDevicePtr _SALOnlySelectedDevice();
bool _SALIsOfType(const SALDevicePtr& device, const char* type);
// Publishes the devices of the type below every array controller of the
// tree, controllers in tree order.
void _SALPublishBelowControllers(const char* type, SALDeviceIds& ids);
// Appends the device's id and registers it under that id.
void _SALListDevice(const SALDevicePtr& device, const std::string& id, SALDeviceIds& ids);
// One bucket with one sort list over the positions.
VEKSAL::Group::Bucket _SALBucket(const std::string& key, const std::string& sortName, const SALPositions& positions);
VEKSAL::Group _SALSingleBucketGroup(const std::string& group, const std::string& key, const std::string& sortName,
                                    const SALPositions& positions);

// --- Controllers -------------------------------------------------------
void _SALEnumerateDravinControllers(SALDeviceIds& ids);
void _SALEnumerateNonDVControllers(SALDeviceIds& ids);
// Working array controllers below the root in slot order.
Core::DeviceList _SALSortedDravinControllers();
DetailPage _SALGetNonDVControllerDetails(SALDevicePtr adapter, int level);

// --- Arrays ------------------------------------------------------------
void _SALEnumerateArrays(SALDeviceIds& ids);
void _SALGetLogicalArrayFilters(VEKSAL::Filter& filter);
void _SALGetLogicalArrayFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter);

// --- Logical drives and partitions -------------------------------------
void _SALEnumerateLogicalDrives(SALDeviceIds& ids);
void _SALEnumerateLogicalDrivePartitions(SALDeviceIds& ids);
void _SALGetLogicalDriveArrayFilters(VEKSAL::Filter& filter);
void _SALGetLogicalDriveFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter);

// --- Physical and assigned drives --------------------------------------
void _SALEnumeratePhysicalDrives(SALDeviceIds& ids);
void _SALEnumerateAssignedDrives(SALDeviceIds& ids);
void _SALGetAssignedDriveFilters(VEKSAL::Filter& filter);

// --- Unassigned drives ------------------------------------------------
void _SALEnumerateUnassignedDrives(SALDeviceIds& ids);
void _SALGetUnassignedDriveFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter);
void _SALGetPhysicalDriveByTypeFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter);

// Enclosure keys (SAL ids) by sorting name; equal names keep the order
// their keys came in.
class EnclosureSortPredicate {
public:
    bool operator()(std::string present, std::string added) const;
    static std::string _GetEnclosureNameForSorting(std::string id);
};

// Port keys in the order of their first appearance.
class PortSortPredicate {
public:
    bool operator()(std::string, std::string) const { return true; }
};

// Positions of drives by bay number, by id without a bay on either.
class BaySorter {
public:
    explicit BaySorter(const SALDeviceIds& ids) : deviceIds(ids) {}
    bool operator()(unsigned int i, unsigned int j) const;

    SALDeviceIds deviceIds;
};

// Positions of drives by capacity, equal capacities by location, by id
// without a capacity on either.
class SizeSorter {
public:
    explicit SizeSorter(const SALDeviceIds& ids) : deviceIds(ids) {}
    bool operator()(unsigned int i, unsigned int j) const;

    SALDeviceIds deviceIds;
};

typedef Common::map<std::string, SALPositions, EnclosureSortPredicate> SALEnclosureTable;
// One filter entry of the value over its positions: one set by size and
// location, by value (for STR_ALL of several values) and by enclosure.
void __ProcessInterface(const SALDeviceIds& ids, const std::string& value, const std::string& attributeName,
                        const SALPositions& positions, bool singleValue, const SALPositionTable& valueTable,
                        const SALEnclosureTable& enclosureTable, VEKSAL::Filter& filter);

// --- Configured drives ------------------------------------------------
void _SALEnumerateConfiguredDrives(SALDeviceIds& ids);
void _SALSortConfiguredDriveFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter);
void _SALGetConfiguredDriveFilters(VEKSAL::Filter& filter);

// --- Tape drives and storage enclosures --------------------------------
void _SALEnumerateTapeDrives(SALDeviceIds& ids);
void _SALEnumerateStorageEnclosures(SALDeviceIds& ids);

// --- Physical devices, solid state devices, ports -----------------------
void _SALEnumeratePhysicalDevices(SALDeviceIds& ids);
void _SALGetPhysicalDevicesFilters(VEKSAL::Filter& filter);
// With nothing selected every controller is selected in turn, and the
// selection is emptied at the end.
void _SALEnumerateSolidStateDevices(SALDeviceIds& ids);
void _SALEnumeratePorts(SALDeviceIds& ids);
DetailPage _SALGetPortDetails(SALDevicePtr port, int level);
// The part of a value after a prefix of the length; empty when the value
// is not longer.
std::string _SALTextAfter(const std::string& value, std::string::size_type prefix);

} // namespace VEKSAL_PRIVATE

#endif
