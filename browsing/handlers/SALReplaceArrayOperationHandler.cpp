/*
 * Builds the spare drive selector from the capability tree. argumentsNode picks the node whose
 * children are the arguments; each argument's attributes give its name and selection limits, its
 * children the drive values. The shared helpers read and mark those values, and the drive filter
 * is derived from them at the end.
 */
#include "browsing/handlers/SALReplaceArrayOperationHandler.h"

#include <string>

#include "browsing/handlers/SALHandlerHelpers.h"
#include "browsing/operations/SALOperationCatalogues.h"
#include "core/CapabilityFinder.h"

namespace VEKSAL {

namespace {

std::string text(const Core::Attribute& attribute) { return attribute.second.text(); }

// The first rebuild mode value when the capability offers the mode, else
// the capability itself.
CapabilityPtr argumentsNode(const CapabilityPtr& capability) {
    Core::CapabilityFinder finder(capability);
    finder.Add(Core::Attribute("ATTR_NAME_ATTRIBUTE_NAME", Core::AttributeValue(std::string("ATTR_NAME_SPARE_REBUILD_MODE"))));
    Core::CapabilityFinder::CapabilityList modes;
    finder.find(modes);
    if (modes.empty())
        return capability;
    CapabilityPtr mode = modes.front();
    // A mode without values gives an empty pointer, not the capability, so the caller then returns
    // no controls at all.
    return mode->beginChild() == mode->endChild() ? CapabilityPtr() : *mode->beginChild();
}

} // namespace

OperationControls SALReplaceArrayOperationHandler::GetOperationControls(CapabilityPtr capability) {
    OperationControls result;
    OperationControl control;
    control.name = control.label = "STR_MSG_SEL_SPARES";
    control.AddAttribute("CONTROL_TYPE", "DriveSelector");
    control.AddAttribute("DATA_TYPE", "DeviceID");
    control.AddAttribute("CARDINALITY", "Multiple");
    control.AddAttribute("USE_INTERFACE_FILTER", "Yes");
    CapabilityPtr node = capability.get() ? argumentsNode(capability) : CapabilityPtr();
    if (!node.get())
        return result;
    for (auto argument = node->beginChild(); argument != node->endChild(); ++argument) {
        std::string attributeName;
        // The attributes are read before the children, because attributeName is needed to find the
        // text in the value nodes.
        for (auto a = (*argument)->beginAttribute(); a != (*argument)->endAttribute(); ++a) {
            if (a->first == "ATTR_NAME_ATTRIBUTE_NAME")
                attributeName = text(*a);
            else if (a->first == "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM")
                control.AddAttribute("MAXIMUM_SELECTION", text(*a));
            else if (a->first == "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM")
                control.AddAttribute("MINIMUM_SELECTION", text(*a));
        }
        int position = 0;
        // position counts the argument's value nodes from 0, marked or not, so a marked third node
        // is reported as 2.
        for (auto v = (*argument)->beginChild(); v != (*argument)->endChild(); ++v, ++position) {
            const VEKSAL_PRIVATE::_SALValueNode read = VEKSAL_PRIVATE::_SALReadValueNode(*v, attributeName);
            VEKSAL_PRIVATE::_SALMarkValue(control, read, position, true);
            control.values.push_back(read.value);
        }
        // The filter is built from a separate copy of the values, taken once this argument's
        // values have all been added.
        const Common::vector<std::string> values = control.values;
        VEKSAL_PRIVATE::_SALGetPhysicalDriveFilters(values, control.filter);
        result.push_back(control);
    }
    return result;
}

} // namespace VEKSAL
