// The maintenance keywords of modify: failing a physical drive (around a
// flushed controller cache), renumbering a logical drive, rescanning a
// controller's drives, refreshing and consolidating an array.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/commands/ModifyKeywordHandler.h"
#include "foundation/Conversion.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::pair<std::string, std::string> Parameter;

const char kPhysicalDrive[] = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const char kLogicalDrive[] = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const char kArray[] = "ATTR_VALUE_TYPE_ARRAY";
const char kMustBeArray[] = "The specified target must be an array.";
const char kFailOperation[] = "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE";
const char kFlushDisable[] = "OPERATION_WRITE_FLUSH_DISABLE_CACHE";
const char kRenumber[] = "OPERATION_WRITE_REORDER_LOGICAL_DRIVE";

// The controller cache holds writes of the array's logical drives.
bool cacheHoldsWrites(const DevicePtr& controller, const DevicePtr& array) {
    if (!controller->hasAttributeAndIs("ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE") ||
        !controller->hasAttribute("ATTR_NAME_CACHE_RATIO") ||
        controller->hasAttributeAndIs("ATTR_NAME_CACHE_RATIO", "ATTR_VALUE_CACHE_RATIO_100_0") ||
        !controller->hasOperation(kFlushDisable))
        return false;
    for (const DevicePtr& drive : StorageUTILS::FindBelow(array, kLogicalDrive))
        if (drive->hasAttributeAndIs("ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"))
            return true;
    return false;
}

// The set-cache command on the controller alone with the action.
void setCache(StorageCLI& cli, StorageUTILS& utils, const StorageUTILS::Target& controller, const char* action) {
    utils.m_targetList.clear();
    utils.m_targetList.push_back(controller);
    utils.m_paramList.push_back(Parameter("action", action));
    cli.ExecuteSetCacheCommand();
}

void failDrive(StorageCLI& cli, StorageUTILS& utils, const std::string&, bool forced) {
    CLI_HELPERS::popUnsettable(utils.m_paramList, "failpd");
    CLI_HELPERS::popUnsettable(utils.m_paramList, "disablepd");
    bool failed = false;
    utils.extraneousCheck(failed);
    utils.targetCheck(failed, kPhysicalDrive, "The specified target must be a physical drive.");
    if (failed)
        return;
    const StorageUTILS::Target first = utils.m_targetList[0];
    const DevicePtr controller = CMFacade::controller(first.first);
    const DevicePtr array = CMFacade::array(first.first);
    utils.forcedCheck(failed, forced,
                      "The physical drive will be disabled until the next reboot, if the drive is replaced, or if the "
                      "drive is hot plugged. The failed drive LED will display amber while the drive is in this state. "
                      "Continue? (y/n)");
    // A drive outside any array has neither relation: nothing to fail.
    if (failed || controller == first.first || array == first.first)
        return;
    const StorageUTILS::Target controllerTarget(controller, first.second);
    const bool cacheStep = cacheHoldsWrites(controller, array);
    if (cacheStep) {
        setCache(cli, utils, controllerTarget, "flushdisable");
        utils.m_targetList.clear();
        utils.m_targetList.push_back(first);
    }
    for (const StorageUTILS::Target& target : StorageUTILS::TargetList(utils.m_targetList)) {
        if (!target.first->hasOperation(kFailOperation)) {
            CError::logError(utils.m_printer, CMFacade::deviceName(target.first, 0) + " does not have power down capability.",
                             "", 1);
            continue;
        }
        utils.m_facade.opErrMsg(target.first->perform(target.first->getOperation(kFailOperation)));
    }
    if (cacheStep)
        setCache(cli, utils, controllerTarget, "flushenable");
}

void renumber(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool) {
    if (utils.m_targetList.empty())
        return;
    const DevicePtr controller = CMFacade::controller(utils.m_targetList[0].first);
    const std::string typed = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    const int number = Conversion::toNumber<int>(typed);
    const std::string limitText = controller->hasAttribute("ATTR_NAME_MAX_LOGICAL_VOLUMES")
                                      ? controller->getValueFor("ATTR_NAME_MAX_LOGICAL_VOLUMES")
                                      : std::string("32");
    if (!utils.m_paramList.empty()) {
        CError::logError(utils.m_printer, "Syntax error at \"" + CError::typed(utils.m_paramList.front().first) + "\"", "", 1);
        return;
    }
    if (number < 1 || number > Conversion::toNumber<int>(limitText)) {
        CError::logError(utils.m_printer, "Value must be between 1 and " + limitText, "", 1);
        return;
    }
    if (utils.m_targetList.size() != 1) {
        CError::logError(utils.m_printer, "Must specify only one device for this operation.", "", 1);
        return;
    }
    const DevicePtr drive = utils.m_targetList[0].first;
    if (!drive->hasOperation(kRenumber)) {
        CError::logOperationError(utils.m_printer, drive, kRenumber);
        return;
    }
    // The operation counts from 0.
    CMFacade::ParameterPairs arguments;
    arguments.push_back(Parameter("ATTR_NAME_DRIVE_NUMBER", std::to_string(number - 1)));
    utils.performWith(drive, drive->getOperation(kRenumber), arguments);
}

// An argument-less operation on the targets after the first one's kind.
struct Maintenance {
    const char* keyword;
    const char* operation;
    const char* type;
    const char* message;
};

const Maintenance kMaintenance[] = {
    {"pdrescan", "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER",
     "The specified target must be a controller."},
    {"ldrefresh", "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES", kArray, kMustBeArray},
};

void maintenance(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool) {
    for (const Maintenance& m : kMaintenance)
        if (keyword == m.keyword) {
            bool failed = false;
            utils.targetCheck(failed, m.type, m.message);
            if (!failed)
                utils.ProcessOp(m.operation, CMFacade::ParameterPairs(), false);
        }
}

void consolidateSpace(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool forced) {
    CLI_HELPERS::popUnsettable(utils.m_paramList, keyword);
    bool failed = false;
    utils.extraneousCheck(failed);
    utils.targetCheck(failed, kArray, kMustBeArray);
    utils.forcedCheck(failed, forced,
                      "This operation will relocate some or all of the existing logical drives in the array. The "
                      "consolidation operation may take a long time depending on the size and number of logical drives "
                      "that need to be relocated.\n\n\tWhile the consolidation is in progress, the logical drives in "
                      "the array are fully accessible.  However, both read and write caching will be disabled on all "
                      "drives in the controller until the process is finished.\n\nContiue(y/n)?");
    if (!failed)
        utils.ProcessOp("OPERATION_WRITE_REMOVE_ARRAY_GAPS", CMFacade::ParameterPairs(), false);
}

const ModifyKeywordRow kMaintenanceKeywords[] = {
    {"failpd", failDrive},
    {"disablepd", failDrive},
    {"number", renumber},
    {"pdrescan", maintenance},
    {"ldrefresh", maintenance},
    {"consolidatespace", consolidateSpace},
};

} // namespace

void StorageCLI::ModifyDriveMaintenance(bool forced) {
    const std::string keyword = m_storUtils->m_paramList.front().first;   // popped by the handler
    runModifyKeyword(kMaintenanceKeywords, *this, *m_storUtils, keyword, forced);
}
