// The modify keywords that start maintenance actions on the first target or
// flip switches outside the ordinary parameters: clearing configuration
// data and memory, the injected lock-up, driver notification, the process
// switch for reading drive information from controllers, and the reaction
// to cache errors. Later targets are ignored.

#include "cli/commands/ModifyKeywordHandlers.h"

#include "cli/console/CError.h"
#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"

#ifndef VEK_LOCKUP_FIRMWARE_VERSION
#define VEK_LOCKUP_FIRMWARE_VERSION "0.00"
#endif
#ifndef VEK_LOCKUP_FIRMWARE_BUILD
#define VEK_LOCKUP_FIRMWARE_BUILD "4242"
#endif

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::pair<std::string, std::string> Pair;

const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kPhysicalDrive[] = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const char kMustBeController[] = "The specified target must be a controller.";
const char kClearConfig[] = "OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC";
const char kAdvanced[] = "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS";
const char kBasic[] = "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS";

DevicePtr first(StorageUTILS& utils) {
    return utils.m_targetList.empty() ? DevicePtr() : utils.m_targetList[0].first;
}

// The operation of the first target performed with the arguments, in order;
// a target without it is reported.
void performOnFirst(StorageUTILS& utils, const DevicePtr& target, const char* operation,
                    const CMFacade::ParameterPairs& arguments) {
    const Common::shared_ptr<Core::DeviceOperation> op = utils.offeredOperation(target, operation);
    if (op.get())
        utils.performWith(target, op, arguments);
}

void clearConfigData(StorageCLI&, StorageUTILS& utils, const std::string&, bool) {
    const DevicePtr target = first(utils);
    if (!target.get())
        return;
    const std::string type = target->getValueFor("ATTR_NAME_TYPE");
    if (type != kController && type != kPhysicalDrive) {
        CError::logError(utils.m_printer, "The specified target must be a controller or physical drive.", "", 1);
        return;
    }
    performOnFirst(utils, target, "OPERATION_WRITE_CLEAR_RIS", CMFacade::ParameterPairs());
}

void clearNvram(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool) {
    const DevicePtr target = first(utils);
    if (!target.get() || !CMFacade::isTargetType(target, kController)) {
        CError::logError(utils.m_printer, kMustBeController, "", 1);
        return;
    }
    CMFacade::ParameterPairs arguments;
    arguments.push_back(Pair("ATTR_NAME_DELETE_ALL_VOLUMES", keyword == "killconfig"
                                                                 ? "ATTR_VALUE_DELETE_ALL_VOLUMES_TRUE"
                                                                 : "ATTR_VALUE_DELETE_ALL_VOLUMES_FALSE"));
    arguments.push_back(Pair("ATTR_NAME_CLEAR_NVRAM", "ATTR_VALUE_CLEAR_NVRAM_TRUE"));
    performOnFirst(utils, target, kClearConfig, arguments);
}

void lockup(StorageCLI&, StorageUTILS& utils, const std::string&, bool) {
    bool failed = false;
    utils.targetCheck(failed, kController, kMustBeController);
    const DevicePtr target = first(utils);
    if (failed || !target.get())
        return;
    const char* operation = "OPERATION_WRITE_INJECT_FAULT";
    if (!target->hasOperation(operation)) {
        CError::logOperationError(utils.m_printer, target, operation);
        return;
    }
    if (!target->hasAttributeAndIs("ATTR_NAME_FIRMWARE_VERSION", VEK_LOCKUP_FIRMWARE_VERSION) ||
        !target->hasAttributeAndIs("ATTR_NAME_FIRMWARE_BUILD", VEK_LOCKUP_FIRMWARE_BUILD)) {
        CError::logError(utils.m_printer, "Cannot perform lockup on this controller", "", 1);
        return;
    }
    // The controller stops answering: what comes back says nothing.
    target->perform(target->getOperation(operation));
}

void driverNotify(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool) {
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    bool failed = false;
    utils.extraneousCheck(failed);
    utils.targetCheck(failed, kController, kMustBeController);
    const DevicePtr target = first(utils);
    if (failed || !target.get())
        return;
    if (!target->hasAttributeAndIsTrue("ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED") || !target->hasOperation(kBasic)) {
        CError::logError(utils.m_printer, "The controller does not support this command.", "", 1);
        return;
    }
    if (value == "?") {
        utils.m_printer.print_ln("Available options are:\n   enable\n   disable");
        return;
    }
    if (value != "enable" && value != "disable") {
        CError::logError(utils.m_printer, "Invalid command option.", "", 1);
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> op = target->getOperation(kBasic);
    op->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue("ATTR_NAME_NOTIFY_DRIVER_ON_EVENT",
                                          Core::AttributeValue(value == "enable"
                                                                   ? "ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_TRUE"
                                                                   : "ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_FALSE"))));
    const Core::OperationReturn result = target->perform(op);
    op->ClearArgumentList();
    if (!result)
        CError::logOperationError(utils.m_printer, target, kBasic);
}

void readControllerInfo(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool) {
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    if (utils.isExtraneousParams())
        return;
    bool failed = false;
    utils.targetCheck(failed, kController, kMustBeController);
    if (failed)
        return;
    const char options[] = "Available options are:\n   on\n   off";
    if (value == "on" || value == "off")
        cli.ToggleCapabilityMask("ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO", value);
    else if (value == "?")
        utils.m_printer.print_ln(options);
    else
        CError::logError(utils.m_printer, std::string("Invalid parameters. readpdctrlinfo\n") + options, "", 1);
}

// The cache a keyword handles: the firmware support and the value it sets.
struct CacheErrorHandling {
    const char* keyword;
    const char* support;
    const char* argument;
};

const CacheErrorHandling kCacheErrorHandling[] = {
    {"dcacheerrorhandling", "ATTR_NAME_DCACHE_ERROR_HANDLING_SUPPORTED", "ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE"},
    {"icacheerrorhandling", "ATTR_NAME_ICACHE_ERROR_HANDLING_SUPPORTED", "ATTR_NAME_ICACHE_ERROR_HANDLING_VALUE"},
};

// The value goes to the operation as typed: it reads it as one byte.
void cacheErrorHandling(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool) {
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    bool failed = false;
    utils.extraneousCheck(failed);
    if (failed)
        return;
    utils.targetCheck(failed, kController, kMustBeController);
    const DevicePtr target = first(utils);
    if (failed || !target.get())
        return;
    for (const CacheErrorHandling& c : kCacheErrorHandling) {
        if (keyword != c.keyword)
            continue;
        if (!target->hasOperation(kAdvanced) || !target->hasAttributeAndIsTrue(c.support)) {
            CError::logOperationError(utils.m_printer, target, kAdvanced);
            return;
        }
        utils.performWith(target, target->getOperation(kAdvanced), CMFacade::ParameterPairs(1, Pair(c.argument, value)));
    }
}

struct Action {
    const char* keyword;
    ModifyKeywords::Handler handler;
};

const Action kActions[] = {
    {"clearconfigdata", clearConfigData},
    {"clearnvram", clearNvram},
    {"killconfig", clearNvram},
    {"lockup", lockup},
    {"drivernotify", driverNotify},
    {"readpdctrlinfo", readControllerInfo},
    {"dcacheerrorhandling", cacheErrorHandling},
    {"icacheerrorhandling", cacheErrorHandling},
};

} // namespace

namespace ModifyKeywords {

void maintenance(StorageCLI& cli, StorageUTILS& utils, const std::string& keyword, bool forced) {
    for (const Action& a : kActions)
        if (keyword == a.keyword) {
            a.handler(cli, utils, keyword, forced);
            return;
        }
}

} // namespace ModifyKeywords
