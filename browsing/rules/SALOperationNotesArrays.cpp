// Notes of the array operations: creation, spares, clearing, deletion,
// expansion, shrinking, data-drive management, replacement, healing,
// split mirrors and the logical-drive move.

#include "browsing/rules/SALOperationNotes.h"

#include "browsing/core/SALGlobals.h"
#include "foundation/Conversion.h"

namespace VEKSAL {
namespace Notes {

namespace {

const char* const kLogicalDrive = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
// Read from the controller both when managing spares and when switching the spare mode.
const char* const kSpareRebuild = "ATTR_NAME_PREDICTIVE_SPARE_REBUILD";

// Appends each number after its own "|", so "KEY" with {2, 8, 2} gives "KEY|2|8|2". Unlike
// limitsText, the key is passed without a trailing separator.
std::string withNumbers(const std::string& key, std::initializer_list<int> numbers) {
    std::string text = key;
    for (int n : numbers)
        text += "|" + Conversion::toString(n);
    return text;
}

// The selection limits of a control: minimum, maximum, increment.
struct Limits {
    // All three stay 0 when there is no selection control to read, and number() also gives 0 for
    // text without leading digits.
    int minimum = 0;
    int maximum = 0;
    int increment = 0;
};

// Only the first child control is read; any further children have no influence on the limits.
Limits limitsOf(const OperationControls& children) {
    Limits limits;
    if (children.empty())
        return limits;
    const OperationControl& selection = children[0];
    limits.minimum = number(selection.GetAtrributeValue("MINIMUM_SELECTION"));
    limits.maximum = number(selection.GetAtrributeValue("MAXIMUM_SELECTION"));
    limits.increment = number(selection.GetAtrributeValue("INCREMENT"));
    return limits;
}

// One expansion type's limits, in the per-group or parity-group words.
std::string expansionLimits(const std::string& value, const Limits& limits) {
    // Every value other than the original type takes the parity-group wording, so a new expansion
    // type would need its own case here.
    const bool perGroup = value == "ATTR_VALUE_EXPAND_TYPE_ORIGINAL";
    // Equal bounds leave a single possible count, so the increment is dropped. Limits 2, 2, 1 give
    // the exact key with "|2", while 2, 8, 2 give the ranged key with "|2|8|2".
    if (limits.minimum == limits.maximum)
        return withNumbers(perGroup ? "STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP_EXACT"
                                    : "STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS_EXACT",
                           {limits.minimum});
    return withNumbers(perGroup ? "STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP" : "STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS",
                       {limits.minimum, limits.maximum, limits.increment});
}

// Dereferences the array unchecked, so the caller must rule out null first. The interface value
// has to equal one of the listed values in full; a further SAS variant counts only once it is
// added here.
bool isSasArray(const DevicePtr& array) {
    for (const char* value : {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_INTERFACE_SAS_SSD", "ATTR_VALUE_INTERFACE_SAS_4K",
                              "ATTR_VALUE_INTERFACE_SAS_SSD_4K", "ATTR_VALUE_INTERFACE_SAS_UNKNOWN",
                              "ATTR_VALUE_INTERFACE_SAS_UNKNOWN_4K"})
        if (array->hasAttributeAndIs("ATTR_NAME_INTERFACE", value))
            return true;
    return false;
}

// The transformations of the data-drive management control.
enum Transformation { MOVE, EXPAND, EXPAND_NDPG, EXPAND_NPG, SHRINK, SHRINK_NDPG, SHRINK_NPG, REPLACE, MIRROR, OTHER };

// A transformation value, its kind and, for the expansions, the keys of
// its exact and ranged limits and whether 1/1 limits go unmentioned.
struct TransformationRow {
    const char* value;
    Transformation kind;
    // Null for every kind that is not an expansion. The keys are turned into strings without a
    // test, so code must sort out the other kinds before using them.
    const char* exact;
    const char* ranged;
    // The test that goes with this flag looks at minimum and increment only; the maximum plays no
    // part.
    bool passOverOnes;
};

// Each value appears once, and its row decides how manageDataDrives words the limits. Adding a
// kind that is not an expansion means adding a branch there as well, because its null keys must
// not reach the expansion wording.
const TransformationRow kTransformations[] = {
    {"ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY", MOVE, nullptr, nullptr, false},
    {"ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY", EXPAND, "STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_RAID_ZUR_EXACT",
     "STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_RAID_ZUR", true},
    {"ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NDPG", EXPAND_NDPG, "STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP_EXACT",
     "STR_NOTE_EXPAND_ARRAY_ADD_DRIVE_TO_GROUP", false},
    {"ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NPG", EXPAND_NPG, "STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS_EXACT",
     "STR_NOTE_EXPAND_ARRAY_ADD_PARITY_GROUPS", false},
    {"ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY", SHRINK, nullptr, nullptr, false},
    {"ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NDPG", SHRINK_NDPG, nullptr, nullptr, false},
    {"ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NPG", SHRINK_NPG, nullptr, nullptr, false},
    {"ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY", REPLACE, nullptr, nullptr, false},
    {"ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY", MIRROR, nullptr, nullptr, false},
};

// Stands for any value not in the table. It has static storage because transformationOf returns a
// reference to it.
const TransformationRow kOther = {"", OTHER, nullptr, nullptr, false};

// The returned reference always points to a constant of static lifetime, so callers may hold on to
// it.
const TransformationRow& transformationOf(const std::string& value) {
    for (const TransformationRow& row : kTransformations)
        if (value == row.value)
            return row;
    return kOther;
}

bool isShrink(Transformation kind) { return kind == SHRINK || kind == SHRINK_NDPG || kind == SHRINK_NPG; }

// The confirmation of a split by the RAID level of the first logical drive.
struct SplitRow {
    const char* raid;
    const char* key;
};

// RAID levels not listed here keep the general key that splitMirror starts out with.
const SplitRow kSplits[] = {
    {"ATTR_VALUE_RAID_1", "STR_WARNING_SPLIT_MIRROR_1_10"},
    {"ATTR_VALUE_RAID_10", "STR_WARNING_SPLIT_MIRROR_1_10"},
    {"ATTR_VALUE_RAID_1ZUR", "STR_WARNING_SPLIT_MIRROR_1ZUR"},
    {"ATTR_VALUE_RAID_10ZUR", "STR_WARNING_SPLIT_MIRROR_10ZUR"},
};

// Builds the key from the family and the shape of the limits. For "DRIVES", limits 2, 2 end in
// "_EXACT|2", limits 1, 4, 1 in "_MIN_MAX|1|4", and limits 2, 6, 2 in "_MIN_MAX_INCREMENT|2|6|2".
// Equal bounds are tested first, so the increment does not matter for them.
std::string shrinkText(const std::string& family, const Limits& limits) {
    const std::string key = "STR_NOTE_SHRINK_ARRAY_REMOVE_" + family;
    if (limits.minimum == limits.maximum)
        return withNumbers(key + "_EXACT", {limits.minimum});
    if (limits.increment == 1)
        return withNumbers(key + "_MIN_MAX", {limits.minimum, limits.maximum});
    return withNumbers(key + "_MIN_MAX_INCREMENT", {limits.minimum, limits.maximum, limits.increment});
}

// The shrink limits of one shrink type of the capability.
struct ShrinkType {
    // Set as soon as the capability has a node for this type, independently of the numbers read
    // afterwards.
    bool offered = false;
    int maximum = 0;
    int increment = 0;
};

// Appends how many drives remain when as many as allowed are removed. With 8 data drives a maximum
// of 3 gives "|5". A negative maximum counts as nothing removable and gives "|8".
std::string keepText(const char* key, unsigned int dataDrives, int maximum) {
    // A maximum beyond the drive count keeps none rather than wrapping.
    const unsigned int removable = maximum > 0 ? static_cast<unsigned int>(maximum) : 0u;
    const unsigned int keep = removable < dataDrives ? dataDrives - removable : 0u;
    return std::string(key) + "|" + Conversion::toString(keep);
}

// One logical drive with RAID 50 or 60 anywhere below the array is enough. A null array has no
// logical drives and so counts as not nested.
bool isNested(const DevicePtr& array) {
    for (const DevicePtr& drive : devicesBelow(array, kLogicalDrive)) {
        const std::string raid = drive->getValueFor("ATTR_NAME_RAID");
        if (raid == "ATTR_VALUE_RAID_50" || raid == "ATTR_VALUE_RAID_60")
            return true;
    }
    return false;
}

} // namespace

void createArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    // The device of this operation is itself the controller, whereas the rules that work on an
    // existing array have to ask for the parent.
    mixedPortNote(handler.device(), details);
    push(details, "NOTE", "STR_NOTE_CREATE_ARRAY");
}

void createLogicalDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    push(details, "NOTE", "STR_NOTE_LD_ALIGNMENT");
    const DevicePtr& array = handler.device();
    // The wide parser is needed because number() would clamp at 2147483647, which can never exceed
    // the larger threshold below. A missing array counts as 0 KB free and so gets neither size
    // note.
    const long long freeKB = array.get() ? wideNumber(array->getValueFor("ATTR_NAME_FREE_KB")) : 0;
    // 526385152 KB is 502 * 1024 * 1024, that is 502 GB, and 2147483648 KB is 2 TB. Both
    // comparisons are strict, so exactly 502 GB adds nothing. An array with 600 GB free (629145600
    // KB) gets the first note only.
    if (freeKB > 526385152LL) {
        push(details, "NOTE", "STR_NOTE_ABOVE_502GB");
        if (freeKB > 2147483648LL)
            push(details, "NOTE", "STR_NOTE_ABOVE_2TB");
    }
    // This depends on the drives currently selected in the layer, not on the handler's device.
    if (SALOperationHandler::IsHBADriveSelected(VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds))
        push(details, "WARNING", "STR_NOTE_DRIVE_EXPOSED_TO_OS");
}

void manageSpareDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    // The spare settings belong to the controller, so the rule looks at the parent of the device
    // it was called for.
    const DevicePtr controller = parentOf(handler.device());
    if (controller.get() && controller->hasAttributeAndIs(kSpareRebuild, "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED")) {
        push(details, "WARNING", "STR_WARNING_ENABLE_PSA_MODE");
        push(details, "NOTE", "STR_NOTE_ENABLE_PSA_MODE");
        // Searches the whole controller, not just the array at hand, so a logical drive in another
        // array also prevents this warning.
        if (devicesBelow(controller, kLogicalDrive).empty())
            push(details, "WARNING", "STR_WARNING_DISABLE_PSA_MODE_EXIT_KCF");
    }
    // Tests the attribute alone, without the controller type check that mixedPortNote makes, so
    // the two are not interchangeable.
    if (controller.get() && controller->hasAttribute("ATTR_NAME_MULTI_PATH_SUPPORTED"))
        push(details, "NOTE", "STR_NOTE_MIXED_1P_2P_SAS_DRIVES");
    // Added in every case, even when no parent was found.
    push(details, "NOTE", "STR_NOTE_WASTE_PD");
}

void setSpareMode(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& controller = handler.device();
    if (!isArrayController(controller))
        return;
    const std::string mode = controller->getValueFor(kSpareRebuild);
    // The current mode tells which way the switch would go: a disabled mode gets the texts about
    // enabling, an enabled mode those about disabling. Any other value adds nothing.
    if (mode == "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED") {
        push(details, "WARNING", "STR_WARNING_ENABLE_PSA_MODE");
        push(details, "NOTE", "STR_NOTE_ENABLE_PSA_MODE");
    } else if (mode == "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED") {
        push(details, "WARNING", "STR_WARNING_DISABLE_PSA_MODE");
        push(details, "WARNING", "STR_WARNING_DISABLE_PSA_MODE_REBUILDS_COMPELTE");
    }
}

void clearConfiguration(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    // The warnings are collected as texts of one critical message, so they form a single entry in
    // the list, with the question following as its own message.
    Common::vector<std::string> texts;
    for (const char* text : {"STR_WARNING_CLEAR_CONFIG_1", "STR_WARNING_CLEAR_CONFIG_2", "STR_WARNING_CLEAR_CONFIG_3"})
        texts.push_back(text);
    // One locked logical drive anywhere below the device is enough to add the fourth text.
    if (!devicesBelow(handler.device(), kLogicalDrive, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SED_LOCKED").empty())
        texts.push_back("STR_WARNING_CLEAR_CONFIG_4");
    details->messages.push_back(OperationMessage("CONFIRMCRITICAL", texts));
    push(details, "CONFIRMNOTE", "STR_WARNING_CLEAR_CONFIG_QUESTION");
}

void deleteArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    bool holdsLogicalDrive = false;
    const DevicePtr& array = handler.device();
    // Only the direct children are examined here, unlike the other rules, which search all levels
    // through devicesBelow.
    if (array.get())
        for (Core::DeviceList::iterator child = array->beginChild(); child != array->endChild(); ++child)
            if (child->get() && (*child)->getValueFor("ATTR_NAME_TYPE") == kLogicalDrive) {
                holdsLogicalDrive = true;
                break;
            }
    // The question key is derived from the warning key by a suffix, so both messages always speak
    // of the same case. A new warning key used here needs a matching text ending in "_QUESTION".
    const std::string key = holdsLogicalDrive ? "STR_WARNING_DELETE_ARRAY" : "STR_WARNING_DELETE_ARRAY_NO_LOGICAL_DRIVE";
    push(details, "CONFIRMCRITICAL", key);
    push(details, "CONFIRMNOTE", key + "_QUESTION");
}

void manageArrayAccelerator(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& controller = handler.device();
    // The special wording requires both an array controller and a backup power type of none.
    // Everything else, including a null device, gets the general text, so there is always exactly
    // one note.
    const bool noBackupPower = isArrayController(controller) &&
                               controller->hasAttributeAndIs("ATTR_NAME_BACKUP_POWER_TYPE", "ATTR_VALUE_BACKUP_POWER_TYPE_NONE");
    push(details, "NOTE",
         noBackupPower ? "STR_NOTE_NO_BATTERY_WRITE_CACHE_WARNING_BACKUP_POWER_TYPE_NONE"
                       : "STR_NOTE_NO_BATTERY_WRITE_CACHE_WARNING");
}

void expandArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    push(details, "NOTE", "STR_NOTE_EXPAND_ARRAY");
    mixedPortNote(parentOf(handler.device()), details);
    // Without an expansion-type control every limit reads as 0.
    const OperationControl none;
    // The control is taken by position, so the expansion type has to be the first control on the
    // page. The reference may bind to the local placeholder, which therefore has to live as long
    // as the function.
    const OperationControl& types = details->controls.empty() ? none : details->controls[0];
    std::string firstValue;
    std::string secondValue;
    Limits first;
    Limits second;
    // Each entry pairs an expansion value with the child controls that hold its selection limits.
    if (!types.valueControls.empty()) {
        firstValue = types.valueControls[0].first;
        first = limitsOf(types.valueControls[0].second);
    }
    // Both lists are checked because the number of values selects the wording below while the
    // limits come from the value controls.
    if (types.values.size() >= 2 && types.valueControls.size() >= 2) {
        secondValue = types.valueControls[1].first;
        second = limitsOf(types.valueControls[1].second);
    }
    // Drives can then be added one at a time from the first, so there is no limit worth stating.
    // The first type alone decides this, and the notes added above remain.
    if (first.minimum == 1 && first.increment == 1)
        return;
    Common::vector<std::string> texts;
    // A single type gets a sentence of its own and one set of limits; otherwise the nested RAID
    // sentence introduces two sets.
    if (types.values.size() == 1) {
        texts.push_back(firstValue == "ATTR_VALUE_EXPAND_TYPE_ORIGINAL" ? "STR_NOTE_EXPAND_ARRAY_NDPG_ONLY"
                                                                        : "STR_NOTE_EXPAND_ARRAY_NPG_ONLY");
    } else {
        texts.push_back("STR_NOTE_EXPAND_ARRAY_NESTED_RAID");
    }
    texts.push_back("STR_BREAK");
    texts.push_back("STR_BREAK");
    // With an original type of 2, 8, 2 this text is the per-group key followed by "|2|8|2", set
    // apart from the introduction by the two breaks.
    texts.push_back(expansionLimits(firstValue, first));
    // Repeats the condition that chose the introduction, so the second limits appear exactly when
    // the nested sentence announces them.
    if (types.values.size() != 1) {
        texts.push_back("STR_BREAK");
        texts.push_back("STR_BREAK");
        texts.push_back(expansionLimits(secondValue, second));
    }
    details->messages.push_back(OperationMessage("NOTE", texts));
}

// Reads the shrink types from the capability, then words them in one of three ways: a plain array,
// a nested array with both types, or a nested array with one type.
void shrinkArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability) {
    push(details, "NOTE", "STR_NOTE_SHRINK_ARRAY");
    const DevicePtr& array = handler.device();
    const bool nested = isNested(array);
    const unsigned int dataDrives = dataDriveCount(array);
    ShrinkType perGroup;
    ShrinkType parityGroups;
    if (capability.get() && capability->beginChild() != capability->endChild()) {
        const CapabilityPtr argument = *capability->beginChild();
        // The options store their type under the attribute named by the argument, so this name is
        // needed to tell them apart.
        const std::string name = SALOperationHandler::GetCapAttributeValue(argument, "ATTR_NAME_ATTRIBUTE_NAME");
        for (Core::Capability::ChildIterator node = argument->beginChild(); node != argument->endChild(); ++node) {
            // Points at the record to fill, so the reading code below serves both types. Nodes of
            // any other type are skipped.
            ShrinkType* type = (*node)->hasAttributeAndIs(name, "ATTR_VALUE_SHRINK_TYPE_ORIGINAL") ? &perGroup
                               : (*node)->hasAttributeAndIs(name, "ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS")
                                   ? &parityGroups
                                   : nullptr;
            if (!type)
                continue;
            type->offered = true;
            const CapabilityPtr selection = (*node)->beginChild() == (*node)->endChild() ? CapabilityPtr() : *(*node)->beginChild();
            type->maximum = number(SALOperationHandler::GetCapAttributeValue(selection, "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"));
            type->increment =
                number(SALOperationHandler::GetCapAttributeValue(selection, "ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT"));
        }
    }
    const std::string notNested = "STR_NOTE_SHRINK_ARRAY_NOT_NESTED|";
    // A plain array uses the per-group record only. With 6 data drives, a maximum of 2 and an
    // increment of 2, the message holds the minimum-drives key with "|4" and the not-nested key
    // with "|2".
    if (!nested) {
        Common::vector<std::string> texts;
        texts.push_back(keepText("STR_NOTE_SHRINK_MINIMUM_DRIVES", dataDrives, perGroup.maximum));
        // An increment of 1 places no restriction on the number of drives, so it is not mentioned.
        if (perGroup.increment != 1)
            texts.push_back(notNested + Conversion::toString(perGroup.increment));
        details->messages.push_back(OperationMessage("NOTE", texts));
        return;
    }
    push(details, "NOTE", "STR_NOTE_SHRINK_ARRAY_NESTED_RAID");
    if (perGroup.offered && parityGroups.offered) {
        // The records and their keys are matched by index, so the two arrays must be kept in the
        // same order. Parity groups come first, and each type becomes a message of its own.
        const ShrinkType* both[] = {&parityGroups, &perGroup};
        const char* keys[] = {"STR_NOTE_SHRINK_ARRAY_NPG|", "STR_NOTE_SHRINK_ARRAY_NDPG|"};
        for (int i = 0; i < 2; ++i) {
            Common::vector<std::string> texts;
            texts.push_back(keys[i] + Conversion::toString(both[i]->increment));
            texts.push_back("STR_BREAK");
            texts.push_back(keepText("STR_NOTE_SHRINK_MINIMUM_DRIVES_NESTED", dataDrives, both[i]->maximum));
            details->messages.push_back(OperationMessage("NOTE", texts));
        }
        return;
    }
    // Without either type there are no limits to word, so only the two general notes remain.
    if (!perGroup.offered && !parityGroups.offered)
        return;
    // Exactly one type is offered at this point, which is why testing the parity groups alone
    // settles the choice.
    const ShrinkType& only = parityGroups.offered ? parityGroups : perGroup;
    Common::vector<std::string> texts;
    texts.push_back(parityGroups.offered ? "STR_NOTE_SHRINK_ARRAY_NPG_ONLY" : "STR_NOTE_SHRINK_ARRAY_NDPG_ONLY");
    if (!parityGroups.offered)
        texts.push_back("STR_BREAK");
    texts.push_back(notNested + Conversion::toString(only.increment));
    details->messages.push_back(OperationMessage("NOTE", texts));
    push(details, "NOTE", keepText("STR_NOTE_SHRINK_MINIMUM_DRIVES", dataDrives, only.maximum));
}

// Adds notes for each transformation the page's control offers, in the order of the control's
// values. The table row of a value picks the wording, and the child controls of that value supply
// the limits.
void manageDataDrives(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const OperationControl* control = details->GetControl("ATTR_NAME_TRANSFORMATION_TYPE", false);
    // Without the control the list is empty and the loops below do not run, which is what allows
    // the control to be dereferenced in the second loop without another check.
    const Common::vector<std::string> values = control ? control->values : Common::vector<std::string>();
    // Counted ahead of the main loop because the wording of the first shrink already depends on
    // how many shrinks there are in total.
    int shrinkCount = 0;
    for (const std::string& value : values)
        if (isShrink(transformationOf(value).kind))
            ++shrinkCount;
    const DevicePtr& array = handler.device();
    // The null test has to come first, since isSasArray dereferences the array.
    const bool sas = array.get() && isSasArray(array);
    const bool spares = array.get() && array->hasAssociation("ASSOCIATION_SPARE_DRIVE");
    if (sas)
        mixedPortNote(parentOf(array), details);
    // A move and several shrinks may be offered together, but the note about removed drives should
    // appear only once, just before the first of them.
    bool transientNoted = false;
    for (const std::string& value : values) {
        const TransformationRow& row = transformationOf(value);
        const Transformation kind = row.kind;
        if (kind == OTHER)
            continue;
        if ((kind == MOVE || isShrink(kind)) && !transientNoted) {
            push(details, "NOTE", "STR_NOTE_REMOVED_DRIVES_WILL_BE_IN_TRANSIENT_STATE");
            transientNoted = true;
        }
        if (kind == MOVE) {
            if (spares)
                push(details, "WARNING", "STR_NOTE_MOVE_ARRAY_WILL_DROP_SPARES");
            // A move has no drive-count limits to report, so it leaves before the child controls
            // are read.
            continue;
        }
        const Limits limits = limitsOf(control->GetChildControls(value));
        // Replacing and mirroring state one drive count, taken from the minimum; maximum and
        // increment are ignored.
        if (kind == REPLACE || kind == MIRROR) {
            push(details, "NOTE",
                 withNumbers(kind == REPLACE ? "STR_NOTE_REPLACE_ARRAY_NUM_DRIVES" : "STR_NOTE_MIRROR_ARRAY_NUM_DRIVES",
                             {limits.minimum}));
        } else if (isShrink(kind)) {
            // The specific family is named only when there are shrinks to tell apart. A lone
            // SHRINK_NDPG is worded as "DRIVES", but next to SHRINK_NPG the two become "NDPG" and
            // "NPG". The plain shrink always uses "DRIVES".
            const char* family = kind == SHRINK || shrinkCount == 1 ? "DRIVES" : kind == SHRINK_NDPG ? "NDPG" : "NPG";
            push(details, "NOTE", shrinkText(family, limits));
        } else if (!(row.passOverOnes && limits.increment == 1 && limits.minimum == 1)) {
            // Only expansions get this far, which guarantees that both keys are set. Limits 2, 2
            // use the exact key with "|2", while 2, 6, 2 use the ranged key with "|2|6|2".
            push(details, "NOTE",
                 limits.minimum == limits.maximum
                     ? withNumbers(row.exact, {limits.minimum})
                     : withNumbers(row.ranged, {limits.minimum, limits.maximum, limits.increment}));
        }
    }
}

void replaceArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability) {
    mixedPortNote(parentOf(handler.device()), details);
    push(details, "NOTE", "STR_NOTE_REPLACE_ARRAY_TIME_CONSUMING");
    // The drive count and the capacity hint concern only a move to a new array, so the rule ends
    // here when that option is not offered.
    const CapabilityPtr groups = newArrayGroups(capability, "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY");
    if (!groups.get())
        return;
    const unsigned int dataDrives = dataDriveCount(handler.device());
    push(details, "NOTE", "STR_NOTE_REPLACE_ARRAY_NUMBER_OF_DRIVES|" + Conversion::toString(dataDrives));
    // Uses the same count as the note above, so the hint and the stated number of drives agree.
    if (wastesCapacity(dataDrives, groups))
        push(details, "NOTE", "STR_NOTE_REPLACE_ARRAY_WASTING_CAPACITY");
}

void healArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability) {
    mixedPortNote(parentOf(handler.device()), details);
    // The first child is dereferenced only after the check that there is one; otherwise the
    // pointer stays null.
    const CapabilityPtr drives =
        capability.get() && capability->beginChild() != capability->endChild() ? *capability->beginChild() : CapabilityPtr();
    // The maximum goes into the note as the text found in the capability, without conversion to a
    // number.
    push(details, "NOTE",
         "STR_NOTE_HEAL_ARRAY|" + SALOperationHandler::GetCapAttributeValue(drives, "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"));
}

void splitMirror(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& array = handler.device();
    // Two kinds of operation share this rule: creating a backup asks for confirmation in two
    // messages, while any other split gets a single question chosen by RAID level.
    if (handler.operationName() == "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP") {
        Common::vector<std::string> texts;
        // The spare warning is placed ahead of the backup warning within the same message, and
        // only when the array has spares.
        if (array.get() && array->hasAssociation("ASSOCIATION_SPARE_DRIVE"))
            texts.push_back("STR_WARNING_SPLIT_MIRROR_SPARE");
        texts.push_back("STR_WARNING_SPLIT_MIRROR_BACKUP");
        details->messages.push_back(OperationMessage("CONFIRM", texts));
        push(details, "CONFIRMNOTE", "STR_WARNING_SPLIT_MIRROR_BACKUP_QUESTION");
        return;
    }
    const Core::DeviceList drives = devicesBelow(array, kLogicalDrive);
    // The first logical drive found stands for the whole array. Without one, the RAID text is
    // empty, matches no row, and the general question is used.
    const std::string raid = drives.empty() ? std::string() : drives.front()->getValueFor("ATTR_NAME_RAID");
    const char* key = "STR_WARNING_SPLIT_MIRROR";
    for (const SplitRow& row : kSplits)
        if (raid == row.raid) {
            key = row.key;
            break;
        }
    push(details, "CONFIRMNOTE", key);
}

void manageSplitMirrorBackup(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& array = handler.device();
    // The rollback note applies to a primary split-mirror set only; the activation note follows
    // for every array.
    if (array.get() && array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY"))
        push(details, "NOTE", "STR_NOTE_ROLLBACK_TO_OFFLINE_DRIVE_ONLY");
    push(details, "NOTE", "STR_NOTE_ACTIVATE_BACKUP_ARRAY");
}

void moveLogicalDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability) {
    push(details, "NOTE", "STR_NOTE_MOVE_LOGICAL_DRIVE_TIME_CONSUMING");
    // The handler's device is the logical drive, so the array is its parent and the controller,
    // used further down, the parent of that.
    const DevicePtr array = parentOf(handler.device());
    // A count of one means the drive being moved is the only one in its array. The label is
    // escaped because it is free text placed inside the note.
    if (array.get() && devicesBelow(array, kLogicalDrive).size() == 1)
        push(details, "NOTE", "STR_NOTE_MOVE_LOGICAL_DRIVE_DELETE_ARRAY|" + labelText(array, "ATTR_NAME_ARRAY_LABEL"));
    const CapabilityPtr groups = newArrayGroups(capability, "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY");
    if (!groups.get())
        return;
    // Counts the drives of the array the logical drive is in now, which is the number the new
    // array is compared against.
    const unsigned int dataDrives = dataDriveCount(array);
    push(details, "NOTE", "STR_NOTE_MOVE_LOGICAL_DRIVE_NUMBER_OF_DRIVES|" + Conversion::toString(dataDrives));
    const DevicePtr controller = parentOf(array);
    // Makes the same test as mixedPortNote but adds a note worded for the move.
    if (isArrayController(controller) && controller->hasAttribute("ATTR_NAME_MULTI_PATH_SUPPORTED"))
        push(details, "NOTE", "STR_NOTE_MOVE_LOGICAL_DRIVE_DUAL_DOMAIN");
    if (wastesCapacity(dataDrives, groups))
        push(details, "NOTE", "STR_NOTE_MOVE_LOGICAL_DRIVE_WASTING_CAPACITY");
    for (Core::Capability::ChildIterator group = groups->beginChild(); group != groups->endChild(); ++group) {
        if ((*group)->beginChild() == (*group)->endChild())
            continue;
        // Started afresh for each group, so that drives are compared only with others of the same
        // group.
        SALOperationHandler::IdList ids;
        const CapabilityPtr candidates = *(*group)->beginChild();
        for (Core::Capability::ChildIterator drive = candidates->beginChild(); drive != candidates->endChild(); ++drive)
            ids.push_back(SALOperationHandler::GetCapAttributeValue(*drive, "ATTR_NAME_UNIQUE_ID"));
        // One affected group is enough, and returning here keeps the note from being repeated for
        // later groups. Any note added after this loop would be skipped in that case.
        if (SALOperationHandler::DrivesAcrossBootConnector(ids)) {
            push(details, "NOTE", "STR_NOTE_MOVE_LOGICAL_DRIVE_INCOMPATIBLE_PORT_TYPE");
            return;
        }
    }
}

} // namespace Notes
} // namespace VEKSAL
