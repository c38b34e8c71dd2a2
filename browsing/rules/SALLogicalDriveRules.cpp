// The rules of logical-drive creation, extension, move and migration.

#include "browsing/rules/SALValidationRules.h"

#include "foundation/Conversion.h"
#include "storage/schema/LogicalDrive.h"

namespace VEKSAL_PRIVATE {

namespace {

// Shared by the readers of the submission and by the rewriting of the pairs, so all of them agree
// on which pair is the stripe size.
const char* const kStripe = "ATTR_NAME_STRIPE_SIZE_KB";
const char* const kController = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";

unsigned long long toSize(const std::string& text) { return Conversion::toNumber<unsigned long long>(text); }

// Guards the controller limits: for a device of another type the cache and transformation tests
// raise no question.
bool isController(const RuleDevice& device) { return _RuleIs(device, "ATTR_NAME_TYPE", kController); }

bool oneOf(const std::string& value, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (value == v)
            return true;
    return false;
}

// The largest volume the controller's SSD cache covers, in KB; 0 when the
// controller has no such limit.
unsigned long long ssdCacheLimit(const RuleDevice& controller) {
    const char* const name = "ATTR_NAME_SSD_CACHING_MAX_CACHEABLE_DATA_VOLUME_SIZE_KB";
    // All three tests must pass before the value is read, so a missing attribute means no limit
    // and not a limit taken from an empty text.
    if (!isController(controller) || !_RuleIsTrue(controller, "ATTR_NAME_SSD_CACHING_SUPPORTED") ||
        !_RuleHas(controller, name))
        return 0;
    return toSize(_RuleValue(controller, name));
}

// Asks when the size exceeds the controller's SSD cache limit; the key
// carries the limit in units of 2^30 KB.
void askSSDCacheLimit(ValidationCall& call, const RuleDevice& controller, unsigned long long size, const char* key) {
    const unsigned long long limit = ssdCacheLimit(controller);
    // A size equal to the limit raises no question. The shift drops the remainder: a limit of
    // 1610612736 KB, one and a half units, is shown as 1. The key must already end in a bar, since
    // the number is appended directly.
    if (limit != 0 && size > limit)
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", key + Conversion::toString(limit >> 30)));
}

// Every submitted pair, the stripe size as a plain number.
bool goAheadWithPlainStripe(ValidationCall& call) {
    // Only the value of the stripe pair is rewritten, by way of an int; names and order stay as
    // submitted.
    for (const NameValue& pair : call.params)
        call.arguments.push_back(
            pair.first == kStripe ? NameValue(pair.first, Conversion::toString(Conversion::toNumber<int>(pair.second)))
                                  : pair);
    return call.goAheadWithBuilt();
}

// The defaults matter: names that weren't submitted stay empty or 0, and then neither the
// footprint nor the volume can exceed a limit.
struct CreationRequest {
    std::string method;
    std::string raid;
    int parityGroups = 0;
    std::string overprovisioning;
    unsigned long long footprint = 0;
    unsigned long long volume = 0;
};

// The last value of each name; the footprint is taken when a stripe size
// is met, from the level and group count met before it.
CreationRequest readCreation(const ValidationCall& call, unsigned short dataDrives) {
    CreationRequest request;
    // A stripe size of 256 with a multiplier of 4 gives a footprint of 1024. Level and group count
    // must come before the stripe size, as later ones don't change a footprint already taken.
    // Unlike in fullStripe, a new level keeps the earlier group count.
    for (const NameValue& pair : call.params) {
        if (pair.first == "ATTR_NAME_PARITY_INITIALIZATION_METHOD")
            request.method = pair.second;
        else if (pair.first == "ATTR_NAME_RAID")
            request.raid = pair.second;
        else if (pair.first == "ATTR_NAME_PARITY_GROUP_COUNT")
            request.parityGroups = Conversion::toNumber<int>(pair.second);
        else if (pair.first == "ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED")
            request.overprovisioning = pair.second;
        else if (pair.first == kStripe)
            request.footprint =
                toSize(pair.second) * Schema::LogicalDrive::CalcTransformationStripeMultiplier(
                                          dataDrives, request.raid, static_cast<unsigned short>(request.parityGroups));
        else if (pair.first == "ATTR_NAME_VOLUME_SIZE_KB")
            request.volume = toSize(pair.second);
    }
    return request;
}

// The full stripe in KB: a level resets the group count, a stripe size
// before any level adds nothing.
unsigned long long fullStripe(const ValidationCall& call, unsigned short dataDrives) {
    std::string raid;
    int parityGroups = 0;
    unsigned long long size = 0;
    for (const NameValue& pair : call.params) {
        // The reset keeps a group count given for one level from being applied to the next.
        if (pair.first == "ATTR_NAME_RAID") {
            raid = pair.second;
            parityGroups = 0;
        } else if (pair.first == "ATTR_NAME_PARITY_GROUP_COUNT")
            parityGroups = Conversion::toNumber<int>(pair.second);
        // With level, group count and a stripe size of 128 in this order and a multiplier of 5,
        // the result is 640. A later stripe size replaces the result instead of adding to it.
        if (!raid.empty() && pair.first == kStripe)
            size = static_cast<unsigned long long>(static_cast<long long>(Conversion::toNumber<int>(pair.second))) *
                   Schema::LogicalDrive::CalcFullStripeMultiplier(dataDrives, raid,
                                                                  static_cast<unsigned short>(parityGroups));
    }
    return size;
}

// The controller's transformation memory, then its safe full-stripe size,
// smaller than the full stripe.
bool transformationsUnavailable(const RuleDevice& controller, unsigned long long stripe) {
    // A missing or different device means that nothing is known about limits, which counts as
    // available.
    if (!isController(controller))
        return false;
    const char* const cache = "ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB";
    // The attribute's presence is tested first, so an absent limit isn't taken for a limit of 0.
    // With 512 KB of memory a full stripe of 640 is too large, while one of 512 fits.
    if (_RuleHas(controller, cache) && toSize(_RuleValue(controller, cache)) < stripe)
        return true;
    const char* const safe = "ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB";
    // Reached only when the memory gave no objection; either limit alone is enough to warn.
    return _RuleHas(controller, safe) && toSize(_RuleValue(controller, safe)) < stripe;
}

// Applies to a move into a new array only. Wasted capacity is a note here, while the other rows
// ask for confirmation.
const DriveQuestion kNewArrayQuestions[] = {
    {&_SizeMismatch, "NOTE", "STR_WARNING_MOVE_LOGICAL_DRIVE_WASTING_CAPACITY"},
    {&SALHandlerPredicates::IsHBADriveSelected, "CONFIRM", "STR_NOTE_DRIVE_EXPOSED_TO_OS"},
    {&SALHandlerPredicates::BootDriveSelected, "CONFIRM", "STR_WARNING_BOOT_DRIVE_IN_ARRAY"},
    {&SALHandlerPredicates::IsSEDSelected, "CONFIRM", "STR_WARNING_DATA_DRIVE_CONTAINS_SED"},
};

} // namespace

// Collects the questions before deciding: any of them ends in questionExit, and without one the
// creation goes ahead as if it had been confirmed.
bool _CreateLogicalDriveRules(ValidationCall& call) {
    if (!call.confirmationRequired)
        return goAheadWithPlainStripe(call);
    const RuleDevice& array = call.handler.device();
    const RuleDevice controller = _RuleParent(array);
    // The data drive count is needed while reading, because the footprint is computed during the
    // pass over the pairs.
    const CreationRequest request =
        readCreation(call, static_cast<unsigned short>(_AssociationSize(array, "ASSOCIATION_DATA_DRIVE")));
    const char* const cache = "ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB";
    const unsigned long long cacheSize = toSize(_RuleValue(controller, cache));
    // All conditions are evaluated when the table is built, and the loop below then asks in row
    // order. The first needs more than 14 drives, so 15 ask and 14 don't. The last needs a cache
    // size above 0 and below the footprint: 512 against 1024 asks, 0 or an equal size doesn't.
    const struct {
        bool holds;
        const char* key;
    } questions[] = {
        {SALHandlerPredicates::GetDriveIDsFromArray(array).size() > 14 &&
             oneOf(request.raid, {"ATTR_VALUE_RAID_5", "ATTR_VALUE_RAID_4"}),
         "STR_WARNING_MAX_PDRIVES"},
        {request.method == "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID" &&
             oneOf(request.raid, {"ATTR_VALUE_RAID_4", "ATTR_VALUE_RAID_5", "ATTR_VALUE_RAID_6", "ATTR_VALUE_RAID_50",
                                  "ATTR_VALUE_RAID_60"}),
         "STR_WARNING_PARITY_INITIALIZING"},
        {request.overprovisioning == "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE",
         "STR_WARNING_OVERPROVISIONING_OPTIMIZATION_ENABLED"},
        {isController(controller) && _RuleHas(controller, cache) && cacheSize > 0 && cacheSize < request.footprint,
         "STR_WARNING_TRANSFORMATIONS_NOT_AVAILABLE"},
    };
    for (const auto& question : questions)
        if (question.holds)
            call.ask("ConfirmNeeded", OperationMessage("CONFIRM", question.key));
    // Asked apart from the table because its text is assembled with the limit.
    askSSDCacheLimit(call, controller, request.volume, "STR_WARNING_CREATE_LOGICAL_DRIVE_LUCACHE|");
    if (SALHandlerPredicates::hasSEDInArray(array))
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_LOGICAL_DRIVE_CONTAINS_SED"));
    return call.goAhead ? goAheadWithPlainStripe(call) : call.questionExit();
}

// Every unconfirmed extension asks; without a master device no cache limit
// applies.
bool _ExtendLogicalDriveRules(ValidationCall& call) {
    if (!call.confirmationRequired)
        return call.goAheadWithSubmitted();
    call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_EXTENT"));
    // The size compared is the submitted one; the drive's present size is not looked at.
    askSSDCacheLimit(call, _RuleMaster(), toSize(call.value("ATTR_NAME_VOLUME_SIZE_KB")),
                     "STR_WARNING_EXTEND_LOGICAL_DRIVE_LUCACHE|");
    return call.questionExit();
}

// New drives on both sides of the boot connector are refused unless the
// user confirmed; a confirmed move runs no test.
bool _MoveLogicalDriveRules(ValidationCall& call) {
    const NameValue first = _SubmittedAt(call.params, 0);
    // The second value means two things: a list of drives for a new array, or the id of the array
    // that takes the logical drive.
    const NameValue destination = _SubmittedAt(call.params, 1);
    const bool newArray = first.second == "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY";
    // Parsed in both cases but used only for a new array.
    RuleIds ids = VEKSAL::SALOperationHandler::GetDeviceIDs(destination.second);
    if (call.confirmationRequired) {
        // Returns at once, so none of the questions about the new drives is mixed with the
        // refusal.
        if (newArray && SALHandlerPredicates::DrivesAcrossBootConnector(ids)) {
            call.ask("ResubmitNeeded",
                     OperationMessage("WARNING", "STR_ERROR_MOVE_LOGICAL_DRIVE_DRVIE_ACROSS_BOOT_CONNECTOR"));
            return call.questionExit();
        }
        // The drives of a new array are tested themselves; for an existing destination the array
        // is looked up and only its SED drives matter.
        if (newArray)
            _AskDriveQuestions(call, ids, kNewArrayQuestions);
        else if (SALHandlerPredicates::hasSEDInArray(_RuleDevice(destination.second)))
            call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_DATA_DRIVE_CONTAINS_SED"));
        if (!call.goAhead)
            return call.questionExit();
    }
    // The destination is sent under the unique-id name whatever name it was submitted with.
    if (!newArray) {
        call.arguments.push_back(first);
        call.arguments.push_back(NameValue("ATTR_NAME_UNIQUE_ID", destination.second));
    } else if (!ids.empty()) {
        // Order counts here: type, then drives, then the interface derived from them. A new array
        // without drives skips the block and sends no arguments.
        call.arguments.push_back(first);
        _AppendUniqueIds(call.arguments, ids);
        _AppendInterfaceOfFirst(call.arguments, ids);
    }
    return call.goAheadWithBuilt();
}

// Without a master device the controller tests find no attribute.
bool _MigrateLogicalDriveRules(ValidationCall& call) {
    if (!call.confirmationRequired)
        return goAheadWithPlainStripe(call);
    const RuleDevice& logicalDrive = call.handler.device();
    const RuleDevice array = _RuleParent(logicalDrive);
    const RuleDevice controller = _RuleMaster();
    // Asks only if all conditions hold: the array has spares, predictive rebuild is disabled, and
    // the drive goes from another level to RAID 0 as the last such drive. As this drive itself
    // isn't RAID 0, a count of 1 can only be this one; with 2 another drive remains and nothing is
    // asked.
    if (_RuleHasAssociation(array, "ASSOCIATION_SPARE_DRIVE") &&
        _RuleIs(controller, "ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED") &&
        _RuleValue(logicalDrive, "ATTR_NAME_RAID") != "ATTR_VALUE_RAID_0" &&
        call.value("ATTR_NAME_RAID") == "ATTR_VALUE_RAID_0" && SALHandlerPredicates::CountNonRAID0LD(array) == 1)
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_MIGRATE_LOGICAL_DRIVE_SPARE"));
    const unsigned short dataDrives = static_cast<unsigned short>(_AssociationSize(array, "ASSOCIATION_DATA_DRIVE"));
    // The stripe is computed from the submitted pairs alone. Without a level followed by a stripe
    // size it is 0, and since no unsigned limit is below 0, no question is asked.
    if (transformationsUnavailable(controller, fullStripe(call, dataDrives)))
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_TRANSFORMATIONS_NOT_AVAILABLE"));
    // goAhead still being set means that neither question was asked, so an unconfirmed migration
    // can proceed directly.
    return call.goAhead ? goAheadWithPlainStripe(call) : call.questionExit();
}

} // namespace VEKSAL_PRIVATE
