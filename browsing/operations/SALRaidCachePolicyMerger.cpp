#include "browsing/operations/SALRaidCachePolicyMerger.h"

#include "foundation/Algorithm.h"

namespace VEKSAL_PRIVATE {

namespace {

const char* const kMerged = "STR_RAID_AND_CACHE_WRITE_POLICY";
const char* const kPolicy = "ATTR_NAME_CACHE_WRITE_POLICY";
const char* const kJoin = "_WITH_";

} // namespace

void LocalMerger::MergeRaidCachePolicyControls(VEKSAL::OperationControl& control) {
    control.name = kMerged;
    control.label = kMerged;
    const std::string raidDefault = control.GetDefaultValue();
    std::string policyDefault;
    control.values.clear();
    // Entries appended below are not visited; indices survive the appends.
    const std::size_t entries = control.valueControls.size();
    for (std::size_t i = 0; i < entries; ++i) {
        const std::string raid = control.valueControls[i].first;
        std::string entryValue;
        for (std::size_t c = 0; c < control.valueControls[i].second.size(); ++c) {
            if (control.valueControls[i].second[c].name != kPolicy)
                continue;
            policyDefault = control.valueControls[i].second[c].GetDefaultValue();
            const Common::vector<std::string> policies = control.valueControls[i].second[c].values;
            for (std::size_t k = 0; k < policies.size(); ++k) {
                const std::string combined = policies[k] + kJoin + raid;
                control.values.push_back(combined);
                if (k == 0) {
                    entryValue = combined;
                    control.valueControls[i].second[c].hidden = true;
                    continue;
                }
                VEKSAL::OperationControls others;
                for (VEKSAL::OperationControl& child : control.valueControls[i].second)
                    if (child.name != kPolicy) {
                        VEKSAL::OperationControl copy;
                        copy.Copy(&child);
                        others.push_back(copy);
                    }
                control.AddValueControl(combined, others);
            }
        }
        control.valueControls[i].first = entryValue;
    }
    Common::vector<std::string> sorted = control.values;
    Common::sort(sorted.begin(), sorted.end());
    control.values.clear();
    for (const std::string& value : sorted)
        control.values.push_back(value);
    control.ChangeAtrributeValue("DEFAULT_VALUE", policyDefault + kJoin + raidDefault);
}

} // namespace VEKSAL_PRIVATE
