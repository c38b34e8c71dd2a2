// Status rules of an array controller's state, redundancy, disabled
// configuration, firmware advisories and power-mode reboots.

#include "browsing/status/SALDeviceStatus.h"

#include "storage/operations/controller/ControllerInfoNames.h"

namespace VEKSAL_PRIVATE {
namespace SALStatusRules {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace RS = VEKCOMMON::StatusRules;
using RS::AddMatching;

const RS::Rule firmwareDowngrade[] = {
    {AC::ATTR_NAME_CONTROLLER_STATE, AC::ATTR_VALUE_CONTROLLER_STATE_DIRTY_CACHE_NEEDS_FIRMWARE_DOWNGRADE,
     "STR_MSG_CONTROLLER_STATE_DIRTY_CACHE_NEEDS_FIRMWARE_DOWNGRADE", LEVEL_FATAL, 971},
};

const RS::Rule unflushableCache[] = {
    {AC::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNFLUSHABLE_CACHE_FROM_LOCKED_SED,
     "STR_MSG_CONTROLLER_DISABLED_CONFIG_HAS_UNFLUSHABLE_CACHE_FROM_LOCKED_SED", LEVEL_FAIL, 975},
};

} // namespace

void ControllerState(const std::string& id, DevicePtr device, _DeviceStatus& status) {
    AddMatching(*device, id, status, RS::ControllerStates);
    AddMatching(*device, id, status, firmwareDowngrade);
    AddMatching(*device, id, status, RS::RedundancyStates);
    AddMatching(*device, id, status, RS::DisabledConfigs);
    AddMatching(*device, id, status, unflushableCache);
    AddMatching(*device, id, status, RS::FirmwareNotices);
    // A controller with reboot reasons reports a pending reboot by boot type.
    if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS) &&
        device->hasAttribute(AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT))
        AddMatching(*device, id, status, RS::PowerModeReboots);
}

} // namespace SALStatusRules
} // namespace VEKSAL_PRIVATE
