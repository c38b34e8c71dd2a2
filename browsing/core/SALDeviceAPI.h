#ifndef VEK_BROWSING_CORE_SALDEVICEAPI_H
#define VEK_BROWSING_CORE_SALDEVICEAPI_H

// The browsing layer's device interface: selection by device id, its own
// device-type and task words, per-type device lists and filters, and the
// tasks allowed on a device.

#include <string>

#include "browsing/lists/SALFilter.h"
#include "core/Device.h"
#include "foundation/Containers.h"

namespace VEKSAL {

extern const std::string SALTypeDravinController;
extern const std::string SALTypeHostBusAdapter;
extern const std::string SALTypeStorageEnclosure;
extern const std::string SALTypeTapeDrive;
extern const std::string SALTypeLogicalArray;
extern const std::string SALTypeLogicalDrive;
extern const std::string SALTypeSolidStateDevice;
extern const std::string SALTypeConfiguredDrive;
extern const std::string SALTypeUnassignedDrive;
extern const std::string SALTypeAssignedDrive;
extern const std::string SALTypePhysicalDrive;
extern const std::string SALTypeLogicalDrivePartition;
extern const std::string SALTypePhysicalDevices;
extern const std::string SALTypeCacheManager;
extern const std::string SALTypeControllerCache;
extern const std::string SALTypeCache;
extern const std::string SALTypeCachora;
extern const std::string SALTypeCachoraArray;
extern const std::string SALTypeEncryptionManager;
extern const std::string SALTaskConfiguration;
extern const std::string SALTaskDiagnostics;
extern const std::string SALTypePort;

bool SALSelectDevice(const std::string& id);
bool SALSelectDevices(const Common::vector<std::string>& ids);
bool SALUnselectDevice(const std::string& id);
// With true the master device is cleared too.
void SALClearDeviceSelection(bool clearMaster);

// The type word of the device of an id; empty when there is no such device.
std::string SALGetDeviceType(const std::string& id);
Common::vector<std::string> SALEnumerateSupportedDeviceTypes();
// The ids of the devices of a type word; empty for a word without a list.
Common::vector<std::string> SALEnumerateDevices(const std::string& typeWord);
VEKSAL::Filter SALGetDeviceFilterInfo(const std::string& typeWord);
Common::vector<std::string> SALEnumerateDeviceAllowedTasks(const std::string& id);

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

typedef void (*SALDeviceLister)(Common::vector<std::string>& ids);
typedef void (*SALFilterBuilder)(VEKSAL::Filter& filter);
typedef void (*SALIdFilterBuilder)(const Common::vector<std::string>& ids, VEKSAL::Filter& filter);

// A type word with its device list and filter builder; the list and the
// builders of a kind are set here as they are built, an empty one gives an
// empty list or filter.
struct SALDeviceKind {
    const std::string* word;
    SALDeviceLister list;
    SALFilterBuilder filter;
    // A filter built over the ids of the kind's list.
    SALIdFilterBuilder filterOverList;
};
extern const SALDeviceKind SALDeviceKinds[];
extern const unsigned int SALDeviceKindCount;

// Works only as a host bus adapter: in HBA mode, or with every port (none
// at all included) in HBA mode.
bool _SALIsControllerHBAOnly(Common::shared_ptr<Core::Device> controller);
// Appends the ids of the devices of the type value below the device (itself
// included), caching arrays and drives only while the controller cannot use
// them, and registers every device found.
void _SALPublishDeviceChildren(Common::shared_ptr<Core::Device> device, const char* typeValue,
                               Common::vector<std::string>& ids);

} // namespace VEKSAL_PRIVATE

#endif
