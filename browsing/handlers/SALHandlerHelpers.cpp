#include "browsing/handlers/SALHandlerHelpers.h"

#include "browsing/details/SALDetailPages.h"
#include "browsing/core/SALGlobals.h"
#include "core/DeviceFinder.h"

namespace VEKSAL_PRIVATE {

Core::DeviceList _SALDevicesOfType(const Common::shared_ptr<Core::Device>& root, const std::string& type) {
    return root.get() ? _DevicesBelow(root, type.c_str()) : Core::DeviceList();
}

Common::shared_ptr<Core::Device> _SALLogicalDriveNumbered(const Common::shared_ptr<Core::Device>& root,
                                                          const std::string& number) {
    if (!root.get())
        return Common::shared_ptr<Core::Device>();
    Core::DeviceFinder finder(root);
    finder.AddAttribute(
        Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_LOGICAL_DRIVE"))));
    finder.AddAttribute(Core::Attribute("ATTR_NAME_DRIVE_NUMBER", Core::AttributeValue(number)));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found.empty() ? Common::shared_ptr<Core::Device>() : found.front();
}

void _SALSetOperationDevice(const std::string& id) {
    SALGlobals.m_operationDeviceIds.clear();
    SALGlobals.m_operationDeviceIds.push_back(id);
}

std::string _SALFirstOperationDevice() {
    const Common::vector<std::string>& ids = SALGlobals.m_operationDeviceIds;
    return ids.empty() ? std::string() : ids[0];
}

VEKSAL::OperationButton _SALDismissButton(const std::string& label, bool isDefault) {
    return VEKSAL::OperationButton(label, isDefault, VEKSAL::ButtonActionDismiss);
}

_SALValueNode _SALReadValueNode(const Common::shared_ptr<Core::Capability>& node, const std::string& argument) {
    _SALValueNode read;
    for (auto a = node->beginAttribute(); a != node->endAttribute(); ++a) {
        const std::string text = a->second.text();
        if (a->first == "ATTR_NAME_DEFAULT_VALUE" && text == "ATTR_VALUE_DEFAULT_VALUE_TRUE") {
            read.isDefault = true;
        } else if (a->first == "ATTR_NAME_CURRENT_VALUE" && text == "ATTR_VALUE_CURRENT_VALUE_TRUE") {
            read.isCurrent = true;
        } else if (!argument.empty() && a->first == argument) {
            read.value = text;
            read.named = true;
        }
    }
    return read;
}

void _SALMarkValue(VEKSAL::OperationControl& control, const _SALValueNode& node, int position, bool joined) {
    void (VEKSAL::OperationControl::*add)(const std::string&, std::string) =
        joined ? &VEKSAL::OperationControl::AppendAttribute : &VEKSAL::OperationControl::AddAttribute;
    if (node.isDefault) {
        (control.*add)("DEFAULT_VALUE", node.value);
        (control.*add)("DEFAULT_VALUE_INDEX", std::to_string(position));
    }
    if (node.isCurrent) {
        (control.*add)("CURRENT_VALUE", node.value);
        (control.*add)("CURRENT_VALUE_INDEX", std::to_string(position));
    }
}

} // namespace VEKSAL_PRIVATE
