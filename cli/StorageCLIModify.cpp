// The modify command's frame and its controller parameter keywords: each
// sets one attribute of one controller operation through the shared
// single-setting handler.

#include "cli/StorageCLI.h"

#include "cli/CError.h"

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
};

// On a rapid-rebuild controller the plain priorities name the rapid ones;
// elsewhere "mediumhigh" is medium.
const char* const kRapidNames[][2] = {{"low", "rapidlow"}, {"medium", "rapidmedium"}, {"high", "rapidhigh"}};

} // namespace

void StorageCLI::ExecuteModifyCommand() {
    CLI_HELPERS::ParameterList& parameters = m_storUtils->m_paramList;
    const bool forced = CLI_HELPERS::popUnsettable(parameters, "forced");
    if (parameters.empty()) {
        CError::logError(m_printer, "Expecting \"<target> modify [param[=value]]\"", "", 1);
        return;
    }
    const std::string keyword = parameters.front().first;
    if (runHelperKeyword(keyword, forced))
        return;
    for (const Setting& s : kSettings) {
        if (keyword != s.keyword)
            continue;
        if (keyword == "rebuildpriority" && !m_storUtils->m_targetList.empty())
            rewriteRebuildPriority(parameters);
        m_storUtils->SetupAndProcess(s.keyword, s.attribute, s.operation, kController, kMustBeController, false);
        return;
    }
    CError::logError(m_printer, "Invalid parameters.", "", 1);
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
