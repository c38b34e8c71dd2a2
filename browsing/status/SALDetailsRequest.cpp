// The layer's detail request: the id resolved through the device manager,
// the page of the device's kind, its activity overlay and status section.

#include "browsing/status/SALActiveTasks.h"
#include "browsing/lists/SALCacheManager.h"
#include "browsing/lists/SALDeviceLists.h"
#include "browsing/status/SALEncryptionManager.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "browsing/operations/SALOperationAPI.h"
#include "browsing/operations/SALOperationCatalogues.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSAL_PRIVATE {

inline constexpr const char* STATUS = "STATUS";
inline constexpr const char* ICON_OVERLAY_ACTIVITY = "ICON_OVERLAY_ACTIVITY";

namespace {

typedef DetailPage (*PageBuilder)(Common::shared_ptr<Core::Device>, int);

const Common::pair<const char*, PageBuilder> kBuilders[] = {
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", _SALGetArrayControllerDetails},
    {"ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", _SALGetArrayControllerDetails},
    {"ATTR_VALUE_TYPE_HBA", _SALGetNonDVControllerDetails},
    {"ATTR_VALUE_TYPE_ARRAY", _SALGetArrayDetails},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", _SALGetLogicalDriveDetails},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", _SALGetPhysicalDriveDetails},
    {"ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE", _SALGetPhysicalDriveDetails},
    {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", _SALGetStorageEnclosureDetails},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", _SALGetTapeDriveDetails},
    {"ATTR_VALUE_TYPE_DISK_EXTENT", _SALGetStorageVolumePartitionDetails},
    {"ATTR_VALUE_TYPE_PORT", _SALGetPortDetails},
};

// The pseudo devices of an array controller, by the suffix of the id.
const Common::pair<const char*, PageBuilder> kPseudoBuilders[] = {
    {":CC", _SALGetControllerCacheDetails},
    {":CM", _SALGetCacheManagerDetails},
    {":EM", _SALGetEncryptionDetails},
};

PageBuilder builderOf(const std::string& id, const SALDevicePtr& device) {
    const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    if (type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")
        for (const Common::pair<const char*, PageBuilder>& pseudo : kPseudoBuilders)
            if (_SALHasPseudoSuffix(id, pseudo.first))
                return pseudo.second;
    for (const Common::pair<const char*, PageBuilder>& builder : kBuilders)
        if (type == builder.first)
            return builder.second;
    return nullptr;
}

void appendOverlay(const std::string& id, const SALDevicePtr& device, DetailPage& page) {
    VEKSAL::ActiveTaskList tasks;
    _GetActiveTasksFor(id, device, tasks, false);
    std::string icon = VEKSAL::ICON_OVERLAY_ACTIVITY_NONE;
    if (!tasks.empty()) {
        icon = tasks[0].GetActivityOverlayIcon();
        if (!tasks[0].totalCompletionPercentage.empty())
            _AppendRow(page[0], "COMPLETION_PERCENTAGE", tasks[0].totalCompletionPercentage);
    }
    _AppendRow(page[0], ICON_OVERLAY_ACTIVITY, icon);
}

const char* const kCountKeys[] = {"STATUS_COUNT_INFO", "STATUS_COUNT_WARN", "STATUS_COUNT_FAIL", "STATUS_COUNT_FATAL"};
const Common::pair<const char*, const char*> kMessageKeys[] = {
    {"STATUS_CODES_INFO", "STATUS_MESSAGES_INFO"},
    {"STATUS_CODES_WARN", "STATUS_MESSAGES_WARN"},
    {"STATUS_CODES_FAIL", "STATUS_MESSAGES_FAIL"},
    {"STATUS_CODES_FATAL", "STATUS_MESSAGES_FATAL"},
};

DetailSection statusSection(const std::string& id, const SALDevicePtr& device, bool recursive) {
    VEKSAL::ActiveTaskList tasks;
    _GetActiveTasksFor(id, device, tasks, recursive);
    std::string codes;
    std::string messages;
    unsigned long numbered = 0;
    for (const VEKSAL::ActiveTask& task : tasks) {
        const std::string message = task.GetTaskMessage();
        if (message.empty())
            continue;
        if (numbered > 0) {
            codes += "|";
            messages += "||";
        }
        codes += std::to_string(++numbered);
        messages += message;
    }
    _DeviceStatus status;
    VEKSAL_PRIVATE::SALDeviceStatus(id, device, status, recursive);
    unsigned long total = tasks.size();
    for (int level = LEVEL_INFO; level <= LEVEL_FATAL; ++level)
        total += status.count(level);
    DetailSection section(STATUS, DetailRows());
    _AppendRow(section, "STATUS_COUNT_TOTAL", std::to_string(total));
    _AppendRow(section, "STATUS_COUNT_TASKS", std::to_string(tasks.size()));
    for (int level = LEVEL_INFO; level <= LEVEL_FATAL; ++level)
        _AppendRow(section, kCountKeys[level], std::to_string(status.count(level)));
    const VEKCOMMON::StatusMessageGroups groups = status.GetMessages();
    for (int level = LEVEL_INFO; level <= LEVEL_FATAL; ++level)
        _PublishCodesAndMessages(section, groups, static_cast<_DeviceStatusLevel>(level), kMessageKeys[level].first,
                                 kMessageKeys[level].second);
    _AppendRow(section, "STATUS_CODES_TASKS", codes);
    _AppendRow(section, "STATUS_MESSAGES_TASKS", messages);
    return section;
}

// The page of one id; empty when the manager knows no device for it.
DetailPage devicePage(const std::string& id, int level, bool refresh) {
    DetailPage page;
    SALDevicePtr device = SALGlobals.m_deviceManager.GetDevicePtr(id);
    if (!device)
        return page;
    if (refresh)
        SALGlobals.m_deviceManager.RefreshDevice(device);
    PageBuilder builder = builderOf(id, device);
    if (builder != nullptr)
        page = builder(device, level);
    if (!page.empty())
        appendOverlay(id, device, page);
    if (level > 0)
        page.push_back(statusSection(id, device, level > 1));
    return page;
}

// Several selected devices: the page of the unassigned drives when every
// one is such a drive and that page has something to say, else the summary.
DetailPage selectionPage(std::size_t selected, bool refresh) {
    DetailPage page;
    if (_SALGetSelectedDeviceSets(false) & 1) {
        if (refresh && !_SALCurrentMasterId().empty())
            SALGlobals.m_deviceManager.RefreshDevice(SALGlobals.m_deviceManager.master());
        _SALGetUnassignedDrivesDetails(page);
        if (!page.empty())
            return page;
    }
    DetailSection summary(STR_LESS_INFO, DetailRows());
    _AppendRow(summary, "STR_SELECTED", std::to_string(selected));
    page.push_back(summary);
    return page;
}

} // namespace

} // namespace VEKSAL_PRIVATE

namespace VEKSAL {

VEKSAL_PRIVATE::DetailPage SALGetDeviceDetails(const std::string& id, int level, bool refresh) {
    if (level > 9) {
        refresh = true;
        level -= 10;
    }
    VEKSAL_PRIVATE::DetailPage page;
    const Common::vector<std::string>& selected = VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds;
    if (!id.empty())
        page = VEKSAL_PRIVATE::devicePage(id, level, refresh);
    else if (selected.size() == 1)
        page = VEKSAL_PRIVATE::devicePage(selected[0], level, refresh);
    else if (selected.size() > 1)
        page = VEKSAL_PRIVATE::selectionPage(selected.size(), refresh);
    Core::DeviceList none;
    VEKSAL_PRIVATE::_SALActivityCallbackFunction(VEKSAL_PRIVATE::SAL_ACTIVITY_DETAILS_REQUESTED, none);
    return page;
}

} // namespace VEKSAL
