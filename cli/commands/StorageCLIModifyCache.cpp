// The modify keywords of the caches: the drive write cache policy, the SSD
// caching pair's parameters, the single cache settings and the split read
// cache kept by the server firmware; the cache ratio and the no-battery
// write cache rows lead to their own file.

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/console/CommandLibrary.h"
#include "cli/language/CLIHelpers.h"
#include "cli/commands/ModifyKeywordHandler.h"

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::pair<std::string, std::string> Parameter;

const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kMustBeController[] = "The specified target must be a controller.";
const char kLogicalDrive[] = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const char kMustBeLogicalDrive[] = "The specified target must be a logicaldrive.";
const char kAccelerator[] = "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR";
const char kPolicyOperation[] = "OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY";
const char kAssociation[] = "ATTR_NAME_CACHING_ASSOCIATION";
const char kCacheLunRole[] = "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN";
const char kCacheLun[] = "ATTR_NAME_CACHE_LUN";
const char kNoCacheLun[] = "The selected logical drive does not have a cache LUN.";

const char kDriveCacheWarning[] =
    "Without the proper safety precautions, use of write cache on physical drives could cause data loss in the event "
    "of power failure.  To ensure data is properly protected, use redundant power supplies and Uninterruptible Power "
    "Supplies. Also, if you have multiple storage enclosures, all data should be mirrored across them. Use of this "
    "feature is not recommended unless these precautions are followed. Continue? (y/n) ";

// A drive usage of the policy: its word, the attribute it sets and the
// controller's support flag.
struct Usage {
    const char* word;
    const char* attribute;
    const char* support;
};

const Usage kUsages[] = {
    {"configured", "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED", "ATTR_NAME_DWC_POLICY_SUPPORTS_CONFIGURED"},
    {"unconfigured", "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED", "ATTR_NAME_DWC_POLICY_SUPPORTS_UNCONFIGURED"},
    {"hba", "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_HBA", "ATTR_NAME_DWC_POLICY_SUPPORTS_HBA"},
};

const char* const kPolicyValues[] = {"enable", "disable", "default", "unchanged"};

bool isPolicyValue(const std::string& value) {
    for (const char* v : kPolicyValues)
        if (value == v)
            return true;
    return false;
}

CMFacade::ParameterPairs oneArgument(const std::string& name, const std::string& value) {
    CMFacade::ParameterPairs arguments;
    arguments.push_back(Parameter(name, value));
    return arguments;
}

// The controller without the per-usage policy: one setting of its parameters.
void driveWriteCacheParameters(StorageUTILS& utils, const std::string& value, bool forced) {
    bool failed = false;
    utils.extraneousCheck(failed);
    utils.targetCheck(failed, kController, kMustBeController);
    if (value == "enable")
        utils.forcedCheck(failed, forced, kDriveCacheWarning);
    if (!failed)
        utils.ProcessOp("OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", oneArgument("ATTR_NAME_DRIVE_WRITE_CACHE", value),
                        false);
}

// The listing of the first usage that has options ("" when none).
bool usageListing(const std::string* listings, const std::string& usage, std::string& message) {
    for (unsigned int i = 0; i < sizeof kUsages / sizeof kUsages[0]; ++i)
        if ((usage.empty() || usage == kUsages[i].word) && !listings[i].empty()) {
            message += listings[i];
            return true;
        }
    return false;
}

void driveWriteCache(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool forced) {
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    if (utils.m_targetList.empty())
        return;
    const DevicePtr controller = utils.m_targetList[0].first;
    if (!controller->hasAttributeAndIsTrue("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT")) {
        driveWriteCacheParameters(utils, value, forced);
        return;
    }
    if (!controller->hasOperation(kPolicyOperation)) {
        CError::logOperationError(utils.m_printer, controller, kPolicyOperation);
        return;
    }
    const CMFacade::CapabilityPtr capability =
        controller->getOperation(kPolicyOperation)->getCapabilityPtr(controller);
    bool failed = false;
    utils.targetCheck(failed, kController, kMustBeController);
    if (failed)
        return;
    const std::string usage = CLI_HELPERS::popValue(utils.m_paramList, "usage", "");
    utils.extraneousCheck(failed);
    if (value == "?" && usage == "?") {
        CError::logError(utils.m_printer, "Only one query can be issued at a time.", "", 1);
        failed = true;
    } else if (value != "?" && !failed && value.empty()) {
        CError::logError(utils.m_printer, "Parameter \"drivewritecache\" must be specified.", "", 1);
        failed = true;
    }
    std::string listings[3];
    for (unsigned int i = 0; i < 3; ++i)
        listings[i] = utils.m_facade.CapClassInstanceOptionsWithDefaults(controller, capability, kUsages[i].attribute,
                                                                         !usage.empty());
    if (!failed && !isPolicyValue(value)) {
        std::string message = "Available options are:\n";
        if (!usageListing(listings, usage, message))
            CError::logError(utils.m_printer,
                             "No valid \"drivewritecache\" options exists for the specified \"usage\" paramaeter.", "", 1);
        else if (value == "?")
            utils.m_printer.print_ln("\n" + message);
        else {
            CError::logError(utils.m_printer, "Invalid value for \"drivewritecache\".", "", 1);
            utils.m_printer.print_ln(message);
        }
        return;
    }
    if (failed)
        return;
    if (usage.empty()) {
        CError::logError(utils.m_printer, "Parameter \"usage\" must be specified.", "", 1);
        return;
    }
    const Usage* chosen = nullptr;
    for (const Usage& u : kUsages)
        if (usage == u.word && controller->hasAttributeAndIsTrue(u.support))
            chosen = &u;
    if (chosen == nullptr) {
        std::string message = "Available options are:\n";
        for (const Usage& u : kUsages)
            if (controller->hasAttributeAndIsTrue(u.support) && (u.word == kUsages[0].word || value != "unchanged"))
                message += std::string("   ") + u.word + "\n";
        if (usage == "?") {
            utils.m_printer.print_ln("\n" + message);
        } else {
            CError::logError(utils.m_printer, "Invalid value for \"usage\".", "", 1);
            utils.m_printer.print_ln(message);
        }
        return;
    }
    if (value == "unchanged") {
        if (!controller->hasAttributeAndIsTrue("ATTR_NAME_DWC_UNCHANGED_SUPPORTED")) {
            CError::logError(utils.m_printer,
                             "Setting the \"drivewritecache\" parameter to \"unchanged\" is not supported on this "
                             "controller.",
                             "", 1);
            return;
        }
        if (usage != kUsages[0].word) {
            CError::logError(utils.m_printer,
                             "The \"drivewritecache\" parameter was specified as \"unchanged\".  This can only be done "
                             "if the \"usage\" parameter is set to \"configured\".",
                             "", 1);
            return;
        }
    }
    if (value == "enable")
        utils.forcedCheck(failed, forced, kDriveCacheWarning);
    if (!failed)
        utils.ProcessOp(kPolicyOperation, oneArgument(chosen->attribute, value), false);
}

// The write policy and the command limits of an SSD caching pair.
void ssdCachingParameters(StorageCLI&, StorageUTILS& utils, const std::string&, bool forced) {
    bool failed = false;
    utils.targetCheck(failed, kLogicalDrive, kMustBeLogicalDrive);
    if (failed)
        return;
    const DevicePtr drive = utils.m_targetList[0].first;
    if (!drive->hasAttributeAndIs(kAssociation, kCacheLunRole) &&
        !drive->hasAttributeAndIs(kAssociation, "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN")) {
        CError::logError(utils.m_printer, kNoCacheLun, "", 1);
        return;
    }
    static const char* const kArguments[][2] = {{"writepolicy", "ATTR_NAME_CACHE_WRITE_POLICY"},
                                                {"maxlureadcmds", "ATTR_NAME_MAX_LU_READ_COMMANDS"},
                                                {"maxluwritecmds", "ATTR_NAME_MAX_LU_WRITE_COMMANDS"}};
    CMFacade::ParameterPairs arguments;
    std::string values[3];
    for (unsigned int i = 0; i < 3; ++i) {
        values[i] = CLI_HELPERS::popValue(utils.m_paramList, kArguments[i][0], "");
        if (!values[i].empty())
            arguments.push_back(Parameter(kArguments[i][1], values[i]));
    }
    const std::string& policy = values[0];
    if (!drive->hasAttribute(kCacheLun)) {
        CError::logError(utils.m_printer, kNoCacheLun, "", 1);
        return;
    }
    DevicePtr cacheVolume;
    for (const DevicePtr& d : StorageUTILS::FindBelow(CMFacade::controller(drive), kLogicalDrive))
        if (!cacheVolume.get() && d->hasAttributeAndIs(kAssociation, kCacheLunRole) &&
            d->hasAttributeAndIs(kCacheLun, drive->getValueFor(kCacheLun)))
            cacheVolume = d;
    if (cacheVolume.get() && policy == "writeback" && cacheVolume->hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"))
        utils.forcedCheck(failed, forced,
                          "Specifying the writeback cache write policy when using a RAID 0 cache volume could result "
                          "in data loss in the event of failure of the cache volume. Continue? (y/n)");
    if (!failed)
        utils.ProcessOp("OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS", arguments, false);
}

// One attribute of one operation on targets of one kind.
struct CacheSetting {
    const char* keyword;
    const char* attribute;
    const char* operation;
    const char* type;
    const char* message;
};

const CacheSetting kCacheSettings[] = {
    {CLI_HELPERS::SSD_BYPASS_KEYWORD, "ATTR_NAME_ACCELERATION_MODE", "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION",
     "ATTR_VALUE_TYPE_ARRAY", "The specified target must be an array."},
    {"ssdiobypass", "ATTR_NAME_ACCELERATION_MODE", "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION",
     "ATTR_VALUE_TYPE_ARRAY", "The specified target must be an array."},
    {"waitforcacheroom", "ATTR_NAME_WAIT_FOR_CACHE_ROOM", kAccelerator, kController, kMustBeController},
    {"writecachebypassthreshold", "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE", kAccelerator, kController,
     kMustBeController},
};

void cacheSetting(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool forced) {
    for (const CacheSetting& s : kCacheSettings)
        if (keyword == s.keyword) {
            // Several arrays with "forced" go on past a value one of them refuses.
            const bool goOn = std::string(s.type) == "ATTR_VALUE_TYPE_ARRAY" && utils.m_targetList.size() != 1 && forced;
            utils.SetupAndProcess(keyword, s.attribute, s.operation, s.type, s.message, goOn);
        }
}

// The split read cache lives in the server firmware: offline only, and any
// target is handed on (one without the operation is refused by the facade).
void readCache(StorageCLI&, StorageUTILS& utils, const std::string& keyword, bool) {
    if (!VEKSCL_PRIVATE::_gIsOfflineCLI) {
        CError::logError(utils.m_printer, "This command is only valid in the offline environment", "", 1);
        return;
    }
    const std::string value = CLI_HELPERS::popValue(utils.m_paramList, keyword, "");
    bool failed = false;
    utils.extraneousCheck(failed);
    utils.ProcessOp("OPERATION_WRITE_SET_SPLIT_READCACHE", oneArgument("ATTR_NAME_QXHRAC", value), false);
}

const ModifyKeywordRow kCacheKeywords[] = {
    {"cacheratio", modifyCacheRatio},
    {"nobatterywritecache", modifyNoBatteryWriteCache},
    {"drivewritecache", driveWriteCache},
    {"writepolicy", ssdCachingParameters},
    {"maxlureadcmds", ssdCachingParameters},
    {"maxluwritecmds", ssdCachingParameters},
    {CLI_HELPERS::SSD_BYPASS_KEYWORD, cacheSetting},
    {"ssdiobypass", cacheSetting},
    {"waitforcacheroom", cacheSetting},
    {"writecachebypassthreshold", cacheSetting},
    {"readcache", readCache},
};

} // namespace

void StorageCLI::ModifyCache(bool forced) {
    const std::string keyword = m_storUtils->m_paramList.front().first;   // popped by the handler
    runModifyKeyword(kCacheKeywords, *this, *m_storUtils, keyword, forced);
}
