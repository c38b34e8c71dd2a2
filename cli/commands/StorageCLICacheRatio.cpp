// "modify cacheratio=" and "modify nobatterywritecache=": the read/write
// division of a controller's cache, capped to what its backup power
// protects, and the write cache kept without a charged backup power source.

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CapabilityLookup.h"
#include "cli/commands/ModifyKeywordHandler.h"
#include "cli/operations/OperationNames.h"

namespace {

const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kMustBeController[] = "The specified target must be a controller.";
const char kAccelerator[] = "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR";
const char kCacheStatus[] = "ATTR_NAME_CACHE_STATUS";
const char kRatio[] = "ATTR_NAME_CACHE_RATIO";
const char kMaxWrite[] = "ATTR_NAME_CACHE_RATIO_MAX_WRITE_PERCENT";
const char kReadPercent[] = "ATTR_NAME_CACHE_RATIO_READ_PERCENT";
const char kNoBattery[] = "ATTR_NAME_NO_BATTERY_WRITE_CACHE";
const char kNoBatteryEnabled[] = "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED";
const char kNoBatteryDisabled[] = "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED";
const char kNotSupported[] = "The specified operation is not supported for this controller.";
const char kUniqueId[] = "ATTR_NAME_UNIQUE_ID";

typedef Common::shared_ptr<Core::Device> DevicePtr;

// A cache status that stops a change, with its message ("" for a status
// that lets it through).
struct CacheGate {
    const char* status;
    const char* message;
    bool displayed;  // the message is the status's display text
};

const CacheGate kRatioGates[] = {
    {"ATTR_VALUE_CACHE_STATUS_OK", "", false},
    {"ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED",
     "Caching is currently disabled for all logical drives. Setting the cache ratio is not allowed until a logical "
     "drive enables caching.",
     false},
    {"ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED", "", true},
    {"ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED", "", true},
};

std::string statusText(const std::string& status) {
    return CLIStringMapper::getDisplayName(kCacheStatus) + " " + CLIStringMapper::getDisplayName(status);
}

bool isHostBusAdapter(const DevicePtr& controller) {
    return controller->hasAttributeAndIs("ATTR_NAME_ADAPTER_TYPE", FacadeNames::ATTR_VALUE_ADAPTER_TYPE_KORHBA) ||
           controller->hasAttributeAndIs("ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA");
}

// The cache state gate of the ratio: true when the ratio may be set.
bool ratioAllowed(StorageUTILS& utils, const DevicePtr& controller) {
    if (controller->hasAttributeAndIs(kCacheStatus, kRatioGates[0].status))
        return true;
    if (controller->hasAttributeAndIs(kCacheStatus, kRatioGates[1].status)) {
        CError::logError(utils.m_printer, kRatioGates[1].message, "", 1);
        return false;
    }
    if (isHostBusAdapter(controller)) {
        CError::logError(utils.m_printer, "The specified operation is not applicable for this controller.", "", 1);
        return false;
    }
    for (const CacheGate& gate : kRatioGates)
        if (gate.displayed && controller->hasAttributeAndIs(kCacheStatus, gate.status)) {
            CError::logError(utils.m_printer, statusText(gate.status), "", 1);
            return false;
        }
    if (!controller->hasOperation(kAccelerator))
        CError::logOperationError(utils.m_printer, controller, kAccelerator);
    else
        CError::logError(utils.m_printer, kNotSupported, "", 1);
    return false;
}

// The cache status check of the no-battery setting: a disabled cache is
// reported; any other status outside OK and not configured stops silently.
bool noBatteryAllowed(StorageUTILS& utils, const DevicePtr& controller) {
    if (controller->hasAttributeAndIs(kCacheStatus, kRatioGates[0].status) ||
        controller->hasAttributeAndIs(kCacheStatus, kRatioGates[1].status))
        return true;
    for (const CacheGate& gate : kRatioGates)
        if (gate.displayed && controller->hasAttributeAndIs(kCacheStatus, gate.status)) {
            CError::logError(utils.m_printer, statusText(gate.status), "", 1);
            return false;
        }
    return false;
}

// The write share after the last "_" of a ratio text, read as strtod does.
double writeShare(const std::string& ratio) {
    const std::string::size_type cut = ratio.rfind('_');
    double share = 0;
    Conversion::toNumber(share, cut == std::string::npos ? ratio : ratio.substr(cut + 1));
    return share;
}

double maximumWrite(const DevicePtr& controller) {
    double maximum = 0;
    Conversion::toNumber(maximum, controller->getValueFor(kMaxWrite));
    return maximum;
}

bool exceedsBatteryCapacity(const DevicePtr& controller) {
    if (!controller->hasAttribute(kRatio) || !controller->hasAttribute(kMaxWrite))
        return false;
    return writeShare(controller->getValueFor(kRatio)) > maximumWrite(controller);
}

// 100 minus the maximum write percent, in the digits the operation takes.
std::string readPercentText(const DevicePtr& controller) {
    return std::to_string(static_cast<int>(100 - maximumWrite(controller)));
}

std::string adjustedQuestion(const std::string& read, const std::string& write) {
    return "The maximum controller battery backed write cache size is smaller than the total cache size. The cache "
           "read/write ratio will be adjusted to " +
           read + "% read / " + write + "% write. Continue? (y/n)";
}

using ArrayCommand::confirmed;

} // namespace

std::string StorageCLI::getCacheRatioAdjustedPrompt(Common::shared_ptr<Core::Device> controller, bool roundedToFive) {
    if (!controller->hasAttribute(kMaxWrite))
        return adjustedQuestion("", "");
    int maximum = Conversion::toNumber<int>(controller->getValueFor(kMaxWrite));
    if (roundedToFive)
        maximum = maximum / 5 * 5;
    const unsigned short write = static_cast<unsigned short>(maximum);
    const unsigned short read = static_cast<unsigned short>(100 - maximum);
    return adjustedQuestion(std::to_string(read), std::to_string(write));
}

void modifyCacheRatio(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool forced) {
    bool failed = false;
    utils.targetCheck(failed, kController, kMustBeController);
    if (failed)
        return;
    const DevicePtr controller = utils.m_targetList[0].first;
    if (!ratioAllowed(utils, controller))
        return;
    const bool limited = controller->hasAttributeAndIsTrue("ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED") &&
                         controller->hasAttribute(kMaxWrite) &&
                         !controller->hasAttributeAndIs(kNoBattery, kNoBatteryEnabled);
    if (limited) {
        const int maximum = Conversion::toNumber<int>(controller->getValueFor(kMaxWrite));
        std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
        const std::string::size_type slash = value.find('/');
        const int write = Conversion::toNumber<int>(slash == std::string::npos ? value : value.substr(slash + 1));
        if (write > maximum) {
            if (!forced && !confirmed(StorageCLI::getCacheRatioAdjustedPrompt(controller, true)))
                failed = true;
            if (!failed) {
                const int adjusted = maximum / 5 * 5;
                value = std::to_string(100 - adjusted) + "/" + std::to_string(adjusted);
            }
        }
        utils.m_paramList.push_back(Common::pair<std::string, std::string>(keyword, value));
    }
    if (failed)
        return;
    utils.SetupAndProcess(keyword, kReadPercent, kAccelerator, kController, kMustBeController, false);
}

void modifyNoBatteryWriteCache(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced) {
    std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    bool failed = false;
    utils.extraneousCheck(failed);
    utils.targetCheck(failed, kController, kMustBeController);
    if (failed)
        return;
    const DevicePtr controller = utils.m_targetList[0].first;
    if (!controller->hasAttributeAndIsTrue("ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE")) {
        CError::logError(utils.m_printer, kNotSupported, "", 1);
        return;
    }
    if (!forced && value == "enable") {
        const bool noBackup = controller->hasAttributeAndIs("ATTR_NAME_BACKUP_POWER_TYPE", "ATTR_VALUE_BACKUP_POWER_TYPE_NONE");
        if (!confirmed(CLIStringMapper::getDisplayName(noBackup ? "STR_NOTE_NO_BATTERY_WRITE_CACHE_WARNING_BACKUP_POWER_TYPE_NONE"
                                                          : "STR_NOTE_NO_BATTERY_WRITE_CACHE_WARNING")))
            return;
    }
    if (!forced && value == "disable" && exceedsBatteryCapacity(controller) &&
        !confirmed(StorageCLI::getCacheRatioAdjustedPrompt(controller, false)))
        return;
    for (StorageUTILS::Target& target : utils.m_targetList)
        cli.EnableNoBatteryWriteCache(target.first, value);
}

void StorageCLI::EnableNoBatteryWriteCache(Common::shared_ptr<Core::Device> target, std::string& value) {
    if (!target->hasOperation(kAccelerator)) {
        CError::logOperationError(m_printer, target, kAccelerator);
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = target->getOperation(kAccelerator);
    const CapabilityLookup::CapabilityPtr capability = operation->getCapabilityPtr(target);
    if (!noBatteryAllowed(*m_storUtils, CMFacade::controller(target)))
        return;
    if (value == "?") {
        m_printer.print_ln(m_facade.capOptions(CapabilityLookup::classNamed(capability, kNoBattery), kNoBattery,
                                               DevicePtr(), "", "", false));
        return;
    }
    const bool enable = value == "enable";
    if (!enable && value != "disable" && value != "default") {
        CError::logError(m_printer, "Expecting \"nobatterywritecache=enable|disable|default|?\"", "", 1);
        return;
    }
    // The drives cached now are named again, so that the set stays as it is.
    const CapabilityLookup::CapabilityPtr drives = CapabilityLookup::classNamed(capability, kUniqueId);
    if (drives.get())
        for (Core::Capability::ChildIterator it = drives->beginChild(); it != drives->endChild(); ++it)
            if ((*it)->hasAttribute(kUniqueId) && CapabilityLookup::isCurrentMarked(*it))
                operation->SetArgument(Core::DeviceOperation::Argument(
                    Core::DeviceOperation::ACTION_ADD,
                    Core::DeviceOperation::NamedValue(kUniqueId, Core::AttributeValue((*it)->getValueFor(kUniqueId)))));
    if (!enable && exceedsBatteryCapacity(target))
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(kReadPercent, Core::AttributeValue(readPercentText(target)))));
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(kNoBattery, Core::AttributeValue(enable ? kNoBatteryEnabled : kNoBatteryDisabled))));
    m_facade.opErrMsg(target->perform(operation));
}
