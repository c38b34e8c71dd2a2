// The rules of the cache operations: the array accelerator, SSD caching
// arrays and logical drives, their write policy and the drives' own write
// caches.

#include "browsing/rules/SALValidationRules.h"

#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

const char* const kPolicyAndRaid = "STR_RAID_AND_CACHE_WRITE_POLICY";
const char* const kCacheLine = "ATTR_NAME_CACHE_LINE_SIZE_KB";
const char* const kWith = "_WITH_";
// The display prefix the control puts before each cache-line size.
const std::size_t kCacheLinePrefix = 8;

bool cachingVersionOne(const RuleDevice& master) { return _RuleIs(master, "ATTR_NAME_SSD_CACHING_VERSION", "1"); }

// A combined value without "_WITH_" or a cache-line size without its
// prefix cannot be split into what the perform step needs.
bool malformedCachingValue(const NameValue& pair) {
    if (pair.first == kPolicyAndRaid)
        return pair.second.rfind(kWith) == std::string::npos;
    return pair.first == kCacheLine && pair.second.size() < kCacheLinePrefix;
}

// The combined choice split at its last "_WITH_": the level, then the
// policy; the cache-line size without its display prefix.
void appendSplitCachingPairs(ValidationCall& call) {
    for (const NameValue& pair : call.params) {
        if (pair.first == kPolicyAndRaid) {
            const std::size_t at = pair.second.rfind(kWith);
            call.arguments.push_back(NameValue("ATTR_NAME_RAID", pair.second.substr(at + std::string(kWith).size())));
            call.arguments.push_back(NameValue("ATTR_NAME_CACHE_WRITE_POLICY", pair.second.substr(0, at)));
        } else if (pair.first == kCacheLine)
            call.arguments.push_back(NameValue(pair.first, pair.second.substr(kCacheLinePrefix)));
        else
            call.arguments.push_back(pair);
    }
}

// The write-back questions of each combined choice.
void askWriteBackQuestions(ValidationCall& call, const RuleDevice& master) {
    const std::string writeBack = "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK_WITH";
    for (const NameValue& pair : call.params) {
        if (pair.first != kPolicyAndRaid)
            continue;
        if (pair.second.compare(0, writeBack.size(), writeBack) == 0 &&
            _RuleIs(master, "ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED") &&
            !_RuleIs(master, "ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK"))
            call.ask("ConfirmNeeded",
                     OperationMessage("CONFIRMCRITICAL", "STR_NOTE_SSD_CACHING_WRITEBACK_WITH_NO_BATTERY"));
        if (pair.second == "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK_WITH_ATTR_VALUE_RAID_0")
            call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK_RAID_0"));
    }
}

} // namespace

bool _ArrayAcceleratorRules(ValidationCall& call) {
    std::size_t ids = 0;
    std::string noBattery;
    for (const NameValue& pair : call.params) {
        if (pair.first == "ATTR_NAME_UNIQUE_ID") {
            const RuleIds list = VEKSAL::SALOperationHandler::GetDeviceIDs(pair.second);
            _AppendUniqueIds(call.arguments, list);
            ids += list.size();
        } else if (pair.first.find("ATTR_NAME") != std::string::npos) {
            call.arguments.push_back(pair);
            if (pair.first == "ATTR_NAME_NO_BATTERY_WRITE_CACHE")
                noBattery = pair.second;
        }
    }
    if (!call.confirmationRequired)
        return call.goAheadWithBuilt();
    const RuleDevice& device = call.handler.device();
    VEKSAL::DetailsPtr page = call.handler.GetOperationDetails();
    const VEKSAL::OperationControl* drives = page.get() ? page->GetControl("ATTR_NAME_UNIQUE_ID", false) : nullptr;
    if (drives && !drives->values.empty() && ids == 0 &&
        Conversion::toNumber<int>(_RuleValue(device, "ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT")) == 0)
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_CACHE_RATIO_CANNOT_BE_CHANGED"));
    if (_RuleIs(device, "ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE") &&
        noBattery == "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED")
        call.ask("ConfirmNeeded", OperationMessage("CONFIRMCRITICAL", "STR_WARNING_DISABLE_NBWC"));
    return call.askOrGoAheadWithBuilt();
}

bool _CreateCachingArrayRules(ValidationCall& call) {
    if (call.confirmationRequired) {
        Common::vector<std::string> texts(1, "STR_WARNING_CACHORA_DISABLED_FEATURES_1");
        texts.push_back("HTML_BEGIN_UL");
        for (int feature = 2; feature <= 12; ++feature)
            texts.push_back("STR_WARNING_CACHORA_DISABLED_FEATURES_" + Conversion::toString(feature));
        texts.push_back("HTML_END_UL");
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", texts));
        return call.questionExit();
    }
    const RuleIds ids = VEKSAL::SALOperationHandler::GetDeviceIDs(_SubmittedAt(call.params, 0).second);
    _AppendUniqueIds(call.arguments, ids);
    _AppendInterfaceOfFirst(call.arguments, ids);
    return call.goAheadWithBuilt();
}

// Values that cannot be split are refused, confirmed or not; without an
// array to examine the self-encryption question is not asked.
bool _CreateCachingLogicalDriveRules(ValidationCall& call) {
    const RuleDevice master = _RuleMaster();
    const bool versionOne = cachingVersionOne(master);
    if (!versionOne)
        for (const NameValue& pair : call.params)
            if (malformedCachingValue(pair)) {
                call.ask("ResubmitNeeded", OperationMessage("ERROR", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"));
                return call.questionExit();
            }
    if (call.confirmationRequired) {
        if (!versionOne)
            askWriteBackQuestions(call, master);
        const RuleDevice& device = call.handler.device();
        const RuleDevice array =
            _RuleIs(device, "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY")
                ? device
                : _FirstBelow(master, {NameValue("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE")});
        if (array.get() && SALHandlerPredicates::hasSEDInArray(array))
            call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_LOGICAL_DRIVE_CONTAINS_SED"));
        if (!call.goAhead)
            return call.questionExit();
    }
    if (versionOne)
        return call.goAheadWithSubmitted();
    appendSplitCachingPairs(call);
    return call.goAheadWithBuilt();
}

bool _ModifySSDCachingRules(ValidationCall& call) {
    if (!call.confirmationRequired ||
        call.value("ATTR_NAME_CACHE_WRITE_POLICY") != "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK")
        return call.goAheadWithSubmitted();
    const int lun = Conversion::toNumber<int>(_RuleValue(call.handler.device(), "ATTR_NAME_CACHE_LUN"));
    const RuleDevice cached =
        _FirstBelow(_RuleMaster(), {NameValue("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"),
                                    NameValue("ATTR_NAME_DRIVE_NUMBER", Conversion::toString(lun))});
    if (!_RuleIs(cached, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"))
        return call.goAheadWithSubmitted();
    call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK_RAID_0"));
    return call.questionExit();
}

bool _DriveWriteCachePolicyRules(ValidationCall& call) {
    if (call.confirmationRequired)
        for (const NameValue& pair : call.params)
            if (pair.second == "ATTR_VALUE_ACTION_ENABLE") {
                call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_MANAGE_DRIVE_WRITE_CACHE_POLICY"));
                return call.questionExit();
            }
    return call.goAheadWithSubmitted();
}

} // namespace VEKSAL_PRIVATE
