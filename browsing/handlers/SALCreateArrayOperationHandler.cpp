/*
 * Builds the drive selector for creating an array and, once the array exists, leads on to creating
 * a logical drive on it. The selector's name, limits, default interface, drive ids and filters
 * come from walking the capability tree. FormatOutput passes the result to _SALNewArrayPage,
 * except for the operation that kRaid0 names, which keeps the base handler's output. The follow-up
 * page learns which array it concerns from the global operation device, so that has to be set
 * before its handler is asked for.
 */
#include "browsing/handlers/SALCreateArrayOperationHandler.h"

#include "browsing/lists/SALDeviceLists.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALHandlerHelpers.h"
#include "browsing/operations/SALOperationCatalogues.h"
#include "foundation/Conversion.h"

namespace VEKSAL {

namespace {

const char* const kRaid0 = "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0";

struct SelectorNames {
    const char* operation; // empty: every other operation
    const char* name;
    const char* label;
};

// Searched from the top and the first match wins, so the row with the empty operation must stay
// last.
const SelectorNames kSelectorNames[] = {
    {kRaid0, "STR_MSG_SEL_PDRIVES_FOR_ARRAY_AND_RAID0", "STR_MSG_SEL_PDRIVES_FOR_ARRAY_AND_RAID0"},
    {"OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY", "STR_MSG_SEL_PDRIVES_FOR_ARRAY", "STR_MSG_SEL_PDRIVES_FOR_ARRAY_BOOT"},
    {"", "STR_MSG_SEL_PDRIVES_FOR_ARRAY", "STR_MSG_SEL_PDRIVES_FOR_ARRAY"},
};

std::string text(const Core::Attribute& attribute) { return attribute.second.text(); }

} // namespace

OperationControls SALCreateArrayOperationHandler::GetOperationControls(CapabilityPtr capability) {
    OperationControls result;
    OperationControl control;
    for (const SelectorNames& row : kSelectorNames)
        if (!*row.operation || m_sOperationName == row.operation) {
            control.name = row.name;
            control.label = row.label;
            break;
        }
    control.AddAttribute("CONTROL_TYPE", "DriveSelector");
    control.AddAttribute("DATA_TYPE", "DeviceID");
    control.AddAttribute("CARDINALITY", "Multiple");
    control.AddAttribute("USE_INTERFACE_FILTER", "Yes");
    control.AddAttribute("INCREMENT", "1");
    // Without a capability there is no selector at all, rather than one with no drives.
    if (!capability.get())
        return result;
    // The tree is walked four levels down: arguments, interfaces, groups of drives, and single
    // drives whose ids become the values.
    for (auto argument = capability->beginChild(); argument != capability->endChild(); ++argument) {
        bool maximumTaken = false, minimumTaken = false;
        for (auto interface = (*argument)->beginChild(); interface != (*argument)->endChild(); ++interface) {
            std::string defaultText;
            // The default flag and the interface name may come in either order, so both are
            // collected before either is used.
            bool isDefault = false;
            for (auto a = (*interface)->beginAttribute(); a != (*interface)->endAttribute(); ++a) {
                if (a->first == "ATTR_NAME_DEFAULT_VALUE" && text(*a) == "ATTR_VALUE_DEFAULT_VALUE_TRUE")
                    isDefault = true;
                else if (a->first == "ATTR_NAME_INTERFACE")
                    defaultText = text(*a);
            }
            if (isDefault)
                control.AddAttribute("DEFAULT_VALUE", defaultText);
            for (auto drives = (*interface)->beginChild(); drives != (*interface)->endChild(); ++drives) {
                // Once a group has given either limit, later groups are not read for limits, so a
                // maximum and a minimum come from the same group.
                if (!maximumTaken && !minimumTaken)
                    for (auto a = (*drives)->beginAttribute(); a != (*drives)->endAttribute(); ++a) {
                        if (a->first == "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM" && !maximumTaken) {
                            control.AddAttribute("MAXIMUM_SELECTION", text(*a));
                            maximumTaken = true;
                        } else if (a->first == "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM" && !minimumTaken) {
                            control.AddAttribute("MINIMUM_SELECTION", text(*a));
                            minimumTaken = true;
                        }
                    }
                for (auto drive = (*drives)->beginChild(); drive != (*drives)->endChild(); ++drive)
                    for (auto a = (*drive)->beginAttribute(); a != (*drive)->endAttribute(); ++a)
                        if (a->first == "ATTR_NAME_UNIQUE_ID")
                            control.values.push_back(text(*a));
            }
        }
        const Common::vector<std::string> options = control.values;
        // The two kinds of operation filter the same ids differently, though both start from the
        // ids gathered above.
        if (m_sOperationName == kRaid0)
            VEKSAL_PRIVATE::_SALGetUnassignedDriveFilters(options, control.filter);
        else
            VEKSAL_PRIVATE::_SALGetPhysicalDriveFilters(options, control.filter);
        result.push_back(control);
    }
    return result;
}

void SALCreateArrayOperationHandler::FormatOutput(Core::OperationReturn ret, DetailsPtr details) {
    if (m_sOperationName == kRaid0) {
        SALOperationHandler::FormatOutput(ret, details);
        return;
    }
    VEKSAL_PRIVATE::_SALNewArrayPage(ret, details, "OPERATION_WRITE_CREATE_LOGICAL_DRIVE");
}

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

void _SALNewArrayPage(const Core::OperationReturn& ret, VEKSAL::DetailsPtr details, const std::string& followUp) {
    const int position = Conversion::toNumber<int>(ret.getValueFor("ATTR_NAME_ARRAY_NUMBER"));
    // Also keeps the cast to an unsigned size below from turning a negative position into a huge
    // one.
    if (position < 0)
        return;
    // The arrays are looked up below the first operation device, so this must happen before that
    // device is replaced further down.
    _SALDeviceManager& manager = SALGlobals.m_deviceManager;
    Core::DeviceList arrays =
        _SALDevicesOfType(manager.GetDevicePtr(_SALFirstOperationDevice()), "ATTR_VALUE_TYPE_ARRAY");
    // Positions count from 0: with three arrays, 2 is the last and 3 gets the plain success page.
    if (static_cast<std::size_t>(position) >= arrays.size()) {
        details->messages.clear();
        details->messages.push_back(VEKSAL::OperationMessage("NOTE", "STR_EXECUTE_SUCCESS"));
        details->buttons.clear();
        details->buttons.push_back(_SALDismissButton("STR_DISMISS", true));
        details->resultKind = "ExecutedWithMessage";
        details->SetAllTypesInvalid();
        return;
    }
    Core::DeviceList::iterator at = arrays.begin();
    std::advance(at, position);
    Common::shared_ptr<Core::Device> array = *at;
    // Refreshed before its id is read and before the follow-up page is built from it.
    array->Refresh();
    const std::string id = array->getValueFor("ATTR_NAME_UNIQUE_ID");
    // Registered before it becomes the operation device, so that a lookup by this id can find it.
    manager.RegisterDevice(id, array);
    _SALSetOperationDevice(id);
    // The factory is given only the operation name; the array is passed on through the operation
    // device set above.
    VEKSAL::HandlerPtr next = SALGlobals.m_operationFactory->GetOperationHandler(followUp);
    details->Copy(next->GetOperationDetails());
    // Marked after the copy, so the copied page cannot undo it.
    details->SetAllTypesInvalid();
}

} // namespace VEKSAL_PRIVATE
