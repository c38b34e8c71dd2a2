#ifndef VEK_BROWSING_STATUS_SALDEVICESTATUS_H
#define VEK_BROWSING_STATUS_SALDEVICESTATUS_H

// The browsing layer's status evaluation: a device, and on request its
// whole subtree, turned into status messages. The message collection is the
// one the console's status check fills; the rule sets are the browsing
// layer's own.

#include <string>

#include "common/Status.h"
#include "common/StatusRules.h"
#include "core/Device.h"

namespace VEKSAL_PRIVATE {

typedef VEKCOMMON::_DeviceStatusLevel _DeviceStatusLevel;
typedef VEKCOMMON::_StatusMessage _StatusMessage;
typedef VEKCOMMON::_DeviceStatus _DeviceStatus;

inline constexpr _DeviceStatusLevel LEVEL_INFO = VEKCOMMON::STATUS_INFO;
inline constexpr _DeviceStatusLevel LEVEL_WARN = VEKCOMMON::STATUS_WARN;
inline constexpr _DeviceStatusLevel LEVEL_FAIL = VEKCOMMON::STATUS_FAIL;
inline constexpr _DeviceStatusLevel LEVEL_FATAL = VEKCOMMON::STATUS_FATAL;

// A primary drive of a caching pair that cannot be deleted before the last
// cache drive of its cache array; the console's status check uses it too.
using VEKCOMMON::IsUndeletablePrimaryDrive;

// The browsing layer's names for two controller attributes and a value of
// the cache-disable code.
inline constexpr const char* ATTR_NAME_CACHE_STATUS = "ATTR_NAME_CACHE_STATUS";
inline constexpr const char* ATTR_NAME_CACHE_STATE_DISABLE_CODE = "ATTR_NAME_CACHE_STATE_DISABLE_CODE";
inline constexpr const char* ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FAILURE_CLEARED_REQUIRES_REBOOT =
    "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FAILURE_CLEARED_REQUIRES_REBOOT";

// Adds the messages of the device's kind under the id; ":EM" gives the
// encryption-manager rules only, ":CC" nothing. Recursive adds the
// encryption manager of a controller that supports encryption and every
// descendant, depth first, each registered with the device manager.
void SALDeviceStatus(const std::string& id, Common::shared_ptr<Core::Device> device, _DeviceStatus& status,
                     bool recursive);

namespace SALStatusRules {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef VEKCOMMON::StatusRules::RuleSet RuleSet;

// The controller's own rules: access lock, caching, reboot, activation,
// then its cache, state and mode rules.
void ArrayController(const std::string& id, DevicePtr device, _DeviceStatus& status);
void ControllerCache(const std::string& id, DevicePtr device, _DeviceStatus& status);
void ControllerState(const std::string& id, DevicePtr device, _DeviceStatus& status);
void ControllerMode(const std::string& id, DevicePtr device, _DeviceStatus& status);
// The partner of a split mirror is searched below the master device.
void Array(const std::string& id, DevicePtr device, _DeviceStatus& status);
// A logical drive's status, cache and encryption states; a drive behind a
// controller (its port and the master's HBA mode decide the RAID notices);
// a drive the operating system sees directly.
void LogicalDrive(const std::string& id, DevicePtr device, _DeviceStatus& status);
void PhysicalDrive(const std::string& id, DevicePtr device, _DeviceStatus& status);
void NonDravinPhysicalDrive(const std::string& id, DevicePtr device, _DeviceStatus& status);

} // namespace SALStatusRules
} // namespace VEKSAL_PRIVATE

#endif
