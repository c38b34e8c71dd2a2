// The controller page's settings, encryption, advanced parameter, status
// and temperature sections.

#include "browsing/details/SALArrayControllerPage.h"

#include "browsing/status/SALDisplayValue.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// A display row shown when its condition holds.
struct ShownRow {
    const char* attribute;
    // A plain function pointer is enough because the tests need nothing but the device. It must
    // not be null, since showRows calls it without a check.
    bool (*when)(const DevicePtr&);
};

// For rows with no condition of their own, so that they can stand in the same list as conditional
// ones.
bool always(const DevicePtr&) { return true; }
// Support for either the freeze or the anti-freeze lock is enough.
bool sanitizeLockSupported(const DevicePtr& d) {
    return d->hasAttributeAndIsTrue("ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED") ||
           d->hasAttributeAndIsTrue("ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED");
}
// The pending lock is worth a row only when it has changed, and only on a controller that supports
// the lock at all.
bool sanitizeLockChanged(const DevicePtr& d) {
    return sanitizeLockSupported(d) && d->hasAttributeAndIsTrue("ATTR_NAME_SANITIZE_LOCK_CHANGED");
}
bool ofaSupported(const DevicePtr& d) { return d->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_OFA_SUPPORTED"); }
// Compares the stored value directly, without a presence test. The two scan-count rows depend on
// it.
bool parallelScan(const DevicePtr& d) {
    return d->getValueFor("ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED") == "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE";
}
bool degradedOptimization(const DevicePtr& d) {
    return d->hasAttributeAndIsTrue("ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION_SUPPORTED");
}
bool repairPolicy(const DevicePtr& d) { return d->hasAttributeAndIsTrue("ATTR_NAME_INCONSISTENCY_REPAIR_POLICY_SUPPORTED"); }

// Keeps the order of the list, so the order in the tables is the order on the page.
void showRows(const DevicePtr& device, const std::vector<ShownRow>& rows, DetailSection& section) {
    for (const ShownRow& row : rows)
        if (row.when(device))
            _DisplayAttr(row.attribute, device, section);
}

// These rows are shown with or without the array settings, which is why they are kept apart from
// the list inside _AppendControllerSettings.
const std::vector<ShownRow> sanitizeAndOfaRows = {
    {"ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED", always},
    {"ATTR_NAME_SANITIZE_LOCK", sanitizeLockSupported},
    {"ATTR_NAME_PENDING_SANITIZE_LOCK", sanitizeLockChanged},
    {"ATTR_NAME_CONTROLLER_OFA_SUPPORTED", always},
    {"ATTR_NAME_CONTROLLER_OFA_ENABLED", ofaSupported},
};

const char* const driveWriteCachePolicies[] = {"ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED",
                                               "ATTR_NAME_DWC_POLICY_SAS_HDD_UNCONFIGURED", "ATTR_NAME_DWC_POLICY_SAS_HDD_HBA"};

// This list only decides whether the advanced section appears; the rows are written out in its
// builder. A new parameter belongs in both places, or a controller that has only that one gets no
// section.
const char* const advancedParameters[] = {
    "ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_NAME_ELEVATOR_SORT", "ATTR_NAME_INCONSISTENCY_REPAIR_POLICY",
    "ATTR_NAME_QUEUE_DEPTH", "ATTR_NAME_MNP_DELAY", "ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING",
};

// The short list for one-button mode. It leaves out the password, key and lock rows that the full
// list has.
const std::vector<ShownRow> oneButtonRows = {
    {"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", always},
    {"ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", always},
    {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", always},
};

// The published key-encryption-key flags stand after the recovery parameters.
const std::vector<ShownRow> fullEncryptionRows = {
    {"ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED", always},
    {"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", always},
    {"ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", always},
    {"ATTR_NAME_ENCRYPTION_FW_LOCKED", always},
    {"ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET", always},
    {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", always},
    {"ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET", always},
    {"ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD", always},
    {"ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", always},
    {"ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT", always},
    {"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", always},
    {"ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES", always},
    {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_VOLUMES", always},
};

// Shown after the controller state in the status section, in this order.
const char* const statusRows[] = {"ATTR_NAME_CACHE_STATUS", "ATTR_NAME_CACHE_STATE", "ATTR_NAME_BATTERY_STATUS"};

// Controllers of these families get no temperature section at all, whatever sensors they report.
const char* const noTemperatureFamilies[] = {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GLIMMARK",
                                             "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WENDRAKE",
                                             "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GRULVEN"};
const char* const FAMILY = "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY";

const char* const sensorRows[] = {"ATTR_NAME_SENSOR_LOCATION", "ATTR_NAME_SENSOR_CURRENT_VALUE",
                                  "ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON"};

// The sanitize attribute counts by being present, whatever its value, while the lock flags must be
// true.
bool sanitizeSupported(const DevicePtr& device) {
    return device->hasAttribute("ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED") || sanitizeLockSupported(device);
}

// One present attribute is enough, and the search stops there. The caller passes the count because
// the array arrives as a pointer.
bool hasAny(const DevicePtr& device, const char* const* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (device->hasAttribute(names[i]))
            return true;
    return false;
}

} // namespace

void _AppendControllerSettings(const ControllerPageFacts& facts, DetailPage& page) {
    const DevicePtr& device = facts.controller;
    // There are two ways into this section. A controller in HBA mode or with no logical drives
    // still gets it when it supports sanitize, but without the array rows below.
    if (!facts.arraySettingsApply() && !sanitizeSupported(device))
        return;
    DetailSection section("STR_LABEL_CONTROLLER_SETTINGS", DetailRows());
    if (facts.arraySettingsApply()) {
        _DisplayAttr("ATTR_NAME_EXPAND_PRIORITY", device, section);
        _DisplayAttr("ATTR_NAME_REBUILD_PRIORITY", device, section);
        _DisplaySurfaceAnalysisDelay(device, section);
        // The list is a temporary that lives until showRows returns, which is long enough because
        // showRows does not keep it. The two count rows appear only when parallel scan is
        // supported.
        showRows(device,
                 {{"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", always},
                  {"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", parallelScan},
                  {"ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT", parallelScan},
                  {"ATTR_NAME_DRIVE_WRITE_CACHE", always},
                  {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", always}},
                 section);
    }
    // This is outside the block above on purpose: it is the part that a controller without array
    // settings came here for.
    showRows(device, sanitizeAndOfaRows, section);
    if (device->hasAttributeAndIsTrue("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT")) {
        // A row with an empty value acts as a heading for the policy rows that follow, so it must
        // be added before them.
        _AppendRow(section, "STR_DRIVE_WRITE_CACHE_POLICY", "");
        for (const char* policy : driveWriteCachePolicies)
            _DisplayAttr(policy, device, section);
    }
    page.push_back(section);
}

void _AppendControllerEncryption(const ControllerPageFacts& facts, DetailPage& page) {
    const DevicePtr& device = facts.controller;
    // Encryption settings are left out in HBA mode even when the controller supports encryption.
    if (!device->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_SUPPORTED") || facts.hbaMode)
        return;
    DetailSection section("STR_ENCRYPTION_SETTINGS", DetailRows());
    // The row has its own key, so the value is added directly instead of through _DisplayAttr,
    // which takes the attribute name.
    if (device->hasAttribute("ATTR_NAME_ENCRYPTION_ENABLED"))
        _AppendRow(section, "STR_ENCRYPTION_ENABLED", device->getValueFor("ATTR_NAME_ENCRYPTION_ENABLED"));
    const char* const standalone = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED";
    // The stored standalone mode is shown only once the crypto officer password is set. Until then
    // the row is still there but reads "STR_NOT_SET".
    if (device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                                  "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"))
        _DisplayAttr(standalone, device, section);
    else
        _AppendRow(section, standalone, "STR_NOT_SET");
    // A row for the locked state appears only while the controller is locked; an unlocked one gets
    // no row.
    if (device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"))
        _DisplayAttr("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", device, section);
    // One-button mode replaces the full list of 13 rows with 3. When the attribute is missing, the
    // full list is used.
    const bool oneButton =
        device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE");
    showRows(device, oneButton ? oneButtonRows : fullEncryptionRows, section);
    page.push_back(section);
}

void _AppendControllerAdvancedParameters(const ControllerPageFacts& facts, DetailPage& page) {
    const DevicePtr& device = facts.controller;
    // The section needs both array settings that apply and at least one of the listed parameters.
    // The sizeof division gives the number of entries, which works because the array itself is
    // visible here.
    if (!facts.arraySettingsApply() ||
        !hasAny(device, advancedParameters, sizeof advancedParameters / sizeof advancedParameters[0]))
        return;
    DetailSection section("OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS", DetailRows());
    // Two of these rows also depend on a support flag, so the parameter being present is not
    // enough to show them.
    showRows(device,
             {{"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", degradedOptimization},
              {"ATTR_NAME_ELEVATOR_SORT", always},
              {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", repairPolicy},
              {"ATTR_NAME_QUEUE_DEPTH", always}},
             section);
    // The delay is wrapped in a units text, so a stored 60 becomes "STR_UNITS_MINUTES|60". That is
    // why it cannot go through the list above.
    if (device->hasAttribute("ATTR_NAME_MNP_DELAY"))
        _AppendRow(section, "ATTR_NAME_MNP_DELAY", "STR_UNITS_MINUTES|" + device->getValueFor("ATTR_NAME_MNP_DELAY"));
    _DisplayAttr("ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", device, section);
    page.push_back(section);
}

void _AppendControllerStatus(const ControllerPageFacts& facts, DetailPage& page) {
    const DevicePtr& device = facts.controller;
    DetailSection section("STR_CONTROLLER_STATUS", DetailRows());
    if (device->hasAttribute("ATTR_NAME_STATUS")) {
        // The detailed state is read only when the status is not OK. Other status values show the
        // fixed OK text, whatever the state attribute holds.
        if (device->getValueFor("ATTR_NAME_STATUS") == "ATTR_VALUE_STATUS_NOT_OK")
            _DisplayAttr("ATTR_NAME_CONTROLLER_STATE", device, section);
        else
            _AppendRow(section, "ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_STATUS_OK");
    }
    for (const char* name : statusRows)
        _DisplayAttr(name, device, section);
    // Added without a condition, unlike the temperature section.
    page.push_back(section);
}

void _AppendControllerTemperatures(const ControllerPageFacts& facts, DetailPage& page) {
    const DevicePtr& device = facts.controller;
    // This runs before anything is built, so a match also skips the cache, battery and sensor
    // rows.
    for (const char* family : noTemperatureFamilies)
        if (device->hasAttributeAndIs(FAMILY, family))
            return;
    // These two families skip only the controller's own temperature. Their cache, supercap and
    // sensor rows are still tested below.
    const bool ostrelOrJuvrel = device->hasAttributeAndIs(FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL") ||
                                device->hasAttributeAndIs(FAMILY, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL");
    DetailSection section("STR_TEMPERATURE_SENSORS", DetailRows());
    if (!ostrelOrJuvrel)
        _DisplayTemp("ATTR_NAME_CONTROLLER_TEMPERATURE", device, section);
    if (device->hasAttributeAndIs("ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"))
        _DisplayTemp("ATTR_NAME_CACHE_MODULE_TEMPERATURE", device, section);
    // The count is compared as text, so only the exact value "0" counts as no battery pack.
    if (device->hasAttribute("ATTR_NAME_BATTERY_PACK_COUNT") && device->getValueFor("ATTR_NAME_BATTERY_PACK_COUNT") != "0")
        _DisplayTemp("ATTR_NAME_SUPERCAP_TEMPERATURE", device, section);
    if (device->hasAttributeAndIsTrue("ATTR_NAME_BMIC_SENSOR_SUPPORTED")) {
        for (const DevicePtr& sensor : _DevicesBelow(device, "ATTR_VALUE_TYPE_SENSOR")) {
            // Each sensor starts with a heading row that carries its id and no value, such as
            // "STR_SENSOR_ID|2". The rows after it are read from the sensor, not from the
            // controller.
            _AppendRow(section, "STR_SENSOR_ID|" + sensor->getValueFor("ATTR_NAME_SENSOR_ID"), "");
            for (const char* name : sensorRows)
                _DisplayAttr(name, sensor, section);
        }
    }
    // The second part of the section holds its rows. With none of the readings above, the section
    // is dropped instead of showing a bare heading; a single sensor heading is enough to keep it.
    if (!section.second.empty())
        page.push_back(section);
}

} // namespace VEKSAL_PRIVATE
