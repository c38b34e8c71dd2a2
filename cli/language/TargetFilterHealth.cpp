// The health checks a found controller passes before it is selected: three
// refuse it (firmware, software version, cache), the others only warn.

#include "cli/console/CFormatter.h"
#include "cli/language/CLIHelpers.h"
#include "cli/show/CShowOp.h"
#include "cli/language/TargetFilter.h"
#include "cli/language/TargetNames.h"

namespace N = FacadeNames;
namespace T = TargetNames;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const unsigned int kWidth = 79;

// A controller state that refuses the controller, with its notice.
struct StateNotice {
    const char* state;
    const char* heading;
    const char* text;
};

const StateNotice kFirmwareNotices[] = {
    {T::ATTR_VALUE_CONTROLLER_STATE_WENDRAKE_204_FIRMWARE_NEEDS_UPGRADE, "FIRMWARE UPGRADE REQUIRED: ",
     "The firmware running on this controller has a known potential for data loss that can occur while executing a "
     "surface analysis scan. This controller cannot be configured until the firmware is upgraded to version 2.08 or "
     "later. This issue affects all Dravin MDL326/MDL327/MDL328 controllers running version 2.04 firmware."},
    {T::ATTR_VALUE_CONTROLLER_STATE_DIRTY_CACHE_NEEDS_FIRMWARE_DOWNGRADE, "FIRMWARE DOWNGRADE REQUIRED: ",
     "Write Back Cache data cannot be flushed - Access to all storage has been disabled."},
};

const StateNotice kVersionNotices[] = {
    {T::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION, "APPLICATION UPGRADE REQUIRED: ",
     "This controller has been configured with a more recent version of software.\nTo prevent data loss, "
     "configuration changes to this controller are not allowed.\nPlease upgrade to the latest version to be able to "
     "continue to configure this controller."},
};

const char* const kCacheHeading = "CACHE STATUS PROBLEM DETECTED: ";
const StateNotice kCacheNotices[] = {
    {T::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM, kCacheHeading,
     "The cache on this controller has a problem.\nTo prevent data loss, configuration changes to this controller are "
     "not allowed.\nPlease replace the cache to be able to continue to configure this controller."},
    {T::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE, kCacheHeading,
     "The controller is disabled because the cache module is not attached. Please re-attach the cache module to "
     "re-enable the controller."},
    {T::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED, kCacheHeading,
     "Incompatible Cache Module attached to this controller. Access to all storage connected to this controller has "
     "been disabled. Replace the Cache Module to re-enable all storage."},
};

const char* const kWarning = "Warning: ";

template <std::size_t Count>
const StateNotice* noticeFor(const DevicePtr& controller, const StateNotice (&notices)[Count]) {
    for (const StateNotice& notice : notices)
        if (controller->hasAttributeAndIs(T::ATTR_NAME_CONTROLLER_STATE, notice.state))
            return &notice;
    return nullptr;
}

// The first device below the controller of the type with the attribute value.
bool anyBelow(const DevicePtr& controller, const char* type, const char* name, const char* value) {
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(N::ATTR_NAME_TYPE, type));
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, value));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return !found.empty();
}

} // namespace

void TargetFilter::printRefusal(DevicePtr controller, const std::string& heading, const std::string& text,
                                bool lineEnd) {
    m_printer.print_ln("");
    // The controller's own view, every switch off but the array separation.
    CShowOp view(false, m_printer, false, false, false, true, false, false, false, false, false, false);
    view(controller);
    const std::string notice = "\n" + CFormatter().format(text, heading, kWidth) + "\n\n";
    if (lineEnd)
        m_printer.print_ln(notice);
    else
        m_printer.print(notice);
}

void TargetFilter::printWarning(const std::string& heading, const std::string& text, const std::string& closing) {
    m_printer.print("\n");
    m_printer.print(CFormatter().format(text, heading, kWidth));
    m_printer.print_ln(closing);
}

bool TargetFilter::isFirmwareOK(DevicePtr controller) {
    CLI_HELPERS::isInvalidConfiguration(m_printer, controller, true);
    const StateNotice* notice = noticeFor(controller, kFirmwareNotices);
    if (notice)
        printRefusal(controller, notice->heading, notice->text, true);
    return !notice;
}

bool TargetFilter::isStorageModVersionOK(DevicePtr controller) {
    const StateNotice* notice = noticeFor(controller, kVersionNotices);
    if (notice)
        printRefusal(controller, notice->heading, notice->text, true);
    return !notice;
}

bool TargetFilter::isCacheStatusOK(DevicePtr controller) {
    const StateNotice* notice = noticeFor(controller, kCacheNotices);
    // A cache problem with the dirty cache disabled, or with no cache state, passes.
    if (notice && notice == &kCacheNotices[0] &&
        (!controller->hasAttribute(T::ATTR_NAME_CACHE_STATE) ||
         controller->hasAttributeAndIs(T::ATTR_NAME_CACHE_STATE, T::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_OSTREL_CACHE)))
        notice = nullptr;
    if (notice)
        printRefusal(controller, notice->heading, notice->text, false);
    return !notice;
}

bool TargetFilter::isSurfaceAnalysisFWUpdateRequired(DevicePtr controller) {
    if (!controller->hasAttributeAndIs(T::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE,
                                       T::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE))
        return true;
    printWarning("FIRMWARE UPGRADE REQUIRED: ",
                 "A firmware update is recommended for this controller to prevent rare potential data write errors on "
                 "a RAID 1 or RAID 1+0 volume in a scenario of concurrent background surface analysis and I/O write "
                 "operations.",
                 "\n\n");
    return false;
}

bool TargetFilter::isRaid5LVWithoutCache(DevicePtr controller) {
    if (!controller->hasAttributeAndIs(T::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE,
                                       T::ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE))
        return true;
    printWarning(kWarning, "RAID 5 Logical Volume detected without a cache module. Performance will be degraded.",
                 "\n\n");
    return false;
}

bool TargetFilter::isLDVolumeSEDLockedWithDirtyCache(DevicePtr controller) {
    if (!controller->hasAttributeAndIs(T::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS,
                                       T::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNFLUSHABLE_CACHE_FROM_LOCKED_SED))
        return false;
    printWarning(kWarning,
                 "Configuration changes cannot be made to this controller because one or more locked SED(s) in a "
                 "logical volume have been detected. Unlock the SED(s) and warm boot the server.\n",
                 "\n");
    return true;
}

bool TargetFilter::isLDVolumeSEDLocked(DevicePtr controller) {
    if (!anyBelow(controller, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE, N::ATTR_NAME_STATUS, T::ATTR_VALUE_STATUS_SED_LOCKED))
        return false;
    printWarning(kWarning,
                 "One or more locked SEDs have been detected on this controller. Volumes on an array containing those "
                 "drives may become degraded or inaccessible. If this occurs, unlock the SED(s) and warm boot the "
                 "server.\n",
                 "\n");
    return true;
}

bool TargetFilter::isLDVolumeContainSED(DevicePtr controller) {
    if (!anyBelow(controller, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, T::ATTR_NAME_DRIVE_FEATURE_SED,
                  T::ATTR_VALUE_DRIVE_FEATURE_SED_TRUE))
        return false;
    printWarning(kWarning,
                 "One or more SEDs have been detected on this controller. If a SED is part of an array and becomes "
                 "locked, the volumes on the array may become degraded or inaccessible. If this occurs, unlock the "
                 "SED(s) and warm boot the server.\n",
                 "\n");
    return true;
}

bool TargetFilter::passesRefusingChecks(DevicePtr controller) {
    if (!isFirmwareOK(controller))
        m_firmwareNotOK = true;
    else if (!isStorageModVersionOK(controller))
        m_storageModVersionNotOK = true;
    else if (!isCacheStatusOK(controller))
        m_cacheStatusNotOK = true;
    else
        return true;
    return false;
}

void TargetFilter::runWarnings(DevicePtr controller) {
    isSurfaceAnalysisFWUpdateRequired(controller);
    if (m_configCommand)
        return;
    isRaid5LVWithoutCache(controller);
    if (!isLDVolumeSEDLockedWithDirtyCache(controller) && !isLDVolumeSEDLocked(controller))
        isLDVolumeContainSED(controller);
}
