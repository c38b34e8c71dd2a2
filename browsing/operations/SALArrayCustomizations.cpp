/*
 * Edits the control tree of array and logical drive pages in place, as each function here receives
 * the shared details object and returns nothing. The selection prompt and the destination choice
 * find their work in tables keyed by operation name, while the others apply fixed edits to the
 * page they are given. Controls are mostly found by name at the top level, and a null pointer from
 * that lookup means the page lacks the control and the edit is skipped. The device argument is not
 * read here; the caching page asks the master device in SALGlobals instead.
 */
#include "browsing/operations/SALFinalCustomizations.h"

#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALRaidCachePolicyMerger.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef VEKSAL::DetailsPtr DetailsPtr;

// The same name is used for the picker at the top level and for the pickers nested below the
// values of a destination type.
const char* const kSelector = "ATTR_NAME_UNIQUE_ID";

// One line of the prompt table. The further step runs after the label is changed, and nullptr
// means that the label is all the row changes.
struct PromptRow {
    const char* operation;
    const char* label;
    void (*further)(DetailsPtr details);
};

// A choice with a single option leaves nothing to decide, so it is taken out of sight. Only the
// display type changes; the control and its value stay in the tree.
void hideSingle(DetailsPtr details, const char* name) {
    VEKSAL::OperationControl* control = _SALTopControl(details, name);
    if (control && VEKSAL::ControlHasSingleOption(*control))
        control->displayType = "HIDDEN";
}

void expandType(DetailsPtr details) { hideSingle(details, "ATTR_NAME_EXPAND_TYPE"); }

// The shrink selector's limits complemented against its number of values,
// held to 0..n when a limit lies beyond the values.
void shrinkLimits(DetailsPtr details) {
    hideSingle(details, "ATTR_NAME_SHRINK_TYPE");
    VEKSAL::OperationControl* type = _SALTopControl(details, "ATTR_NAME_SHRINK_TYPE");
    if (!type)
        return;
    for (auto& entry : type->valueControls) {
        if (entry.second.empty())
            continue;
        // The selector is taken by position, as the first child of each value, so another control
        // placed in front of it would get the new limits instead. Values without children were
        // skipped above.
        VEKSAL::OperationControl& selector = entry.second[0];
        const long long n = static_cast<long long>(selector.values.size());
        // Both old limits are read before either is written, because the new minimum comes from
        // the old maximum and the other way round. With 8 values and limits 1 to 3, the new limits
        // are 8 - 3 = 5 and 8 - 1 = 7. A second run would turn them back into 1 to 3, so this must
        // run once per page.
        const long long lowest = Conversion::toNumber<int>(selector.GetAtrributeValue("MINIMUM_SELECTION"));
        const long long highest = Conversion::toNumber<int>(selector.GetAtrributeValue("MAXIMUM_SELECTION"));
        // The signed type lets a difference fall below zero, where an unsigned size would wrap.
        // With 8 values and a maximum of 10, 8 - 10 = -2 is held to 0.
        const auto held = [n](long long value) { return value < 0 ? 0 : value > n ? n : value; };
        selector.ChangeAtrributeValue("MINIMUM_SELECTION", Conversion::toString(static_cast<int>(held(n - highest))));
        selector.ChangeAtrributeValue("MAXIMUM_SELECTION", Conversion::toString(static_cast<int>(held(n - lowest))));
    }
}

const PromptRow kPrompts[] = {
    {"OPERATION_WRITE_MANAGE_DATA_DRIVES", "STR_MSG_SEL_PDRIVES", nullptr},
    {"OPERATION_WRITE_MANAGE_SPARE_DRIVE", "STR_MSG_SEL_SPARES", nullptr},
    {"OPERATION_WRITE_MOVE_ARRAY", "STR_PDRIVE_SELECT_FOR_MOVE", nullptr},
    {"OPERATION_WRITE_HEAL_ARRAY", "STR_PDRIVE_SELECT_FOR_HEAL_ARRAY", nullptr},
    {"OPERATION_WRITE_CREATE_CACHING_ARRAY", "STR_SELECT_PD_FOR_CACHE_ARRAY", nullptr},
    {"OPERATION_WRITE_EXPAND_ARRAY", "STR_MSG_SEL_PDRIVES_FOR_EXPAND", expandType},
    {"OPERATION_WRITE_SHRINK_ARRAY", "STR_MSG_SEL_PDRIVE_FOR_SHRINK", shrinkLimits},
};

// The type control of a destination choice and its new-array value.
const char* const kDestinations[][3] = {
    {"OPERATION_WRITE_REPLACE_ARRAY", "ATTR_NAME_REPLACE_TYPE", "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY"},
    {"OPERATION_WRITE_MOVE_LOGICAL_DRIVE", "ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY"},
};

// Takes any control name and searches the page's top-level list; the caching page uses it for the
// usable blocks.
void hideStripes(DetailsPtr details, const char* name) { details->HideControl(name, true, details->controls); }

} // namespace

void _SALSelectionPrompt(const std::string& operation, const SALCustomizedDevice&, DetailsPtr details) {
    for (const PromptRow& row : kPrompts)
        if (operation == row.operation) {
            details->ChangeControlLabel(kSelector, row.label);
            if (row.further)
                row.further(details);
            return;
        }
}

// Handles two page shapes. A type control with one option is hidden and the page's own picker is
// labelled for that option. With several options the type stays visible, and the picker below each
// option gets its own label.
void _SALDestinationChoice(const std::string& operation, const SALCustomizedDevice&, DetailsPtr details) {
    for (const auto& row : kDestinations) {
        if (operation != row[0])
            continue;
        VEKSAL::OperationControl* type = _SALTopControl(details, row[1]);
        if (!type)
            return;
        const std::string newArray = row[2];
        if (VEKSAL::ControlHasSingleOption(*type)) {
            type->displayType = "HIDDEN";
            if (type->values[0] == newArray) {
                details->ChangeControlLabel(kSelector, "STR_CREATE_NEW_ARRAY");
                return;
            }
            details->ChangeControlLabel(kSelector, "STR_SEL_DEST_ARRAY");
            // An existing destination is one array, hence the single-device picker. The new-array
            // case leaves the picker's type as it was.
            details->SetControlType(kSelector, "SingleDeviceSelector");
            return;
        }
        for (auto& entry : type->valueControls) {
            if (entry.first == newArray) {
                // Passing the value's child list limits the change to the picker below this value,
                // so the pickers of the other values keep their own text.
                details->ChangeControlLabel(kSelector, "STR_CREATE_NEW_ARRAY", entry.second);
                continue;
            }
            details->ChangeControlLabel(kSelector, "STR_SEL_DEST_ARRAY", entry.second);
            details->SetControlType(kSelector, "SingleDeviceSelector", entry.second);
        }
        return;
    }
}

void _SALSplitMirror(const std::string& operation, const SALCustomizedDevice&, DetailsPtr details) {
    details->displayType = "POPUP";
    details->HideControl(kSelector, true);
    // Splitting an array also hides the backup volume choice; for other operations that control is
    // left alone.
    if (operation == "OPERATION_WRITE_SPLIT_ARRAY")
        details->HideControl("ATTR_NAME_HIDE_BACKUP_VOLUME", true);
}

void _SALJoinArray(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    details->SetControlDisplayType(kSelector, "HIDDEN");
    VEKSAL::OperationControl* selector = _SALTopControl(details, kSelector);
    // Only the children of the first value are hidden, and the check for an empty list protects
    // the access to entry 0.
    if (selector && !selector->valueControls.empty())
        for (VEKSAL::OperationControl& control : selector->valueControls[0].second)
            control.displayType = "HIDDEN";
    details->SetControlDisplayType("ATTR_NAME_EXPOSE_JOIN_VOLUME", "HIDDEN");
}

void _SALBootVolume(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    details->SetControlType("ATTR_NAME_BOOT_VOLUME_PRECEDENCE", "BootVolumeSelector");
}

void _SALExtendLogicalDrive(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    if (details->HasControl("ATTR_NAME_USEABLE_BLOCKS", false))
        details->HideControl("ATTR_NAME_USEABLE_BLOCKS", true);
}

void _SALMigrateLogicalDrive(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    hideStripes(details, "ATTR_NAME_STRIPE_SIZE");
}

void _SALCreateLogicalDrive(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    VEKSAL::OperationControl* provisioning = _SALTopControl(details, "ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED");
    // Acts only when the current index is 1. Value and index are changed together, for current and
    // default alike, so that they keep naming the same option; this relies on the TRUE value
    // standing first in the list.
    if (provisioning && provisioning->GetAtrributeValue("CURRENT_VALUE_INDEX") == "1") {
        provisioning->ChangeAtrributeValue("CURRENT_VALUE", "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE");
        provisioning->ChangeAtrributeValue("DEFAULT_VALUE", "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE");
        provisioning->ChangeAtrributeValue("CURRENT_VALUE_INDEX", "0");
        provisioning->ChangeAtrributeValue("DEFAULT_VALUE_INDEX", "0");
    }
    VEKSAL::OperationControl* plaintext = _SALTopControl(details, "ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME");
    if (!plaintext || plaintext->valueControls.empty())
        return;
    VEKSAL::OperationControls* children = _SALChildList(*plaintext, "ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE");
    // The label is compared, not the name, so a first child that already has another label keeps
    // it.
    if (children && !children->empty() && (*children)[0].label == "ATTR_NAME_ENCRYPTION_PASSWORD")
        (*children)[0].label = "STR_CRYPTO_PASSWORD";
}

void _SALCachingLogicalDrive(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    Common::shared_ptr<Core::Device> master = SALGlobals.m_deviceManager.master();
    VEKSAL::OperationControl* primary = _SALTopControl(details, "ATTR_NAME_PRIMARY_LUN_TO_CACHE");
    // Caching version 1 only switches the primary control to a single-device picker and merges no
    // cache policies. In the other cases, a missing master included, the RAID controls below the
    // primary control's values are merged, or the top-level RAID control when there is no primary
    // control.
    if (master.get() && master->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_VERSION", "1")) {
        if (primary)
            primary->SetControlType("SingleDeviceSelector");
    } else if (primary) {
        LocalMerger merger;
        for (auto& entry : primary->valueControls)
            for (VEKSAL::OperationControl& control : entry.second)
                if (control.name == "ATTR_NAME_RAID")
                    merger.MergeRaidCachePolicyControls(control);
        details->SetControlType("ATTR_NAME_PRIMARY_LUN_TO_CACHE", "SingleDeviceSelector");
    } else if (VEKSAL::OperationControl* raid = _SALTopControl(details, "ATTR_NAME_RAID")) {
        LocalMerger().MergeRaidCachePolicyControls(*raid);
    }
    hideStripes(details, "ATTR_NAME_USEABLE_BLOCKS");
}

} // namespace VEKSAL_PRIVATE
