// The modify command's frame: the keyword table in the order of the
// comparisons, and the controller parameter keywords, each setting one
// attribute of one controller operation through the shared single-setting
// handler. A row without a handler answers "Invalid parameters.".

#include "cli/commands/StorageCLI.h"

#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"

namespace {

const char kMustBeController[] = "The specified target must be a controller.";
const char kController[] = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char kBasic[] = "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS";
const char kAdvanced[] = "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS";
const char kExpander[] = "OPERATION_WRITE_MANAGE_EXPANDER_MINIMUM_SCAN_DURATION";

// A keyword, the attribute it sets and the operation that takes it.
struct Setting {
    const char* keyword;
    const char* attribute;
    const char* operation;
};

const Setting kSettings[] = {
    {"rebuildpriority", "ATTR_NAME_REBUILD_PRIORITY", kBasic},
    {"elevatorsort", "ATTR_NAME_ELEVATOR_SORT", kAdvanced},
    {"degradedperformanceoptimization", "ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", kAdvanced},
    {"inconsistencyrepairpolicy", "ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", kAdvanced},
    {"queuedepth", "ATTR_NAME_QUEUE_DEPTH", kAdvanced},
    {"expandpriority", "ATTR_NAME_EXPAND_PRIORITY", kBasic},
    {"rightphys", "ATTR_NAME_RIGHT_PHYS_ENABLED", kBasic},
    {"latency", "ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", kAdvanced},
    {"expanderminimumscanduration", "ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS", kExpander},
    {"replacemissingspares", "ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT", kBasic},
};

// On a rapid-rebuild controller the plain priorities name the rapid ones;
// elsewhere "mediumhigh" is medium.
const char* const kRapidNames[][2] = {{"low", "rapidlow"}, {"medium", "rapidmedium"}, {"high", "rapidhigh"}};

// A keyword and its handler, in the order the keyword is compared.
struct Keyword {
    const char* name;
    void (StorageCLI::*handler)(bool forced);
};

const Keyword kKeywords[] = {
    {"drives", &StorageCLI::ModifyMove},
    {"drivetype", &StorageCLI::ModifyMove},
    {"rebuildpriority", &StorageCLI::ModifySetting},
    {"elevatorsort", &StorageCLI::ModifySetting},
    {"degradedperformanceoptimization", &StorageCLI::ModifySetting},
    {"inconsistencyrepairpolicy", &StorageCLI::ModifySetting},
    {"waitforcacheroom", &StorageCLI::ModifyCache},
    {"surfaceanalysiseventnotify", &StorageCLI::ModifyHelperSetting},
    {"raid1writebuffering", &StorageCLI::ModifyHelperSetting},
    {"spareactivationmode", &StorageCLI::ModifySpareActivationMode},
    {"mnpdelay", &StorageCLI::ModifyHelperSetting},
    {"queuedepth", &StorageCLI::ModifySetting},
    {"writecachebypassthreshold", &StorageCLI::ModifyCache},
    {"postprompttimeout", &StorageCLI::ModifyHelperSetting},
    {"configurationmode", &StorageCLI::ModifyControllerSetting},
    {"sepzoning", &StorageCLI::ModifyControllerSetting},
    {"expandpriority", &StorageCLI::ModifySetting},
    {"sanitizelock", &StorageCLI::ModifyControllerSetting},
    {"rightphys", &StorageCLI::ModifySetting},
    {"replacemissingspares", &StorageCLI::ModifySetting},
    {"parallelsurfacescancount", &StorageCLI::ModifyHelperSetting},
    {"surfacescandelay", &StorageCLI::ModifyHelperSetting},
    {"surfacescanmode", &StorageCLI::ModifyHelperSetting},
    {"failpd", &StorageCLI::ModifyDriveMaintenance},
    {"disablepd", &StorageCLI::ModifyDriveMaintenance},
    {"cacheratio", &StorageCLI::ModifyCache},
    {"spares", &StorageCLI::ModifySpares},
    {"led", &StorageCLI::ModifyHelperSetting},
    {"logicaldrivelabel", &StorageCLI::ModifyHelperSetting},
    {"drivewritecache", &StorageCLI::ModifyCache},
    {"number", &StorageCLI::ModifyDriveMaintenance},
    {"raid", &StorageCLI::ModifyMigration},
    {"numberparitygroups", &StorageCLI::ModifyMigration},
    {"stripesize", &StorageCLI::ModifyMigration},
    {"stripsize", &StorageCLI::ModifyMigration},
    {"size", &StorageCLI::ModifyExtension},
    {"arrayaccelerator", &StorageCLI::ExecuteModifyCaching},
    {"caching", &StorageCLI::ExecuteModifyCaching},
    {"stoperase", &StorageCLI::ModifyErase},
    {"enableeraseddrive", &StorageCLI::ModifyErase},
    {"erase", &StorageCLI::ModifyErase},
    {"reenable", &StorageCLI::ModifyHelperSetting},
    {"nobatterywritecache", &StorageCLI::ModifyCache},
    {"bootcontroller", &StorageCLI::ModifyBoot},
    {"bootvolume", &StorageCLI::ModifyBoot},
    {"readcache", &StorageCLI::ModifyCache},
    {"newarray", &StorageCLI::ModifyNewArray},
    {"pdrescan", &StorageCLI::ModifyDriveMaintenance},
    {"ldrefresh", &StorageCLI::ModifyDriveMaintenance},
    {"consolidatespace", &StorageCLI::ModifyDriveMaintenance},
    {"writepolicy", &StorageCLI::ModifyCache},
    {"maxlureadcmds", &StorageCLI::ModifyCache},
    {"maxluwritecmds", &StorageCLI::ModifyCache},
    {CLI_HELPERS::SSD_BYPASS_KEYWORD, &StorageCLI::ModifyCache},
    {"ssdiobypass", &StorageCLI::ModifyCache},
    {"encryption", &StorageCLI::ModifyEncryption},
    {"instantsecureerase", &StorageCLI::ModifyEncryption},
    {"unlockvolumes", &StorageCLI::ModifyEncryption},
    {"ctrlpasswdstate", &StorageCLI::ModifyEncryption},
    {"fwlock", &StorageCLI::ModifyEncryption},
    {"sparetype", &StorageCLI::ModifySpareType},
    {"lockup", &StorageCLI::ModifyDeviceSetting},
    {"hbamode", &StorageCLI::ModifyDeviceSetting},
    {"raidmode", &StorageCLI::ModifyDeviceSetting},
    {"portmode", &StorageCLI::ModifyDeviceSetting},
    {"discoveryprotocol", &StorageCLI::ModifyDeviceSetting},
    {"portmaxphyratelimit", &StorageCLI::ModifyDeviceSetting},
    {"powermode", &StorageCLI::ModifyControllerSetting},
    {"survivalmode", &StorageCLI::ModifyControllerSetting},
    {"clearconfigdata", &StorageCLI::ModifyDeviceSetting},
    {"clearnvram", &StorageCLI::ModifyDeviceSetting},
    {"killconfig", &StorageCLI::ModifyDeviceSetting},
    {"latency", &StorageCLI::ModifySetting},
    {"volatileencryptionkeys", &StorageCLI::ModifyEncryption},
    {"volatileencryptionkeyaction", &StorageCLI::ModifyEncryption},
    {"keymanagerauthentication", &StorageCLI::ModifyEncryption},
    {"readpdctrlinfo", &StorageCLI::ModifyDeviceSetting},
    {"rebuildmode", &StorageCLI::ModifyDeviceSetting},
    {"startrebuild", &StorageCLI::ModifyDeviceSetting},
    {"drivernotify", &StorageCLI::ModifyDeviceSetting},
    {"dcacheerrorhandling", &StorageCLI::ModifyDeviceSetting},
    {"icacheerrorhandling", &StorageCLI::ModifyDeviceSetting},
    {"outofband", &StorageCLI::ModifyDeviceSetting},
    {"i2caddress", &StorageCLI::ModifyDeviceSetting},
    {"clockspeed", &StorageCLI::ModifyDeviceSetting},
    {"clockstretching", &StorageCLI::ModifyDeviceSetting},
    {"smbustype", &StorageCLI::ModifyDeviceSetting},
    {"smbuschannel", &StorageCLI::ModifyDeviceSetting},
    {"vdmdiscoverynotify", &StorageCLI::ModifyDeviceSetting},
    {"initeids", &StorageCLI::ModifyDeviceSetting},
    {"expanderminimumscanduration", &StorageCLI::ModifySetting},
};

} // namespace

std::vector<std::string> StorageCLI::modifyKeywords() {
    std::vector<std::string> names;
    for (const Keyword& k : kKeywords)
        names.push_back(k.name);
    return names;
}

void StorageCLI::ExecuteModifyCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    if (parameters.empty()) {
        CError::logError(m_printer, "Expecting \"<target> modify [param[=value]]\"", "", 1);
        return;
    }
    // "all" selects the controllers as the start-up scan left them, without
    // the drives below; a setting that asks for a configured controller
    // looks for those drives, as does the configuration question: each is
    // read once, as show reads it.
    if (m_targetFilter.ctrlToken() == "all")
        for (StorageUTILS::Target& target : m_storUtils->m_targetList)
            if (target.first->hasAttributeAndIs("ATTR_NAME_TYPE", kController))
                reenumerateOnce(target);
    if (!m_storUtils->m_targetList.empty() &&
        CLI_HELPERS::isInvalidConfiguration(m_printer, m_storUtils->m_targetList[0].first, false) && !forced) {
        std::string answer;
        if (!CLI_HELPERS::userResponse(
                "Any previously existing data on the logical drive may not be valid or recoverable. Continue? (y/n) ", false,
                true, answer))
            return;
    }
    const std::string keyword = parameters.front().first;
    for (const Keyword& k : kKeywords) {
        if (keyword != k.name)
            continue;
        if (k.handler == nullptr)
            break;
        (this->*k.handler)(forced);
        return;
    }
    CError::logError(m_printer, "Invalid parameters.", "", 1);
}

void StorageCLI::ModifyControllerSetting(bool forced) {
    const std::string keyword = m_storUtils->m_paramList.front().first;   // popped by the handler
    modifyControllerSetting(keyword, forced);
}

void StorageCLI::ModifySetting(bool) {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const std::string keyword = parameters.front().first;
    for (const Setting& s : kSettings) {
        if (keyword != s.keyword)
            continue;
        if (keyword == "rebuildpriority" && !m_storUtils->m_targetList.empty())
            rewriteRebuildPriority(parameters);
        if (keyword == "inconsistencyrepairpolicy" && !m_storUtils->m_targetList.empty() &&
            m_storUtils->m_targetList[0].first->hasAttributeAndIsFalse("ATTR_NAME_INCONSISTENCY_REPAIR_POLICY_SUPPORTED")) {
            CError::logError(m_printer, "inconsistencyrepairpolicy is not a valid option for this controller.", "", 1);
            return;
        }
        m_storUtils->SetupAndProcess(s.keyword, s.attribute, s.operation, kController, kMustBeController, false);
        return;
    }
}

void StorageCLI::ModifyHelperSetting(bool forced) {
    const std::string keyword = m_storUtils->m_paramList.front().first;   // popped by the handler
    runHelperKeyword(keyword, forced);
}

void StorageCLI::rewriteRebuildPriority(CLI_HELPERS::ParameterList& parameters) {
    const bool rapid = m_storUtils->m_targetList[0].first->hasAttributeAndIs(
        "ATTR_NAME_RAPID_REBUILD_SUPPORTED", "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE");
    const std::string value = parameters.front().second;
    std::string rewritten = value;
    if (rapid) {
        for (const auto& names : kRapidNames)
            if (value == names[0])
                rewritten = names[1];
    } else if (value == "mediumhigh") {
        rewritten = "medium";
    }
    if (rewritten == value)
        return;
    // A rewrite keeps only the keyword: what was typed after it is dropped.
    parameters.clear();
    parameters.push_back(Common::pair<std::string, std::string>("rebuildpriority", rewritten));
}
