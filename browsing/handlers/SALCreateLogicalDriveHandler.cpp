/*
 * Turns the capability tree for creating a logical drive into nested controls, and supplies the
 * buttons and result page around them. A CreationWalk goes through the tree depth first,
 * remembering the RAID level and parity groups it has met so that each stripe size can be shown
 * with its full-stripe size. The functions at the end, for the buttons and for finding the created
 * drive, are shared with the caching logical drive handler.
 */
#include "browsing/handlers/SALCreateLogicalDriveHandler.h"

#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALHandlerHelpers.h"
#include "browsing/operations/SALOperationCatalogues.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "storage/schema/LogicalDrive.h"

namespace VEKSAL {

namespace {

const char* const kRaid = "ATTR_NAME_RAID";
const char* const kParityGroups = "ATTR_NAME_PARITY_GROUP_COUNT";
const char* const kStripe = "ATTR_NAME_STRIPE_SIZE_KB";

// Skipped at each depth of the tree, along with everything below them.
const char* const kPassedOver[] = {"ATTR_NAME_AUTO_REENUMERATE",   "ATTR_NAME_VOLUME_VISIBLE",
                                   "ATTR_NAME_VOLUMES_TO_CREATE",  "ATTR_NAME_LOGICAL_DRIVE_NAME",
                                   "ATTR_NAME_USEABLE_BLOCKS_MODIFIER", "ATTR_NAME_STRIPE_SIZE"};

struct ControlTypeRow {
    const char* argument;
    const char* controlType;
    const char* dataType;
};

// An argument without a row here still gets a control, but one without control type, data type or
// cardinality.
const ControlTypeRow kControlTypes[] = {
    {kRaid, "Radio", "String"},
    {"ATTR_NAME_ARRAY_ACCELERATOR", "Toggle", "String"},
    {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "Radio", "String"},
    {kStripe, "SelectTable", "Integer"},
    {"ATTR_NAME_SECTORS", "Radio", "Integer"},
    {kParityGroups, "Dropdown", "Integer"},
    {"ATTR_NAME_PARITY_INITIALIZATION_METHOD", "Radio", "String"},
    {"ATTR_NAME_VOLUME_SIZE_KB", "SizeControl", "Integer"},
    {"ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME", "Radio", "String"},
    {"ATTR_NAME_ENCRYPTION_MYROLE", "Radio", "String"},
    {"ATTR_NAME_ENCRYPTION_PASSWORD", "Password", "String"},
    {"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED", "Radio", "String"},
};

std::string text(const Core::Attribute& attribute) { return attribute.second.text(); }

// One page build: the RAID level and parity group count last met carry from
// the RAID and parity choices to the stripe sizes walked after them, nested
// choices included, and start afresh with every page.
struct CreationWalk {
    Common::shared_ptr<Core::Device> array;
    std::string raid;
    // Starts at 1 for a page and drops to 0 at each RAID level, until a parity choice below that
    // level sets it.
    int parityGroups;

    OperationControls controlsBelow(const CapabilityPtr& node);
    std::string stripeChoice(const std::string& value) const;
};

// The stripe size and the full-stripe size it gives on the array's data
// drives; the plain size when the device has no data drives to count.
std::string CreationWalk::stripeChoice(const std::string& value) const {
    Common::shared_ptr<Core::DeviceAssociation> data;
    if (array.get() && array->hasAssociation("ASSOCIATION_DATA_DRIVE"))
        data = array->getAssociation("ASSOCIATION_DATA_DRIVE");
    if (!data.get())
        return value;
    const int stripe = Conversion::toNumber<int>(value);
    const long long multiplier = Schema::LogicalDrive::CalcUserFullStripeMultiplier(
        static_cast<unsigned short>(data->size()), raid, static_cast<unsigned short>(parityGroups));
    // Widened before multiplying so the product is not limited to the range of int. A stripe of
    // 256 with a multiplier of 3 gives "256|768"; a negative product is shown as 0.
    const long long full = static_cast<long long>(stripe) * multiplier;
    return std::to_string(stripe) + "|" + std::to_string(static_cast<unsigned long long>(full < 0 ? 0 : full));
}

// Argument and value nodes alternate in the tree: the children of this node are arguments, their
// children are values, and a value may have arguments of its own, which the recursion handles. A
// null node gives no controls.
OperationControls CreationWalk::controlsBelow(const CapabilityPtr& node) {
    OperationControls result;
    if (!node.get())
        return result;
    for (auto child = node->beginChild(); child != node->endChild(); ++child) {
        const CapabilityPtr argument = *child;
        if (VEKSAL_PRIVATE::_SALNamed(kPassedOver, argument->getValueFor("ATTR_NAME_ATTRIBUTE_NAME")))
            continue;
        OperationControl control;
        for (auto a = argument->beginAttribute(); a != argument->endAttribute(); ++a) {
            if (a->first == "ATTR_NAME_ATTRIBUTE_NAME") {
                control.name = control.label = text(*a);
                // The name is matched as soon as it is read, so the order of the attributes does
                // not matter.
                for (const ControlTypeRow& row : kControlTypes)
                    if (control.name == row.argument) {
                        control.AddAttribute("CONTROL_TYPE", row.controlType);
                        control.AddAttribute("DATA_TYPE", row.dataType);
                        control.AddAttribute("CARDINALITY", "Single");
                    }
            } else if (a->first == "ATTR_NAME_MAXIMUM_VALUE") {
                control.AddAttribute("MAXIMUM_VALUE", text(*a));
            } else if (a->first == "ATTR_NAME_MINIMUM_VALUE") {
                control.AddAttribute("MINIMUM_VALUE", text(*a));
            }
        }
        int position = 0;
        // The position counts every value node, including those without a name that add nothing to
        // the list.
        for (auto v = argument->beginChild(); v != argument->endChild(); ++v, ++position) {
            VEKSAL_PRIVATE::_SALValueNode read = VEKSAL_PRIVATE::_SALReadValueNode(*v, control.name);
            if (read.named) {
                // The state is updated before the recursion below, so stripe sizes nested under
                // this RAID level or parity count are worked out with it. Siblings that follow see
                // the last value met.
                if (control.name == kRaid) {
                    raid = read.value;
                    parityGroups = 0;
                } else if (control.name == kParityGroups) {
                    parityGroups = Conversion::toNumber<int>(read.value);
                } else if (control.name == kStripe && !raid.empty()) {
                    // Before any RAID level has been met the stripe size stays plain. The text is
                    // replaced before it is listed, so the list and the nested controls below use
                    // the same value.
                    read.value = stripeChoice(read.value);
                }
                control.values.push_back(read.value);
            }
            VEKSAL_PRIVATE::_SALMarkValue(control, read, position, false);
            OperationControls nested = controlsBelow(*v);
            // Nested controls are tied to the value's text, and a value without any gets no entry.
            if (!nested.empty())
                control.AddValueControl(read.value, nested);
        }
        result.push_back(control);
    }
    return result;
}

const VEKSAL_PRIVATE::EmptyArrayCancel kDeleteNewArray = {"OPERATION_WRITE_DELETE_ARRAY",
                                                          "STR_WARNING_DELETE_NEW_ARRAY_NO_LOGICAL_DRIVE",
                                                          "STR_WARNING_DELETE_NEW_ARRAY_NO_LOGICAL_DRIVE_QUESTION"};

} // namespace

OperationControls SALCreateLogicalDriveHandler::GetOperationControls(CapabilityPtr capability) {
    // A new walk for each call, so no RAID level from an earlier page carries over.
    CreationWalk walk = {m_pDevice, std::string(), 1};
    return walk.controlsBelow(capability);
}

Common::vector<OperationButton> SALCreateLogicalDriveHandler::GetOperationButtons() {
    return VEKSAL_PRIVATE::_SALCreationButtons(m_sOperationName, m_pDevice, kDeleteNewArray);
}

void SALCreateLogicalDriveHandler::FormatOutput(Core::OperationReturn ret, DetailsPtr details) {
    Common::shared_ptr<Core::Device> drive = VEKSAL_PRIVATE::_SALCreatedLogicalDrive(ret);
    // If no drive was created, the page is about the master device instead of the drive's array.
    Common::shared_ptr<Core::Device> shown = drive.get() ? drive->pParent() : VEKSAL_PRIVATE::SALGlobals.m_deviceManager.master();
    // Set before the details are built, since _SALGetNewArrayDetails is not told the device. A
    // null device gives an empty id.
    VEKSAL_PRIVATE::_SALSetOperationDevice(shown.get() ? shown->getValueFor("ATTR_NAME_UNIQUE_ID") : std::string());
    VEKSAL_PRIVATE::_SALGetNewArrayDetails(details, "STR_CREATE_LOGICAL_DRIVE_SUCCESSFUL");
    details->resultKind = "ExecutedWithMessage";
    details->SetAllTypesInvalid();
}

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

// The first button runs the creation. What Cancel does depends on whether the device already holds
// a logical drive.
Common::vector<VEKSAL::OperationButton> _SALCreationButtons(const std::string& operation,
                                                            const Common::shared_ptr<Core::Device>& device,
                                                            const EmptyArrayCancel& cancel) {
    Common::vector<VEKSAL::OperationButton> buttons;
    VEKSAL::OperationButton execute(operation, true, VEKSAL::ButtonActionExecute);
    execute.operation = operation;
    buttons.push_back(execute);
    // With a logical drive present the array is in use, so Cancel just closes the page.
    if (!_SALDevicesOfType(device, "ATTR_VALUE_TYPE_LOGICAL_DRIVE").empty()) {
        buttons.push_back(_SALDismissButton("STR_CANCEL", false));
        return buttons;
    }
    // On an array with no logical drive, Cancel runs the caller's delete operation, after a
    // confirmation that carries the warning and the question.
    VEKSAL::OperationButton deletion("STR_CANCEL", false, VEKSAL::ButtonActionComfirmExecute);
    deletion.operation = cancel.deleteOperation;
    deletion.messages.push_back(VEKSAL::OperationMessage("CONFIRM", cancel.confirm));
    deletion.messages.push_back(VEKSAL::OperationMessage("CONFIRMNOTE", cancel.question));
    buttons.push_back(deletion);
    return buttons;
}

Common::shared_ptr<Core::Device> _SALCreatedLogicalDrive(const Core::OperationReturn& ret) {
    const int number = Conversion::toNumber<int>(ret.getValueFor("ATTR_NAME_DRIVE_NUMBER"));
    // A negative number means there is no drive to look up, and callers must handle the null
    // result. Zero is a valid number.
    if (number < 0)
        return Common::shared_ptr<Core::Device>();
    // The search starts at the master device rather than the operation device, so it does not
    // depend on where the operation began.
    return _SALLogicalDriveNumbered(SALGlobals.m_deviceManager.master(), std::to_string(number));
}

} // namespace VEKSAL_PRIVATE
