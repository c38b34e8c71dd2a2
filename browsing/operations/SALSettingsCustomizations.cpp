#include "browsing/operations/SALFinalCustomizations.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef VEKSAL::DetailsPtr DetailsPtr;

void hideAll(DetailsPtr details, std::initializer_list<const char*> names) {
    for (const char* name : names)
        details->HideControl(name, true);
}

void rangeInput(VEKSAL::OperationControl& control, const char* rangeLabel) {
    control.SetControlType("RangeInput");
    control.AppendAttribute("RangeLabel", rangeLabel);
}

const char* const kProfiles[] = {"ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT", "ATTR_VALUE_PERFORMANCE_PROFILE_VOD",
                                 "ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM"};

const char* const kLatencyDefault = "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT";
const char* const kLatencyLow = "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250";
const char* const kLatencyMiddle = "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50";

// A current latency value and the kept value with its position.
const char* const kLatencyMap[][3] = {
    {kLatencyLow, kLatencyLow, "1"},
    {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100", kLatencyLow, "1"},
    {kLatencyMiddle, kLatencyMiddle, "2"},
    {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30", kLatencyMiddle, "2"},
    {"ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10", kLatencyMiddle, "2"},
};

} // namespace

void _SALRemapLatencyControl(VEKSAL::OperationControl& control) {
    const std::string current = control.GetCurrentValue();
    const char* value = kLatencyDefault;
    const char* index = "0";
    for (const auto& row : kLatencyMap)
        if (current == row[0]) {
            value = row[1];
            index = row[2];
            break;
        }
    control.values.clear();
    for (const char* kept : {kLatencyDefault, kLatencyLow, kLatencyMiddle})
        control.values.push_back(kept);
    control.ChangeAtrributeValue("CURRENT_VALUE", value);
    control.ChangeAtrributeValue("CURRENT_VALUE_INDEX", index);
}

void _SALControllerParameters(const std::string&, const SALCustomizedDevice& device, DetailsPtr details) {
    hideAll(details, {"ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT", "ATTR_NAME_NOTIFY_DRIVER_ON_EVENT",
                      "ATTR_NAME_POST_PROMPT_TIMEOUT", "ATTR_NAME_RIGHT_PHYS_ENABLED"});
    if (details->HasControl("ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", false))
        details->HideControl("ATTR_NAME_SURFACE_ANALYSIS_DELAY", true);
    details->HideControl("ATTR_NAME_CACHE_RATIO_READ_PERCENT", true);
    details->SetControlType("ATTR_NAME_CACHE_RATIO_READ_PERCENT", "Slider");
    if (!device.get() ||
        !device->hasAttributeAndIs("ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"))
        details->SetControlType("ATTR_NAME_REBUILD_PRIORITY", "VertSlider");
    details->SetControlType("ATTR_NAME_EXPAND_PRIORITY", "VertSlider");
    details->SetControlType("ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED", "CSurfaceAnalysis");
}

void _SALArrayAccelerator(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    details->HideControl("ATTR_NAME_WAIT_FOR_CACHE_ROOM", true);
    details->ChangeControlLabel("ATTR_NAME_UNIQUE_ID", "STR_MSG_SEL_ARRAY_ACC");
    details->SetControlType("ATTR_NAME_CACHE_RATIO_READ_PERCENT", "CacheSlider");
    details->SetControlType("ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", "BypassThresholdSlider");
}

void _SALAdvancedControllerParameters(const std::string&, const SALCustomizedDevice& device, DetailsPtr details) {
    hideAll(details, {"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
                      "ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS", "ATTR_NAME_FIRMWARE_REQUEST_COALESCING",
                      "ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE", "ATTR_NAME_ICACHE_ERROR_HANDLING_VALUE"});
    VEKSAL::OperationControl* profile = _SALTopControl(details, "ATTR_NAME_PERFORMANCE_PROFILE");
    if (profile)
        for (const char* value : kProfiles)
            if (VEKSAL::OperationControls* children = _SALChildList(*profile, value))
                for (VEKSAL::OperationControl& child : *children) {
                    if (child.name == "ATTR_NAME_MNP_DELAY")
                        rangeInput(child, "STR_NOTE_VALID_RANGE_MINUTES");
                    else if (child.name == "ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING")
                        _SALRemapLatencyControl(child);
                }
    if (VEKSAL::OperationControl* delay = _SALTopControl(details, "ATTR_NAME_MNP_DELAY"))
        rangeInput(*delay, "STR_NOTE_VALID_RANGE_MINUTES");
    // Looked up again: the page's controls are not resized above.
    profile = _SALTopControl(details, "ATTR_NAME_PERFORMANCE_PROFILE");
    if (profile && !(device.get() && device->hasAttributeAndIsTrue("ATTR_NAME_IS_ZAR_SUPPORTED")))
        for (auto& entry : profile->valueControls)
            details->HideControl("ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", true, entry.second);
}

void _SALSsdPathSwitch(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    hideAll(details, {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_NAME_ACCELERATION_MODE"});
}

void _SALControllerModeSwitch(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    details->SetControlDisplayType("ATTR_NAME_HBA_MODE", "HIDDEN");
    details->displayType = "POPUP";
}

void _SALBackplaneDiscoveryProtocol(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    if (details->HasControl("ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", false))
        details->ChangeControlLabel("ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", "STR_LABEL_DISCOVERY_PROTOCOL");
}

} // namespace VEKSAL_PRIVATE
