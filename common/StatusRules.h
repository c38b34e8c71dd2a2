#ifndef VEK_COMMON_STATUSRULES_H
#define VEK_COMMON_STATUSRULES_H

// The rule sets of the device status check, one per device kind, and the
// table form most of their rules take.

#include <cstddef>
#include <string>

#include "common/Status.h"

namespace VEKCOMMON {
namespace StatusRules {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// When the device's attribute has exactly the value text, add the message.
struct Rule {
    const char* attribute;
    const char* value;
    const char* key;
    _DeviceStatusLevel level;
    int number;
};

void AddMessage(_DeviceStatus& status, const std::string& label, const char* key, _DeviceStatusLevel level, int number);

// Tests every rule in order; each one that holds adds its message.
void AddMatching(const Core::Device& device, const std::string& label, _DeviceStatus& status, const Rule* first,
                 const Rule* last);
template <std::size_t N>
void AddMatching(const Core::Device& device, const std::string& label, _DeviceStatus& status, const Rule (&rules)[N]) {
    AddMatching(device, label, status, rules, rules + N);
}

// Tests every rule in order; each one that holds adds its message at the
// given level instead of the rule's.
template <std::size_t N>
void AddMatchingAt(const Core::Device& device, const std::string& label, _DeviceStatus& status, const Rule (&rules)[N],
                   _DeviceStatusLevel level) {
    for (const Rule& rule : rules)
        if (device.hasAttributeAndIs(rule.attribute, rule.value))
            AddMessage(status, label, rule.key, level, rule.number);
}

// Controller rule tables the browsing layer's rules share, in rule order.
extern const Rule ControllerStates[5];
extern const Rule RedundancyStates[10];
extern const Rule DisabledConfigs[11];
// Surface analysis, parity without cache, split cache, power-mode notices.
extern const Rule FirmwareNotices[6];
// One per value of the power-mode reboot warning.
extern const Rule PowerModeReboots[6];

// Array status values; the orphaned backup and unaligned drives notices.
extern const Rule ArrayStates[6];
extern const Rule ArrayNotices[2];

// Logical drive rules the browsing layer's share: the pair's cache states,
// the encryption flags; parity initialization (the offline keys where the
// controller initialises every RAID level in parallel), the expansion
// message, and the reason a cache drive cannot be deleted.
extern const Rule LogicalDriveCacheStates[7];
extern const Rule LogicalDriveEncryptionFlags[7];
void AddParityInitialization(const std::string& label, const DevicePtr& drive, _DeviceStatus& status);
void AddExpansion(const std::string& label, const DevicePtr& drive, _DeviceStatus& status);
void AddCacheDriveDelete(const std::string& label, const DevicePtr& drive, _DeviceStatus& status);

// Physical drive rules the browsing layer's share. The erase states take
// the drive's erase level.
extern const Rule DriveEraseStates[3];
extern const Rule DriveFailureStates[7];
extern const Rule DriveWearNotices[5];
extern const Rule DriveCarrierAuthentication[2];
extern const Rule DriveEncryptionNotices[9];
// A drive behind a host bus adapter.
extern const Rule DriveAdapterFailures[3];
// The firmware update a drive requires, with its model when it has one.
void AddFirmwareUpdateNotice(const std::string& label, const DevicePtr& device, _DeviceStatus& status);

// Cache module missing, cache problem (returned; not with a dirty cache) and
// no drives: the first cache messages of a controller.
bool AddCacheModuleMessages(const std::string& label, const DevicePtr& device, _DeviceStatus& status);
// The cache is not configured while data logical drives would use it.
bool CacheNotConfigured(const DevicePtr& controller);

typedef void (*RuleSet)(const std::string& label, DevicePtr device, _DeviceStatus& status);

void EncryptionManager(const std::string& label, DevicePtr device, _DeviceStatus& status);
void ArrayController(const std::string& label, DevicePtr device, _DeviceStatus& status);
void FailedArrayController(const std::string& label, DevicePtr device, _DeviceStatus& status);
void Array(const std::string& label, DevicePtr device, _DeviceStatus& status);
void LogicalDrive(const std::string& label, DevicePtr device, _DeviceStatus& status);
void PhysicalDrive(const std::string& label, DevicePtr device, _DeviceStatus& status);
void NonDravinPhysicalDrive(const std::string& label, DevicePtr device, _DeviceStatus& status);
void StorageEnclosure(const std::string& label, DevicePtr device, _DeviceStatus& status);
void TapeDrive(const std::string& label, DevicePtr device, _DeviceStatus& status);

} // namespace StatusRules
} // namespace VEKCOMMON

#endif
