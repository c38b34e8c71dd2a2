/*
 * Builds dashboard rows out of cells, which hold elements made of a type and an ordered list of
 * name and value pairs. Each Add method composes one element through elementWith, wraps it in a
 * cell and appends that to the row. Links differ: they pass through placeLink, which can add them
 * to an existing cell instead. The operation link overloads all end in one method that asks the
 * device whether the operation is available and chooses between an action link and an unavailable
 * link.
 */
#include "browsing/status/SALDashboard.h"

namespace VEKSAL {

namespace {

const char* const DISPLAY_LABEL = "DISPLAY_LABEL";

// Attributes keep the order of the pairs, and a repeated name would be kept twice, since
// AddAttribute only appends.
DashboardElement elementWith(const char* type, const Common::vector<Common::pair<std::string, std::string> >& pairs) {
    DashboardElement element(type);
    for (const Common::pair<std::string, std::string>& pair : pairs)
        element.AddAttribute(pair.first, pair.second);
    return element;
}

typedef Common::pair<std::string, std::string> Pair;

// Lets call sites write their attributes as a braced list; the order of that list becomes the
// attribute order of the element.
Common::vector<Pair> pairs(std::initializer_list<Pair> list) {
    Common::vector<Pair> made;
    for (const Pair& pair : list)
        made.push_back(pair);
    return made;
}

} // namespace

// Does not look for an existing attribute of the same name; replacing a value is the job of
// ChangeAtrributeValue.
void DashboardElement::AddAttribute(const std::string& attributeName, std::string value) {
    attributes.push_back(Pair(attributeName, value));
}

// Changes the first attribute with this name and stops, so later duplicates keep their values. An
// unknown name changes nothing and adds nothing.
void DashboardElement::ChangeAtrributeValue(const std::string& attributeName, const std::string& value) {
    for (Pair& pair : attributes)
        if (pair.first == attributeName) {
            pair.second = value;
            return;
        }
}

// The display type goes back to "NORMAL" rather than to an empty string, unlike name and type.
void DashboardElement::Clear() {
    name.clear();
    type.clear();
    displayType = "NORMAL";
    attributes = Common::vector<Pair>();
}

// The cell is given an element of type EMPTY, so it is not left without elements.
void DashboardRow::AddEmptyCell(const std::string& cellType) {
    DashboardCell cell(cellType);
    cell.AddElement(DashboardElement("EMPTY"));
    AddCell(cell);
}

void DashboardRow::AddStatusCell(const std::string& label, const std::string& level) {
    DashboardCell cell("STATUS");
    cell.AddElement(elementWith("STATUS", pairs({{DISPLAY_LABEL, label}, {"STATUS_LEVEL", level}})));
    AddCell(cell);
}

// The element is a CONTROL, but it sits in a cell of type STATUS. The enabled flag is written as
// the text "True" or "False".
void DashboardRow::AddToggleCell(const std::string& left, const std::string& right, const std::string& current,
                                 bool enabled, const std::string& action, const std::string& actionParam) {
    DashboardElement toggle = elementWith("CONTROL", pairs({{"CONTROL_TYPE", "Toggle"},
                                                            {"TOGGLE_LEFT_VALUE", left},
                                                            {"TOGGLE_RIGHT_VALUE", right},
                                                            {"TOGGLE_CURRENT_VALUE", current},
                                                            {"CONTROL_ENABLED", enabled ? "True" : "False"}}));
    // An empty action or parameter is left out altogether, so the attribute is absent rather than
    // present with an empty value.
    if (!action.empty())
        toggle.AddAttribute("ACTION", action);
    if (!actionParam.empty())
        toggle.AddAttribute("ACTION_PARAM", actionParam);
    DashboardCell cell("STATUS");
    cell.AddElement(toggle);
    AddCell(cell);
}

void DashboardRow::AddDescriptionCell(const std::string& content) {
    DashboardCell cell("DESCRIPTION");
    cell.AddElement(elementWith("DESCRIPTION", pairs({{"DESCRIPTION_CONTENT", content}})));
    AddCell(cell);
}

void DashboardRow::AddLabelCell(const std::string& label) {
    DashboardCell cell("LABEL");
    cell.AddElement(elementWith("LABEL", pairs({{"LABEL_TYPE", "String"}, {DISPLAY_LABEL, label}})));
    AddCell(cell);
}

// Differs from AddLabelCell in the label type alone: DISPLAY_LABEL carries a device id here, and
// "DeviceID" marks it as such.
void DashboardRow::AddDeviceLabelCell(const std::string& deviceId) {
    DashboardCell cell("LABEL");
    cell.AddElement(elementWith("LABEL", pairs({{"LABEL_TYPE", "DeviceID"}, {DISPLAY_LABEL, deviceId}})));
    AddCell(cell);
}

// Adds the link to the cell at the index, or to a new ACTION cell at the end if there is no such
// cell. In a row of three cells, index 2 extends the third cell, whereas -1, 3 and 7 all append a
// fourth; the row is not padded up to the index. An existing cell is extended whatever its type.
void DashboardRow::placeLink(int cellIndex, const DashboardElement& link) {
    // Index 0 reaches the first cell without counting, creating it when the row is empty.
    if (cellIndex == 0 || (cellIndex > 0 && static_cast<std::size_t>(cellIndex) < size())) {
        (*this)[static_cast<unsigned int>(cellIndex)].AddElement(link);
        return;
    }
    DashboardCell cell("ACTION");
    cell.AddElement(link);
    AddCell(cell);
}

void DashboardRow::AddActionLinkCell(int cellIndex, const std::string& label, const std::string& action,
                                     const std::string& actionParam) {
    placeLink(cellIndex, elementWith("ACTION_LINK", pairs({{DISPLAY_LABEL, label},
                                                           {"LINK_TYPE", "Action"},
                                                           {"ACTION", action},
                                                           {"ACTION_PARAM", actionParam}})));
}

void DashboardRow::AddActionLinkCell(const std::string& label, const std::string& action,
                                     const std::string& actionParam) {
    // The index -1 never names a cell, so placeLink appends a new one; the other overloads without
    // an index rely on the same value.
    AddActionLinkCell(-1, label, action, actionParam);
}

void DashboardRow::AddUnavailableLinkCell(int cellIndex, const std::string& label, const std::string& reason) {
    placeLink(cellIndex, elementWith("UNAVAILABLE_LINK",
                                     pairs({{DISPLAY_LABEL, label}, {"LINK_TYPE", "Unavailable"}, {"REASON", reason}})));
}

void DashboardRow::AddUnavailableLinkCell(const std::string& label, const std::string& reason) {
    AddUnavailableLinkCell(-1, label, reason);
}

// The device must not be null, as it is dereferenced at once. An available operation becomes a
// link whose action is "GetOperationDetails", with actionParam passed along; otherwise the same
// label is shown as an unavailable link with a reason.
void DashboardRow::AddOperationLinkCell(Common::shared_ptr<Core::Device> device, int cellIndex,
                                        const std::string& operation, const std::string& actionParam,
                                        const std::string& label) {
    if (device->hasOperation(operation)) {
        AddActionLinkCell(cellIndex, label, "GetOperationDetails", actionParam);
        return;
    }
    // This default survives only if the device has no reason for the operation. If it reports one
    // but returns a null source, the reason becomes empty instead.
    std::string reason = "STR_NO_UNAVAILABLE_REASON_AVAILABLE";
    if (device->hasUnavailableOperationReason(operation)) {
        Common::shared_ptr<Core::AttributeSource> held = device->getUnavailableOperationReason(operation);
        reason = held ? held->getValueFor("ATTR_NAME_UNAVAILABLE_REASON") : std::string();
    }
    AddUnavailableLinkCell(cellIndex, label, reason);
}

void DashboardRow::AddOperationLinkCell(Common::shared_ptr<Core::Device> device, const std::string& operation,
                                        const std::string& actionParam, const std::string& label) {
    AddOperationLinkCell(device, -1, operation, actionParam, label);
}

// Without a separate parameter the operation name serves as the action parameter too.
void DashboardRow::AddOperationLinkCell(Common::shared_ptr<Core::Device> device, int cellIndex,
                                        const std::string& operation, const std::string& label) {
    AddOperationLinkCell(device, cellIndex, operation, operation, label);
}

void DashboardRow::AddOperationLinkCell(Common::shared_ptr<Core::Device> device, const std::string& operation,
                                        const std::string& label) {
    AddOperationLinkCell(device, -1, operation, operation, label);
}

} // namespace VEKSAL
