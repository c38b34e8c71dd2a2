// The views nested in the drive views: SSD wear and multiple paths.

#include "cli/show/CShowOp.h"

#include <cstdio>
#include <cstdlib>

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/DriveViewNames.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

const unsigned int kLevel = 3;
const char* const kIndent = "         ";

const char* const kSSDInterfaces[] = {
    TargetNames::ATTR_VALUE_INTERFACE_SAS_SSD,
    TargetNames::ATTR_VALUE_INTERFACE_SATA_SSD,
    ATTR_VALUE_INTERFACE_NVME_SSD,
    ATTR_VALUE_INTERFACE_NVME_SSD_4K,
};
const char* const kNVMeInterfaces[] = {ATTR_VALUE_INTERFACE_NVME_SSD, ATTR_VALUE_INTERFACE_NVME_SSD_4K};

// A message printed when the drive holds the attribute with the value.
struct Warning {
    const char* attribute;
    const char* value;
    const char* text;
};
const Warning kWearWarnings[] = {
    {ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE,
     "SSD Status Message: SSD is approaching the maximum usage limit for writes (wear out) and should be replaced "
     "immediately."},
    {ATTR_NAME_EXINFO_HAS_56DAY_WARNING, ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE,
     "SSD has less than an estimated 56 days of life remaining before wearout and should be replaced as soon as "
     "possible."},
};
const Warning kUtilizationWarnings[] = {
    {ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT,
     "SSD has less than 2% life remaining before wearout."},
    {ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT,
     "SSD has less than 5% life remaining before wearout."},
};
const Warning kLogWarnings[] = {
    {ATTR_NAME_EXINFO_LOG_FULL, ATTR_VALUE_EXINFO_LOG_FULL_TRUE,
     "The Wearsight Wear Gauge log is full. Wear gauge parameters are not available."},
};
const Warning kNVMeWarnings[] = {
    {ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD,
     ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE, "NVMe SSD - available spare space below threshold."},
    {ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD,
     ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE,
     "NVMe SSD - temperature exceeded critical threshold."},
    {ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED, ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE,
     "NVMe SSD - device reliability has been degraded due to significant media related errors or any internal error "
     "that degrades the device's reliabiity."},
    {ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE, ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE,
     "NVMe SSD - media in read only mode."},
    {ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED,
     ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE, "NVMe SSD - volatile memory backup device failed."},
};

bool interfaceIn(const CShowOp::DevicePtr& drive, const char* const* begin, const char* const* end) {
    for (const char* const* value = begin; value != end; ++value)
        if (drive->hasAttributeAndIs(ATTR_NAME_INTERFACE, *value))
            return true;
    return false;
}

std::string usageRemaining(const std::string& utilization) {
    const float used = static_cast<float>(std::strtod(utilization.c_str(), nullptr));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%01.2f", 100.0 - used);
    return buffer;
}

} // namespace

void CShowOp::ShowSSDInfo(DevicePtr drive) {
    if (!interfaceIn(drive, std::begin(kSSDInterfaces), std::end(kSSDInterfaces)))
        return;
    const std::string indent = kIndent;
    if (!drive->hasAttributeAndIs(ATTR_NAME_EXINFO_SUPPORTED, ATTR_VALUE_EXINFO_SUPPORTED_TRUE)) {
        m_printer.print_ln(indent + "SSD Smart Trip Wearout: " + defaultStringMapper->LoadStr(ATTR_VALUE_STATUS_NOT_SUPPORTED));
        return;
    }
    if (drive->hasAttribute(ATTR_NAME_EXINFO_SSD_UTILIZATION))
        m_printer.print_ln(indent + "Usage remaining: " +
                           usageRemaining(drive->getValueFor(ATTR_NAME_EXINFO_SSD_UTILIZATION)) + "%");
    Show(drive, ATTR_NAME_EXINFO_POWER_ON_HOURS, "Power On Hours: ", "\n", kLevel, 0);
    Show(drive, ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT,
         "Estimated Life Remaining based on workload to date: ", " days\n", kLevel, 0);
    Show(drive, ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, "SSD Smart Trip Wearout: ", "\n", kLevel, 0);
    const bool nvme = interfaceIn(drive, std::begin(kNVMeInterfaces), std::end(kNVMeInterfaces));
    struct Group {
        const Warning* begin;
        const Warning* end;
        bool firstOnly;
        bool shown;
    } groups[] = {
        {std::begin(kWearWarnings), std::end(kWearWarnings), false, true},
        {std::begin(kUtilizationWarnings), std::end(kUtilizationWarnings), true, true},
        {std::begin(kLogWarnings), std::end(kLogWarnings), false, true},
        {std::begin(kNVMeWarnings), std::end(kNVMeWarnings), false, nvme},
    };
    for (const Group& group : groups) {
        if (!group.shown)
            continue;
        for (const Warning* warning = group.begin; warning != group.end; ++warning) {
            if (!drive->hasAttributeAndIs(warning->attribute, warning->value))
                continue;
            m_printer.print_ln(indent + warning->text);
            if (group.firstOnly)
                break;
        }
    }
}

void CShowOp::ShowMultiPaths(DevicePtr drive) {
    if (!drive->hasAttribute(ATTR_NAME_MULTI_DOMAIN_PATHS))
        return;
    typedef Common::map<std::string, Core::AttributeValue> PathMap;
    const Common::list<Core::AttributeValue> paths = drive->getPublicValueFor(ATTR_NAME_MULTI_DOMAIN_PATHS);
    std::string active;
    std::string redundant;
    for (const Core::AttributeValue& path : paths) {
        const PathMap entries = path;
        std::string port, box, bay, status;
        bool isActive = false;
        for (const PathMap::value_type& entry : entries) {
            const std::string text = entry.second.text();
            const std::string labelled = defaultStringMapper->LoadStr(entry.first) + ": " + text + " ";
            if (entry.first == ATTR_NAME_PORT)
                port = labelled;
            else if (entry.first == ATTR_NAME_BOX)
                box = labelled;
            else if (entry.first == ATTR_NAME_BAY)
                bay = labelled;
            else if (entry.first == ATTR_NAME_STATUS)
                status = labelled;
            else if (entry.first == ATTR_NAME_IS_PATH_ACTIVE)
                isActive = text == ATTR_VALUE_IS_PATH_ACTIVE_TRUE;
            else if (entry.first == ATTR_NAME_MULTI_DOMAIN_STATUS && text == ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE)
                status += " " + defaultStringMapper->LoadStr(ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE);
        }
        std::string line = "\n            " + port + box + bay;
        if (!status.empty())
            line += " - " + status;
        (isActive ? active : redundant) += line;
    }
    std::string block;
    if (!active.empty())
        block = std::string(kIndent) + "Active Path:" + active;
    if (!redundant.empty()) {
        if (!block.empty())
            block += "\n";
        block += std::string(kIndent) + "Redundant Path(s):" + redundant;
    }
    if (!block.empty())
        m_printer.print_ln(block);
}
