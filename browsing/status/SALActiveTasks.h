#ifndef VEK_BROWSING_STATUS_SALACTIVETASKS_H
#define VEK_BROWSING_STATUS_SALACTIVETASKS_H

// Long-running work on devices, read from the attributes the readers
// published: at most one task per device, with its overlay icon and a
// message key for the front end.

#include <string>

#include "core/Device.h"
#include "foundation/Containers.h"

namespace VEKSAL {

extern const std::string SALTaskTypeExpansion;
extern const std::string SALTaskTypeInitialization;
extern const std::string SALTaskTypeErasing;
extern const std::string SALTaskTypeRebuild;
extern const std::string SALTaskTypeQueued;
extern const std::string SALTaskTypeEraseCompleted;
extern const std::string SALTaskTypeEraseFailed;
extern const std::string SALTaskTypeEraseOffline;

inline constexpr const char* ICON_OVERLAY_ACTIVITY_NONE = "ICON_OVERLAY_ACTIVITY_NONE";
inline constexpr const char* ICON_OVERLAY_ACTIVITY_EXPANDING = "ICON_OVERLAY_ACTIVITY_EXPANDING";
inline constexpr const char* ICON_OVERLAY_ACTIVITY_INITIALIZING = "ICON_OVERLAY_ACTIVITY_INITIALIZING";
inline constexpr const char* ICON_OVERLAY_ACTIVITY_ERASING = "ICON_OVERLAY_ACTIVITY_ERASING";
inline constexpr const char* ICON_OVERLAY_ACTIVITY_REBUILD = "ICON_OVERLAY_ACTIVITY_REBUILD";
inline constexpr const char* ICON_OVERLAY_ACTIVITY_REKEY = "ICON_OVERLAY_ACTIVITY_REKEY";
inline constexpr const char* ICON_OVERLAY_ACTIVITY_QUEUED = "ICON_OVERLAY_ACTIVITY_QUEUED";
inline constexpr const char* ICON_OVERLAY_ACTIVITY_ERASE_COMPLETED = "ICON_OVERLAY_ACTIVITY_ERASE_COMPLETED";
inline constexpr const char* ICON_OVERLAY_ACTIVITY_ERASE_FAILED = "ICON_OVERLAY_ACTIVITY_ERASE_FAILED";

class ActiveTask {
public:
    std::string deviceId;
    std::string taskType;
    bool hasCompletionPercentage = false;
    std::string totalCompletionPercentage;

    std::string GetActivityOverlayIcon() const;
    // key "|LABEL|" id, then "|" percentage in the with-progress form;
    // empty for a type without message.
    std::string GetTaskMessage() const;
    // The number cut (not rounded) to the decimals; a negative count is 0.
    void SetTotalCompletionPercentage(std::string value, int decimals);
    void SetTotalCompletionPercentage(std::string value) { SetTotalCompletionPercentage(value, 2); }
};

typedef Common::vector<ActiveTask> ActiveTaskList;

// The task of the only selected device, with its descendants for 1 or more.
ActiveTaskList SALGetActiveTasks(int includeChildren);
// The tasks of the master device and everything below it.
ActiveTaskList SALGetControllerActiveTasks();

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

// Appends the device's task under the id, then, when descending and the id
// is not a controller cache's, those of its children by their unique ids.
void _GetActiveTasksFor(const std::string& id, Common::shared_ptr<Core::Device> device,
                        VEKSAL::ActiveTaskList& tasks, bool descend);
void _GetActiveTasksForDevice(const std::string& id, Common::shared_ptr<Core::Device> device,
                              VEKSAL::ActiveTaskList& tasks);

} // namespace VEKSAL_PRIVATE

#endif
