/*
 * Lists the operations offered for a controller, and only when exactly one device is selected and
 * the manager knows it. The controller's own operations are walked in order; excluded names are
 * dropped, the HBA mode operation is replaced by entries from a mode table, and the parameters
 * operation must prove that it has something to set. Entries that act on all ports or on the
 * identification LEDs are added before or after that walk, from what the controller and its ports
 * support. The helpers only read devices and capabilities, and the results go into the caller's
 * list behind what it already holds.
 */
#include "browsing/operations/SALOperationCatalogues.h"

#include "browsing/handlers/SALBlinkDeviceHandler.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALHandlerHelpers.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// Never offered under their own names.
const char* const kExcluded[] = {
    "OPERATION_WRITE_AUTO_CONFIGURE_STORAGE", "OPERATION_WRITE_CACHE_SETTINGS", "OPERATION_WRITE_CREATE_INITIATOR",
    "OPERATION_WRITE_DEVICE_BLINK", "OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE",
    "OPERATION_WRITE_CONFIGURE_UNUSED_SPACE", "OPERATION_WRITE_MANAGE_STATIC_CONTROLLER_PARAMETERS",
    "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES", "OPERATION_WRITE_FLUSH_DISABLE_CACHE", "OPERATION_WRITE_INJECT_FAULT",
    "OPERATION_READ_DEBUG_LOG", "OPERATION_READ_PMS_DATA", "OPERATION_WRITE_SET_PMS_STATE",
    "OPERATION_READ_DEVICE_LED_INFO", "OPERATION_WRITE_BMIC_COMMAND", "OPERATION_WRITE_SET_PORT_MODE",
    "OPERATION_WRITE_RESET_CONTROLLER", "OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC", "OPERATION_WRITE_SET_I2C",
    "OPERATION_READ_SCSI_COMMAND", "OPERATION_WRITE_SET_MCTP", "OPERATION_WRITE_SET_OUT_OF_BAND_MESSAGE_INTERFACE",
    "OPERATION_WRITE_MANAGE_EXPANDER_MINIMUM_SCAN_DURATION", "OPERATION_WRITE_SET_ENCRYPTION_LOGIN",
    "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS",
    "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS", "OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD",
    "OPERATION_WRITE_SET_ENCRYPTION_MODE", "OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE",
    "OPERATION_WRITE_SET_ENCRYPTION_KEK", "OPERATION_WRITE_SET_ENCRYPTION_REKEY",
    "OPERATION_WRITE_SET_ENCRYPTION_SERVER_NAME", "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK",
    "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE",
    "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE", "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES",
    "OPERATION_WRITE_SET_ENCRYPTION_ENCODE", "OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS",
    "OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE", "OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT",
    "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME",
    "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE", "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS",
    "OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP", "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR",
    "OPERATION_WRITE_CREATE_CACHING_ARRAY", "OPERATION_WRITE_SET_PORT_PHY_LIMIT",
    "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL"};

// Rows of the mode table: the current mode, the settings it needs (HBA
// mode, mixed mode: 1 on, 0 off, -1 either) and the entries per adapter.
struct ModeRow {
    const char* mode;
    int hba;
    int mixed;
    // Up to two entries per row, with nullptr in the unused places. The korHba column serves
    // adapters of the KORHBA type and this one serves the rest.
    const char* other[2];
    const char* korHba[2];
};

// Row order matters: the first row that fits both mode and settings wins, so a row with -1 twice
// must stay last for its mode. Such a row adds nothing but still ends the search. Mixed mode with
// HBA off and mixed on offers two entries, while mixed mode with HBA on falls through to the empty
// row. Where mode and HBA setting disagree, as with mode HBA and the setting off, the row holds a
// CANCEL entry.
const ModeRow kModes[] = {
    {"ATTR_VALUE_CONTROLLER_MODE_HBA", 1, -1, {"OPERATION_WRITE_ENABLE_DRAVIN", nullptr},
     {"OPERATION_WRITE_ENABLE_RAID", nullptr}},
    {"ATTR_VALUE_CONTROLLER_MODE_HBA", 0, -1, {"OPERATION_WRITE_ENABLE_DRAVIN_CANCEL", nullptr},
     {"OPERATION_WRITE_ENABLE_RAID_CANCEL", nullptr}},
    {"ATTR_VALUE_CONTROLLER_MODE_DRAVIN", 0, -1, {"OPERATION_WRITE_ENABLE_HBA", nullptr},
     {"OPERATION_WRITE_ENABLE_HBA_RAID", nullptr}},
    {"ATTR_VALUE_CONTROLLER_MODE_DRAVIN", 1, -1, {"OPERATION_WRITE_ENABLE_HBA_CANCEL", nullptr},
     {"OPERATION_WRITE_ENABLE_HBA_RAID_CANCEL", nullptr}},
    {"ATTR_VALUE_CONTROLLER_MODE_MIXED", 0, 1, {"OPERATION_WRITE_ENABLE_DRAVIN", "OPERATION_WRITE_ENABLE_HBA"},
     {"OPERATION_WRITE_ENABLE_RAID", "OPERATION_WRITE_ENABLE_HBA_RAID"}},
    {"ATTR_VALUE_CONTROLLER_MODE_MIXED", -1, -1, {nullptr, nullptr}, {nullptr, nullptr}},
    {"ATTR_VALUE_CONTROLLER_MODE_UNKNOWN", 1, 1, {"OPERATION_WRITE_ENABLE_DRAVIN", "OPERATION_WRITE_ENABLE_HBA"},
     {"OPERATION_WRITE_ENABLE_RAID", "OPERATION_WRITE_ENABLE_HBA_RAID"}},
    {"ATTR_VALUE_CONTROLLER_MODE_UNKNOWN", -1, -1, {nullptr, nullptr}, {nullptr, nullptr}},
};

// A negative wish fits either state. Otherwise the wish is turned into a bool and compared, so 0
// fits false and 1 fits true.
bool settingMatches(int wanted, bool actual) { return wanted < 0 || (wanted == 1) == actual; }

void appendModeEntries(const DevicePtr& controller, SALOperations& operations) {
    const bool hba = controller->hasAttributeAndIs("ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE");
    const bool mixed =
        controller->hasAttributeAndIs("ATTR_NAME_HBA_MIXED_MODE_ENABLED", "ATTR_VALUE_HBA_MIXED_MODE_ENABLED_TRUE");
    const bool korHba = controller->hasAttributeAndIs("ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_KORHBA");
    // Without a reported mode nothing is offered, not even the general entry at the end.
    if (!controller->hasAttribute("ATTR_NAME_CONTROLLER_MODE"))
        return;
    const std::string mode = controller->getValueFor("ATTR_NAME_CONTROLLER_MODE");
    bool known = false;
    for (const ModeRow& row : kModes) {
        if (mode != row.mode)
            continue;
        // Set before the settings are compared, so that a listed mode whose settings do not fit is
        // still told apart from a mode the table lacks.
        known = true;
        if (!settingMatches(row.hba, hba) || !settingMatches(row.mixed, mixed))
            continue;
        for (const char* entry : korHba ? row.korHba : row.other)
            if (entry)
                operations.push_back(VEKSAL::Operation(entry));
        return;
    }
    // A mode without any row falls back to the plain HBA mode operation. Each mode in the table
    // has a fitting row for every combination of settings, so it returns above; a new mode needs
    // the same cover or it may offer nothing.
    if (!known)
        operations.push_back(VEKSAL::Operation("OPERATION_WRITE_SET_HBA_MODE"));
}

// The largest number of values an argument of the capability offers for
// the attribute it sets; an interface argument offers none.
unsigned int choiceCount(const CapabilityPtr& capability) {
    // Keeps the maximum, not the sum: arguments with 1 and 3 values give 3. A missing capability
    // gives 0, which callers read as no choice.
    unsigned int largest = 0;
    if (!capability.get())
        return largest;
    for (Core::Capability::ChildIterator node = capability->beginChild(); node != capability->endChild(); ++node) {
        std::string attribute = (*node)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        if (attribute == "ATTR_NAME_INTERFACE")
            attribute.clear();
        unsigned int count = 0;
        // Only children that carry the attribute named by their argument count as values; other
        // children are passed over.
        for (Core::Capability::ChildIterator value = (*node)->beginChild(); value != (*node)->endChild(); ++value)
            if ((*value)->hasAttribute(attribute))
                ++count;
        if (count > largest)
            largest = count;
    }
    return largest;
}

// The operation is dereferenced without a check, so callers must first ask hasOperation, as is
// done below for the controller and for each port.
unsigned int portModeChoices(const DevicePtr& device) {
    return choiceCount(device->getOperation("OPERATION_WRITE_SET_PORT_MODE")->getCapabilityPtr(device));
}

// Returns the list by value, so callers store it once; begin and end taken from two calls would
// belong to different lists.
Core::DeviceList portsBelow(const DevicePtr& controller) { return _SALDevicesOfType(controller, "ATTR_VALUE_TYPE_PORT"); }

// A choice exists when the controller or one port alone offers at least two modes. Counts are not
// added up: one mode on the controller and one on a port still give 1 and no entry. The controller
// must have the operation itself, or its ports are not asked.
bool offersPortModeChoice(const DevicePtr& controller) {
    if (!controller->hasOperation("OPERATION_WRITE_SET_PORT_MODE"))
        return false;
    unsigned int largest = portModeChoices(controller);
    Core::DeviceList ports = portsBelow(controller);
    // The search ends once 2 is reached, since a larger count cannot change the answer.
    for (Core::DeviceList::iterator port = ports.begin(); port != ports.end() && largest < 2; ++port)
        if ((*port)->hasOperation("OPERATION_WRITE_SET_PORT_MODE")) {
            const unsigned int count = portModeChoices(*port);
            largest = count > largest ? count : largest;
        }
    return largest >= 2 && controller->hasAttributeAndIsTrue("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED");
}

// The parameters operation is worth offering only for more than the
// right-physical-enable switch.
bool offersParameters(const DevicePtr& controller, Core::DeviceOperation& operation) {
    CapabilityPtr capability = operation.getCapabilityPtr(controller);
    if (!capability.get())
        return false;
    // One argument that sets a different attribute is enough. Arguments that name no attribute do
    // not count.
    for (Core::Capability::ChildIterator node = capability->beginChild(); node != capability->endChild(); ++node)
        if ((*node)->hasAttribute("ATTR_NAME_ATTRIBUTE_NAME") &&
            (*node)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") != "ATTR_NAME_RIGHT_PHYS_ENABLED")
            return true;
    return false;
}

} // namespace

void _SALEnumerateDravinControllerOperation(SALOperations& operations) {
    const Common::vector<std::string>& selected = SALGlobals.m_selectedDeviceIds;
    if (selected.size() != 1)
        return;
    DevicePtr controller = SALGlobals.m_deviceManager.GetDevicePtr(selected[0]);
    // An id the manager does not hold offers nothing.
    if (!controller.get())
        return;
    // Added before the walk, so this entry comes ahead of the controller's own operations.
    if (offersPortModeChoice(controller))
        operations.push_back(VEKSAL::Operation("OPERATION_WRITE_SET_ALL_PORTS_MODE"));
    for (Core::OperationList::iterator i = controller->beginOperation(); i != controller->endOperation(); ++i) {
        const std::string name = (*i)->name();
        // Type 1 operations pass, and the storage system information with any type, but the
        // excluded list has the last word. It also holds the raw names of port mode, port phy
        // limit and device blink, which are offered through separate entries here.
        if (((*i)->eType() != 1 && name != "OPERATION_READ_STORAGE_SYSTEM_INFO") || _SALNamed(kExcluded, name))
            continue;
        if (name == "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS") {
            if (offersParameters(controller, **i))
                operations.push_back(VEKSAL::Operation(name));
        } else if (name == "OPERATION_WRITE_SET_HBA_MODE") {
            // The mode entries take the place of this operation in the list, so a controller that
            // lacks it gets none of them, whatever its mode.
            appendModeEntries(controller, operations);
        } else {
            operations.push_back(VEKSAL::Operation(name));
        }
    }
    // Blinking needs both the operation and a nonzero answer about the device sets allowed for it;
    // the second question is asked only if the first holds.
    if (controller->hasOperation("OPERATION_WRITE_DEVICE_BLINK") && VEKSAL::SALBlinkDeviceHandler::GetAllowedDeviceSets(controller) != 0)
        operations.push_back(VEKSAL::Operation("OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS"));
    if (controller->hasOperation("OPERATION_WRITE_SET_PORT_PHY_LIMIT"))
        operations.push_back(VEKSAL::Operation("OPERATION_WRITE_SET_ALL_PORTS_PHY_LIMIT"));
    Core::DeviceList ports = portsBelow(controller);
    // One capable port is enough for the entry, and the break keeps it from being added again for
    // each further port.
    for (Core::DeviceList::iterator port = ports.begin(); port != ports.end(); ++port)
        if ((*port)->hasOperation("OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL")) {
            operations.push_back(VEKSAL::Operation("OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL"));
            break;
        }
}

} // namespace VEKSAL_PRIVATE
