// Status rules of an array controller's HBA mode, port modes, backplane
// discovery protocol and sanitize lock.

#include "browsing/status/SALDeviceStatus.h"

#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"

namespace VEKSAL_PRIVATE {
namespace SALStatusRules {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PT = Interface::StorageMod::Port;
using VEKCOMMON::StatusRules::AddMessage;

// At most one message: the mode the controller runs in against the HBA
// mode setting, worded for the adapter family.
void addHbaModeMessage(const std::string& id, const DevicePtr& device, _DeviceStatus& status) {
    // False here also covers a setting that is absent or holds some other value, which is why the
    // disable warning below tests for the FALSE value explicitly.
    const bool enabled = device->hasAttributeAndIs(AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
    // Without this support the running mode is not compared with the setting; an enabled HBA mode
    // is merely reported as information.
    if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_KOR_HBA_MODE_SUPPORTED)) {
        if (enabled)
            AddMessage(status, id, "STR_WARNING_CONTROLLER_MODE_HBA", LEVEL_INFO, 834);
        return;
    }
    // The controller reader publishes the family's adapter type as KORHBA.
    const bool family = device->hasAttributeAndIs(AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA);
    // A warning appears only when mode and setting disagree: running in HBA mode with the setting
    // FALSE gives 838, running in DRAVIN mode with the setting TRUE gives 837. Matching pairs and
    // other modes give no message.
    if (device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA)) {
        if (device->hasAttributeAndIs(AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_FALSE))
            AddMessage(status, id, family ? "STR_WARNING_HBA_MODE_DISABLE_RAID" : "STR_WARNING_HBA_MODE_DISABLE", LEVEL_WARN, 838);
    } else if (device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN) && enabled) {
        AddMessage(status, id, family ? "STR_WARNING_HBA_RAID_MODE_ENABLE" : "STR_WARNING_HBA_MODE_ENABLE", LEVEL_WARN, 837);
    }
}

// Facts gathered over all ports of one controller. Each flag starts false and is only ever raised,
// so one port is enough to set it and a later port cannot clear it.
struct PortSurvey {
    bool modeChanged = false;
    bool exposesDrives = false;
    bool hbaUnavailableBit = false;
};

// Collects the three facts in one downward search from the controller. Without any port all flags
// stay false, and none of the port messages is added.
PortSurvey surveyPorts(const DevicePtr& controller) {
    PortSurvey survey;
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(PT::ATTR_VALUE_TYPE_PORT)));
    Core::DeviceList ports;
    finder.find(ports, Core::DeviceFinder::DOWN);
    for (Core::DeviceList::iterator port = ports.begin(); port != ports.end(); ++port) {
        if ((*port)->hasAttributeAndIs(PT::ATTR_NAME_PORT_MODE_CHANGED, PT::ATTR_VALUE_PORT_MODE_CHANGED_TRUE))
            survey.modeChanged = true;
        // Mixed and HBA mode count alike here; the result matters only to the encryption message
        // in addPortModeMessages.
        if ((*port)->hasAttributeAndIs(PT::ATTR_NAME_PORT_MODE, PT::ATTR_VALUE_PORT_MODE_MIXED) ||
            (*port)->hasAttributeAndIs(PT::ATTR_NAME_PORT_MODE, PT::ATTR_VALUE_PORT_MODE_HBA))
            survey.exposesDrives = true;
        // Tests the second lowest bit alone: a bitmap of 3 sets the flag (3 & 2 is 2), while 5
        // does not (5 & 2 is 0).
        if ((Conversion::toNumber<unsigned char>((*port)->getValueFor(PT::ATTR_NAME_PORT_MODE_SUPPORT_BITMAP)) & 0x02) != 0)
            survey.hbaUnavailableBit = true;
    }
    return survey;
}

// The support check precedes the survey, so controllers without mixed mode skip the device search
// as well as all three messages. The messages do not exclude each other.
void addPortModeMessages(const std::string& id, const DevicePtr& device, _DeviceStatus& status) {
    if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        return;
    const PortSurvey survey = surveyPorts(device);
    // Left out for controllers with reboot reasons, in line with the other reboot-related rules,
    // and also while the controller mode is unknown.
    if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS) &&
        !device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_UNKNOWN) && survey.modeChanged)
        AddMessage(status, id, "STR_CONTROLLER_PORT_MODE_CHANGED", LEVEL_WARN, 962);
    if (device->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_ENABLED) && survey.exposesDrives)
        AddMessage(status, id, "STR_MSG_PORT_DRIVE_EXPOSED_ARE_NOT_ENCRYPTED", LEVEL_INFO, 964);
    // One port with the bit is not enough; the controller must also publish a data logical drive
    // count other than zero.
    if (survey.hbaUnavailableBit && device->hasAttribute(AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT) &&
        Conversion::toNumber<unsigned int>(device->getValueFor(AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT)) != 0)
        AddMessage(status, id, "STR_HBA_MODE_UNAVAILABLE", LEVEL_INFO, 965);
}

} // namespace

// Runs independent rules, so one controller can collect several messages at different levels. Only
// the HBA mode helper limits itself to one.
void ControllerMode(const std::string& id, DevicePtr device, _DeviceStatus& status) {
    addHbaModeMessage(id, device, status);
    addPortModeMessages(id, device, status);
    if (device->hasAttributeAndIsTrue(AC::ATTR_NAME_PORT_MODE_CHANGED_WITHOUT_USER_INPUT))
        AddMessage(status, id, "STR_MSG_PORT_MODE_CHANGED", LEVEL_INFO, 865);
    // Same exclusion as for changed port modes: a controller that supports reboot reasons gets no
    // message of its own for this pending reboot.
    if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS) &&
        device->hasAttributeAndIsTrue(AC::ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL))
        AddMessage(status, id, "STR_MSG_BACKPLANE_DISCOVERY_PROTOCOL_CHANGED", LEVEL_WARN, 972);
    if (device->hasAttributeAndIsTrue(AC::ATTR_NAME_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED))
        AddMessage(status, id, "STR_MSG_PORT_MODE_CONFLICT", LEVEL_FAIL, 866);
    // For the first attribute its presence counts, whatever its value, whereas at least one of the
    // freeze and antifreeze attributes must be true. A changed lock is reported only behind this
    // gate.
    const bool sanitizeGate = device->hasAttribute(AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED) &&
                              (device->hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED) ||
                               device->hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED));
    if (sanitizeGate && device->hasAttributeAndIsTrue(AC::ATTR_NAME_SANITIZE_LOCK_CHANGED))
        AddMessage(status, id, "STR_MSG_SANITIZE_LOCK_CHANGE_REBOOT", LEVEL_WARN, 864);
}

} // namespace SALStatusRules
} // namespace VEKSAL_PRIVATE
