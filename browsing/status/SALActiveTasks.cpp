/*
 * Works out which long-running job a device is busy with and turns it into an icon and a message
 * string. The two public calls take a starting device from SALGlobals, either the single selected
 * one or the master, and _GetActiveTasksFor walks down from it, collecting tasks in one list
 * passed by reference. Logical drives go through a fixed order of checks, while physical drives
 * report erasing only. An ActiveTask stores just its id, type and percentage text; icon and
 * message are looked up in kLooks when asked for.
 */
#include "browsing/status/SALActiveTasks.h"

#include <cmath>
#include <cstdio>

#include "browsing/core/SALGlobals.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSAL {

const std::string SALTaskTypeExpansion = "SALTaskTypeExpansion";
const std::string SALTaskTypeInitialization = "SALTaskTypeInitialization";
const std::string SALTaskTypeErasing = "SALTaskTypeErasing";
const std::string SALTaskTypeRebuild = "SALTaskTypeRebuild";
// This type and the three erase outcomes below have no row in kLooks, so a task carrying one of
// them gets the NONE icon and an empty message.
const std::string SALTaskTypeQueued = "SALTaskTypeQueued";
const std::string SALTaskTypeEraseCompleted = "SALTaskTypeEraseCompleted";
const std::string SALTaskTypeEraseFailed = "SALTaskTypeEraseFailed";
const std::string SALTaskTypeEraseOffline = "SALTaskTypeEraseOffline";

namespace {

const std::string SALTaskTypeRekey = "SALTaskTypeRekey";

// A task type with its icon and its two message keys; expansion has no
// form without progress.
struct TaskLook {
    // Held by address, so building the table does not read the string's contents; the comparison
    // happens later, in lookOf.
    const std::string* type;
    const char* icon;
    // Null means that there is no plain form, and GetTaskMessage then falls back to
    // messageWithProgress.
    const char* message;
    const char* messageWithProgress;
};

const TaskLook kLooks[] = {
    {&SALTaskTypeExpansion, ICON_OVERLAY_ACTIVITY_EXPANDING, nullptr, "STR_MSG_DEVICE_EXPANDING_WITH_PROGRESS"},
    {&SALTaskTypeInitialization, ICON_OVERLAY_ACTIVITY_INITIALIZING, "STR_MSG_DEVICE_INITIALIZING",
     "STR_MSG_DEVICE_INITIALIZING_WITH_PROGRESS"},
    {&SALTaskTypeErasing, ICON_OVERLAY_ACTIVITY_ERASING, "STR_MSG_DEVICE_ERASING",
     "STR_MSG_DEVICE_ERASING_WITH_PROGRESS"},
    {&SALTaskTypeRebuild, ICON_OVERLAY_ACTIVITY_REBUILD, "STR_MSG_DEVICE_REBUILDING",
     "STR_MSG_DEVICE_REBUILDING_WITH_PROGRESS"},
    {&SALTaskTypeRekey, ICON_OVERLAY_ACTIVITY_REKEY, "STR_MSG_DEVICE_REKEYING", "STR_MSG_DEVICE_REKEYING_WITH_PROGRESS"},
};

// The result points into the static table, so callers never free it; null stands for a type
// without a row, and both callers check for it.
const TaskLook* lookOf(const std::string& type) {
    for (const TaskLook& look : kLooks)
        if (*look.type == type)
            return &look;
    return nullptr;
}

} // namespace

std::string ActiveTask::GetActivityOverlayIcon() const {
    const TaskLook* look = lookOf(taskType);
    return look != nullptr ? look->icon : ICON_OVERLAY_ACTIVITY_NONE;
}

std::string ActiveTask::GetTaskMessage() const {
    const TaskLook* look = lookOf(taskType);
    if (look == nullptr)
        return std::string();
    // The null test must stay: without it an expansion task lacking a percentage would build a
    // std::string from a null pointer. With it, such a task gets the progress key and an empty
    // last field.
    const bool withProgress = hasCompletionPercentage || look->message == nullptr;
    std::string message = std::string(withProgress ? look->messageWithProgress : look->message) + "|LABEL|" + deviceId;
    if (withProgress)
        message += "|" + totalCompletionPercentage;
    return message;
}

// Cuts by scaling, flooring and scaling back, then trims the printed text. For "45.678" and 2
// decimals: 45.678 * 100 is about 4567.8, floor gives 4567, dividing gives 45.67, "%f" prints
// "45.670000", and erasing from index 2 + 1 + 2 = 5 leaves "45.67". It does not touch
// hasCompletionPercentage, which the caller has to set. Floor moves negative numbers away from
// zero.
void ActiveTask::SetTotalCompletionPercentage(std::string value, int decimals) {
    if (decimals < 0)
        decimals = 0;
    const double scale = std::pow(10.0, decimals);
    double number = 0;
    Conversion::toNumber(number, value);
    double cut = std::floor(number * scale) / scale;
    // A number close to the largest double becomes infinite when multiplied by the scale; it is
    // replaced by 0 so that "inf" or "nan" never reaches the message.
    if (!std::isfinite(cut))
        cut = 0;
    // Room for the longest finite double in "%f" form: 309 digits before the point, six after it,
    // the point, a sign and the terminator.
    char printed[400];
    std::snprintf(printed, sizeof printed, "%f", cut);
    std::string text = printed;
    const std::string::size_type point = text.find('.');
    // With 0 decimals the point itself goes too, so 45 is shown as "45" and not "45.".
    if (point != std::string::npos)
        text.erase(decimals == 0 ? point : point + 1 + static_cast<std::string::size_type>(decimals));
    totalCompletionPercentage = text;
}

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

namespace {

// Logical and physical drive names; a drive of either kind uses the same erase texts.
inline constexpr const char* ATTR_NAME_ERASE_PERCENT_COMPLETE = "ATTR_NAME_ERASE_PERCENT_COMPLETE";
// These texts are compared with attribute names and values on the device, so they must match what
// is published there; a differing text simply makes the check fail and the task disappear.
inline constexpr const char* ATTR_NAME_ERASE_STATUS = "ATTR_NAME_ERASE_STATUS";
inline constexpr const char* ATTR_NAME_EXPAND_PERCENT_COMPLETE = "ATTR_NAME_EXPAND_PERCENT_COMPLETE";
inline constexpr const char* ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE = "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE";
inline constexpr const char* ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED = "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED";
inline constexpr const char* ATTR_NAME_PARITY_INITIALIZATION_STATUS = "ATTR_NAME_PARITY_INITIALIZATION_STATUS";
inline constexpr const char* ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE = "ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE";
inline constexpr const char* ATTR_NAME_STATUS = "ATTR_NAME_STATUS";
inline constexpr const char* ATTR_VALUE_ERASE_STATUS_ERASING = "ATTR_VALUE_ERASE_STATUS_ERASING";
inline constexpr const char* ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS = "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS";
inline constexpr const char* ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING = "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING";
inline constexpr const char* ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION = "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION";
inline constexpr const char* ATTR_VALUE_STATUS_EXPANDING = "ATTR_VALUE_STATUS_EXPANDING";
inline constexpr const char* ATTR_VALUE_STATUS_RECOVERING = "ATTR_VALUE_STATUS_RECOVERING";
inline constexpr const char* ATTR_VALUE_STATUS_RPI_IN_PROGRESS = "ATTR_VALUE_STATUS_RPI_IN_PROGRESS";
inline constexpr const char* ATTR_VALUE_TYPE_LOGICAL_DRIVE = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
inline constexpr const char* ATTR_VALUE_TYPE_PHYSICAL_DRIVE = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";

// Leaves hasCompletionPercentage false and the percentage empty, which selects the plain message
// where the type has one.
VEKSAL::ActiveTask task(const std::string& id, const std::string& type) {
    VEKSAL::ActiveTask made;
    made.deviceId = id;
    made.taskType = type;
    return made;
}

// A task whose percentage comes from the attribute when the device has it.
VEKSAL::ActiveTask taskWithOptionalPercent(const std::string& id, const std::string& type,
                                           const Core::Device& device, const char* percent) {
    VEKSAL::ActiveTask made = task(id, type);
    // A null name is allowed and means that the caller found no percentage attribute. The flag is
    // set along with the text, because GetTaskMessage decides by the flag and would otherwise
    // leave the number out for types with a plain form.
    if (percent != nullptr && device.hasAttribute(percent)) {
        made.SetTotalCompletionPercentage(device.getValueFor(percent));
        made.hasCompletionPercentage = true;
    }
    return made;
}

// Expansion, rekeying and encryption migration all read as expansion.
const char* const kExpandingStates[] = {ATTR_VALUE_STATUS_EXPANDING, ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING,
                                        ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION};

// The order of the checks is the priority: expanding states, recovering, erase status, then parity
// initialization. Every branch that applies returns, which is what keeps a drive to one task even
// if several attributes are set.
void logicalDriveTask(const std::string& id, const Core::Device& drive, VEKSAL::ActiveTaskList& tasks) {
    for (const char* state : kExpandingStates) {
        if (!drive.hasAttributeAndIs(ATTR_NAME_STATUS, state))
            continue;
        // Expansion has no message without progress, so no task is added when the percentage is
        // missing. The return below still applies, and the later checks are not tried.
        if (drive.hasAttribute(ATTR_NAME_EXPAND_PERCENT_COMPLETE))
            tasks.push_back(taskWithOptionalPercent(id, VEKSAL::SALTaskTypeExpansion, drive,
                                                    ATTR_NAME_EXPAND_PERCENT_COMPLETE));
        return;
    }
    if (drive.hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_RECOVERING)) {
        tasks.push_back(taskWithOptionalPercent(id, VEKSAL::SALTaskTypeRebuild, drive,
                                                ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE));
        return;
    }
    // The mere presence of an erase status ends the search. A drive whose status is anything but
    // erasing gets no task here, even if parity initialization is in progress.
    if (drive.hasAttribute(ATTR_NAME_ERASE_STATUS)) {
        if (drive.hasAttributeAndIs(ATTR_NAME_ERASE_STATUS, ATTR_VALUE_ERASE_STATUS_ERASING)) {
            VEKSAL::ActiveTask erasing = task(id, VEKSAL::SALTaskTypeErasing);
            // Logical drives take the progress form for erasing without testing for the percentage
            // attribute; physical drives go through taskWithOptionalPercent instead.
            erasing.SetTotalCompletionPercentage(drive.getValueFor(ATTR_NAME_ERASE_PERCENT_COMPLETE));
            erasing.hasCompletionPercentage = true;
            tasks.push_back(erasing);
        }
        return;
    }
    // Either the drive status or the separate parity status is enough to report initialization.
    const bool rpi = drive.hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_RPI_IN_PROGRESS);
    if (!rpi && !drive.hasAttributeAndIs(ATTR_NAME_PARITY_INITIALIZATION_STATUS,
                                         ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS))
        return;
    // The extended percentage is considered only for the drive status case and wins over the
    // ordinary one. If neither attribute applies, percent stays null and the task is added without
    // a number.
    const char* percent = nullptr;
    if (rpi && drive.hasAttribute(ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED))
        percent = ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED;
    else if (drive.hasAttribute(ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE))
        percent = ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE;
    tasks.push_back(taskWithOptionalPercent(id, VEKSAL::SALTaskTypeInitialization, drive, percent));
}

// The length test comes first because size() - 3 is unsigned and would wrap for shorter ids,
// making compare throw. For "A:CC" the comparison starts at index 1 and matches.
bool endsWithControllerCache(const std::string& id) {
    return id.size() >= 3 && id.compare(id.size() - 3, 3, ":CC") == 0;
}

} // namespace

// Looks at this device alone. A null device or any type other than the two drive types adds
// nothing.
void _GetActiveTasksForDevice(const std::string& id, Common::shared_ptr<Core::Device> device,
                              VEKSAL::ActiveTaskList& tasks) {
    if (!device)
        return;
    const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    if (type == ATTR_VALUE_TYPE_LOGICAL_DRIVE)
        logicalDriveTask(id, *device, tasks);
    else if (type == ATTR_VALUE_TYPE_PHYSICAL_DRIVE &&
             device->hasAttributeAndIs(ATTR_NAME_ERASE_STATUS, ATTR_VALUE_ERASE_STATUS_ERASING))
        tasks.push_back(taskWithOptionalPercent(id, VEKSAL::SALTaskTypeErasing, *device,
                                                ATTR_NAME_ERASE_PERCENT_COMPLETE));
}

// Parents come before their children in the list. The descent ends at a controller cache id, but
// the cache device itself has already been examined by then.
void _GetActiveTasksFor(const std::string& id, Common::shared_ptr<Core::Device> device,
                        VEKSAL::ActiveTaskList& tasks, bool descend) {
    _GetActiveTasksForDevice(id, device, tasks);
    if (!device || !descend || endsWithControllerCache(id))
        return;
    for (Core::DeviceList::iterator child = device->beginChild(); child != device->endChild(); ++child)
        _GetActiveTasksFor((*child)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID), *child, tasks, true);
}

} // namespace VEKSAL_PRIVATE

namespace VEKSAL {

// With no selection or with several devices selected the list is empty. A selected id for which
// the manager yields no device gives the same result.
ActiveTaskList SALGetActiveTasks(int includeChildren) {
    ActiveTaskList tasks;
    const Common::vector<std::string>& selected = VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds;
    if (selected.size() != 1)
        return tasks;
    Common::shared_ptr<Core::Device> device = VEKSAL_PRIVATE::SALGlobals.m_deviceManager.GetDevicePtr(selected[0]);
    if (device)
        VEKSAL_PRIVATE::_GetActiveTasksFor(selected[0], device, tasks, includeChildren >= 1);
    return tasks;
}

ActiveTaskList SALGetControllerActiveTasks() {
    ActiveTaskList tasks;
    Common::shared_ptr<Core::Device> master = VEKSAL_PRIVATE::SALGlobals.m_deviceManager.master();
    if (master)
        VEKSAL_PRIVATE::_GetActiveTasksFor(master->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID), master,
                                           tasks, true);
    return tasks;
}

} // namespace VEKSAL
