// The controller detail form's middle sections: online firmware activation,
// logical-drive task settings and controller policies, cache status, sizes,
// drive write cache and backup power.

#include "cli/show/CShowOp.h"

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/CShowOpLines.h"
#include "cli/show/ControllerDetailNames.h"
#include "foundation/Conversion.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;
using namespace DetailNames;

// Indent for lines that are joined by hand and sent straight to m_printer; lines that go through
// Show pass an indent argument of 1 instead. It is a plain char pointer, so joining it to a string
// literal needs a std::string on one side. That is why some uses below wrap it and others, where
// labelOf already returns a string, do not.
const char* const kIndent = "   ";

std::string loadStr(const std::string& key) { return defaultStringMapper->LoadStr(key); }

using ShowLines::GatedLine;
using ShowLines::labelOf;

// The two count rows name the support attribute and its TRUE value as their gate, which ties both
// counts to the support line above them. The other rows carry no gate.
const GatedLine kTuningLines[] = {
    {nullptr, nullptr, "Parallel Surface Scan Supported: ", ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, "\n", 1},
    {ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE,
     "Current Parallel Surface Scan Count: ", ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, "\n", 1},
    {ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE,
     "Max Parallel Surface Scan Count: ", ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT, "\n", 1},
    {nullptr, nullptr, "Queue Depth: ", ATTR_NAME_QUEUE_DEPTH, "\n", 1},
    {nullptr, nullptr, "Monitor and Performance Delay: ", ATTR_NAME_MNP_DELAY, "\n", 1},
    {nullptr, nullptr, "Elevator Sort: ", ATTR_NAME_ELEVATOR_SORT, "\n", 1},
    {nullptr, nullptr, "Degraded Performance Optimization: ", ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, "\n", 1},
    {nullptr, nullptr, "Inconsistency Repair Policy: ", ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, "\n", 1},
};

const GatedLine kPolicyLines[] = {
    {ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM, ATTR_VALUE_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM_TRUE,
     "Wait for Cache Room: ", ATTR_NAME_WAIT_FOR_CACHE_ROOM, "\n", 1},
    {ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL,
     ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE,
     "Surface Analysis Inconsistency Notification: ", ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
     "\n", 1},
};

// Kept apart from kPolicyLines because showPolicies prints the Raid1 line between the two tables.
// That line depends on two attributes, which a row with a single gate cannot express.
const GatedLine kPolicyLinesAfterBuffering[] = {
    {ATTR_NAME_BUS_TYPE, ATTR_VALUE_BUS_TYPE_PCI, "Post Prompt Timeout: ", ATTR_NAME_POST_PROMPT_TIMEOUT, " secs\n", 1},
};

// These rows name a gate attribute but no gate value, unlike the gated rows in the tables above.
// showCacheSizes uses them in place of the single drive write cache line when the controller
// reports policy support.
const GatedLine kDriveWriteCachePolicies[] = {
    {ATTR_NAME_DWC_POLICY_SUPPORTS_CONFIGURED, nullptr, "Configured Drive Write Cache Policy: ",
     ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED, "\n", 1},
    {ATTR_NAME_DWC_POLICY_SUPPORTS_UNCONFIGURED, nullptr, "Unconfigured Drive Write Cache Policy: ",
     ATTR_NAME_DWC_POLICY_SAS_HDD_UNCONFIGURED, "\n", 1},
    {ATTR_NAME_DWC_POLICY_SUPPORTS_HBA, nullptr, "HBA Drive Write Cache Policy: ", ATTR_NAME_DWC_POLICY_SAS_HDD_HBA,
     "\n", 1},
};

// Controller names for which showCacheSizes may print read and write cache sizes while nothing is
// configured. Adding a name is not enough to show the sizes, as the split cache attribute must
// also be true.
const char* const kSplitCacheModels[] = {
    ATTR_VALUE_CONTROLLER_NAME_MDL037,
    ATTR_VALUE_CONTROLLER_NAME_MDL038,
    ATTR_VALUE_CONTROLLER_NAME_MDL039,
};

// The disable reason's prefix for each cache status.
struct Prefix {
    // Compared with the raw attribute value, not with the text shown to the user.
    const char* status;
    // For cache rows this text goes in front of the disable reason; for battery rows it is the
    // whole status shown.
    const char* text;
};
// Each text ends in a space because it is joined directly to the label, and the reason follows at
// once.
const Prefix kDisablePrefixes[] = {
    {ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED, "Temporary disable condition. "},
    {ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED, "Permanent disable condition. "},
};

// Battery status values with their texts; any other value reads "OK".
const Prefix kBatteryStatus[] = {
    {ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED, "Recharging"},
    {ATTR_VALUE_BATTERY_STATUS_FAILED, "Failed (Replace Batteries)"},
};

} // namespace

// Prints nothing unless online activation is supported. The enabled line comes next, and progress
// and status follow only while an activation is under way.
void CShowOp::showActivation(DevicePtr controller) {
    if (!controller->hasAttributeAndIsTrue(ATTR_NAME_CONTROLLER_OFA_SUPPORTED))
        return;
    Show(controller, ATTR_NAME_CONTROLLER_OFA_ENABLED, labelOf(ATTR_NAME_CONTROLLER_OFA_ENABLED), "\n", 1, 0);
    // The presence test must stay ahead of the value test. It also covers the later read of the
    // status, which has no check of its own.
    const bool active = controller->hasAttributeAndIsTrue(ATTR_NAME_CONTROLLER_OFA_ENABLED) &&
                        controller->hasAttribute(ATTR_NAME_OFA_STATUS) &&
                        controller->getValueFor(ATTR_NAME_OFA_STATUS) != ATTR_VALUE_OFA_STATUS_NOT_RUNNING;
    if (!active)
        return;
    if (controller->hasAttribute(ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE))
        m_printer.print_ln(kIndent + labelOf(ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE) +
                           controller->getValueFor(ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE) + "%");
    // The raw value is kept for the comparisons below, while loadStr turns it into the text that
    // is printed.
    const std::string status = controller->getValueFor(ATTR_NAME_OFA_STATUS);
    std::string line = kIndent + labelOf(ATTR_NAME_OFA_STATUS) + loadStr(status);
    const bool waiting =
        status == ATTR_VALUE_OFA_STATUS_INITIATE_PENDING || status == ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING;
    // The remaining time is added just for the pending and delaying states. With 5 left, the
    // status line ends in " (5 minute(s) remaining)".
    if (waiting && controller->hasAttribute(ATTR_NAME_OFA_DELAY_TIME_REMAINING))
        line += " (" + controller->getValueFor(ATTR_NAME_OFA_DELAY_TIME_REMAINING) + " minute(s) remaining)";
    m_printer.print_ln(line);
}

// The surface scan part has three outcomes: attribute missing, mode explicitly not aggressive, and
// any other value, which is treated as aggressive. Each prints a delay line and then a mode line,
// so the form keeps the same shape in all three.
void CShowOp::showTaskSettings(DevicePtr controller) {
    Show(controller, ATTR_NAME_REBUILD_PRIORITY, "Rebuild Priority: ", "\n", 1, 0);
    Show(controller, ATTR_NAME_EXPAND_PRIORITY, "Expand Priority: ", "\n", 1, 0);
    const std::string mode = std::string(kIndent) + labelOf(ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE);
    const std::string delayLabel = std::string(kIndent) + "Surface Scan Delay: ";
    // Without the mode attribute the delay attributes are not consulted, and fixed texts are
    // printed.
    if (!controller->hasAttribute(ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE)) {
        m_printer.print_ln(delayLabel + "0 secs");
        m_printer.print_ln(mode + "Disabled");
    } else if (controller->hasAttributeAndIs(ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE,
                                             ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE)) {
        std::string delay = "0";
        // The extended delay wins over the plain one and is divided by 10 in whole numbers: 150
        // prints as 15 secs, and 35 as 3 secs. The plain delay is printed as it stands.
        if (controller->hasAttribute(ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED))
            delay = std::to_string(
                Conversion::toNumber<unsigned int>(controller->getValueFor(ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED)) /
                10);
        else if (controller->hasAttribute(ATTR_NAME_SURFACE_ANALYSIS_DELAY))
            delay = controller->getValueFor(ATTR_NAME_SURFACE_ANALYSIS_DELAY);
        m_printer.print_ln(delayLabel + delay + " secs");
        // The delay text decides the mode shown: "0" reads as Disabled, whether it came from an
        // attribute or is the starting value used when neither delay attribute exists.
        m_printer.print_ln(mode + (delay == "0" ? std::string("Disabled")
                                                : loadStr(ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE)));
    } else {
        // An aggressive scan has no delay figure to show, so any delay attributes present are
        // ignored here.
        m_printer.print_ln(delayLabel + "Not Available");
        m_printer.print_ln(mode + loadStr(ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE));
    }
    ShowLines::show(*this, controller, kTuningLines);
    // getDisplayName gives the bare name, so the colon and space are added here; labelOf would
    // already include them.
    Show(controller, ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE,
         CLIStringMapper::getDisplayName(ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE) + ": ", "\n", 1, 0);
}

void CShowOp::showPolicies(DevicePtr controller) {
    ShowLines::show(*this, controller, kPolicyLines);
    // Both attributes must be true. A controller that buffers Raid1 writes but does not let the
    // setting be configured gets no line.
    if (controller->hasAttributeAndIs(ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING,
                                      ATTR_VALUE_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING_TRUE) &&
        controller->hasAttributeAndIs(ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING,
                                      ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE))
        Show(controller, ATTR_NAME_RAID1_WRITE_BUFFERING, "Raid1 Write Buffering: ", "\n", 1, 0);
    ShowLines::show(*this, controller, kPolicyLinesAfterBuffering);
}

// Prints board, status and state, then the disable reason when there is a code for it. The status
// attribute is read again to choose the words placed before that reason.
void CShowOp::showCacheStatus(DevicePtr controller) {
    Show(controller, ATTR_NAME_CACHE_BOARD_PRESENT, "Cache Board Present: ", "\n", 1, 0);
    Show(controller, ATTR_NAME_CACHE_STATUS, "Cache Status: ", "\n", 1, 0);
    Show(controller, ATTR_NAME_CACHE_STATE, labelOf(ATTR_NAME_CACHE_STATE), "\n", 1, 0);
    if (!controller->hasAttribute(ATTR_NAME_CACHE_STATE_DISABLE_CODE))
        return;
    // Stays empty when the status is neither of the two disabled values, and the reason then
    // follows its label directly.
    std::string prefix;
    for (const Prefix& row : kDisablePrefixes)
        if (controller->hasAttributeAndIs(ATTR_NAME_CACHE_STATUS, row.status))
            prefix = row.text;
    // Show prints the value itself, so the prefix has to travel as part of the label to land
    // between the two.
    Show(controller, ATTR_NAME_CACHE_STATE_DISABLE_CODE, labelOf(ATTR_NAME_CACHE_STATE_DISABLE_CODE) + prefix, "\n",
         1, 0);
}

// Read and write sizes follow different rules depending on configured, while the drive write cache
// and total size lines are handled the same way for both. The last group depends on
// raidSettingsShown.
void CShowOp::showCacheSizes(DevicePtr controller, bool configured, bool inHBAMode) {
    bool sizes = false;
    if (configured) {
        // With a configuration, sizes need a cache status of OK and at least one logical drive
        // with cached data. The count is read only after the status test passes.
        sizes = controller->hasAttributeAndIs(ATTR_NAME_CACHE_STATUS, ATTR_VALUE_CACHE_STATUS_OK) &&
                Common::toWord(controller->getValueFor(ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT)) != 0;
        // The ratio belongs to the configured case; the unconfigured branch can print sizes but
        // not a ratio.
        if (sizes)
            Show(controller, ATTR_NAME_CACHE_RATIO, "Cache Ratio: ", "\n", 1, 0);
    } else {
        for (const char* model : kSplitCacheModels)
            if (controller->hasAttributeAndIs(ATTR_NAME_CONTROLLER_NAME, model)) {
                // The model match alone does not enable the sizes; the split cache flag decides.
                // The search stops here because a controller has one name.
                sizes = controller->hasAttributeAndIs(ATTR_NAME_HAS_SPLITCACHE, ATTR_VALUE_HAS_SPLITCACHE_TRUE);
                break;
            }
    }
    if (sizes) {
        Show(controller, ATTR_NAME_CACHE_SIZE_READ_KB, "Read Cache Size: ", "\n", 1, 0);
        Show(controller, ATTR_NAME_CACHE_SIZE_WRITE_KB, "Write Cache Size: ", "\n", 1, 0);
    }
    // The detailed policy lines and the single line exclude each other. Policy support is tested
    // first, so the policy lines appear in HBA mode too, while the single line does not.
    if (controller->hasAttributeAndIsTrue(ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT))
        ShowLines::show(*this, controller, kDriveWriteCachePolicies);
    else if (raidSettingsShown(controller, inHBAMode))
        Show(controller, ATTR_NAME_DRIVE_WRITE_CACHE, "Drive Write Cache: ", "\n", 1, 0);
    // Either attribute marks the device as an adapter. This changes just the label of the memory
    // size: an adapter gets the attribute's own label, other controllers get "Total Cache Size: ".
    const bool adapter = controller->hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_HBA) ||
                         controller->hasAttributeAndIs(ATTR_NAME_ADAPTER_TYPE, ATTR_VALUE_ADAPTER_TYPE_KORHBA);
    Show(controller, ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB,
         adapter ? labelOf(ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB) : std::string("Total Cache Size: "), "\n", 1, 0);
    Show(controller, ATTR_NAME_CACHE_SIZE_TOTAL_KB, "Total Cache Memory Available: ", "\n", 1, 0);
    Show(controller, ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC_KB, "Battery Backed Cache Size: ", "\n", 1, 0);
    // The write cache and SSD caching lines below are RAID settings, so they are left out in HBA
    // mode or while a change to it is pending.
    if (!raidSettingsShown(controller, inHBAMode))
        return;
    if (controller->hasAttribute(ATTR_NAME_NO_BATTERY_WRITE_CACHE))
        Show(controller, ATTR_NAME_NO_BATTERY_WRITE_CACHE, "No-Battery Write Cache: ", "\n", 1, 0);
    for (const char* name : {ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED, ATTR_NAME_SSD_CACHING_VERSION})
        Show(controller, name, labelOf(name), "\n", 1, 0);
}

// Prints up to three groups, each depending on its own attribute, so a device may show a status
// without a count. The capacitor flag affects just the power source wording.
void CShowOp::showBackupPower(DevicePtr device) {
    const bool capacitors = device->hasAttributeAndIs(ATTR_NAME_NOBRISK_INSTALLED, ATTR_VALUE_NOBRISK_INSTALLED_TRUE);
    if (device->hasAttribute(ATTR_NAME_BATTERY_PACK_COUNT)) {
        const std::string count = device->getValueFor(ATTR_NAME_BATTERY_PACK_COUNT);
        // A count of "0" drops the power source line, but the count itself is still printed.
        if (count != "0")
            m_printer.print_ln(std::string(kIndent) + "Cache Backup Power Source: " +
                               (capacitors ? "Capacitors" : "Batteries"));
        m_printer.print_ln(std::string(kIndent) + "Battery/Capacitor Count: " + count);
    }
    if (device->hasAttribute(ATTR_NAME_BATTERY_STATUS)) {
        // The default also covers status values that the table does not list.
        std::string status = "OK";
        for (const Prefix& row : kBatteryStatus)
            if (device->hasAttributeAndIs(ATTR_NAME_BATTERY_STATUS, row.status)) {
                status = row.text;
                break;
            }
        m_printer.print_ln(std::string(kIndent) + "Battery/Capacitor Status: " + status);
    }
    if (!device->hasAttribute(ATTR_NAME_BATTERY_FAILED_LIST))
        return;
    // Held in a named local because failed points into the value it carries and is used through
    // the loop below.
    const Core::AttributeValue value = device->getPublicValueFor(ATTR_NAME_BATTERY_FAILED_LIST);
    const auto* failed = value.any().get<Common::list<Core::AttributeValue>>();
    // The pointer is null when the value does not hold a list of this type, and then no location
    // is printed. An empty list also prints nothing.
    if (!failed)
        return;
    for (const Core::AttributeValue& position : *failed)
        m_printer.print_ln(std::string(kIndent) + "Failed Battery Location: " + "Battery " +
                           CMFacade::toOneIndex(position.text()));
}

// Shared test for lines that make sense only for a RAID controller. It is false in HBA mode and
// already false while a switch to HBA mode is pending, so settings about to lose their meaning are
// hidden early. The cache, adapter port and driver sections all rely on it.
bool CShowOp::raidSettingsShown(DevicePtr controller, bool inHBAMode) {
    return !inHBAMode && !CMFacade::IsHBAModeNotCurrentAndHBAModePending(controller);
}
