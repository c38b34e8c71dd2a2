#include <cstdlib>

#include "browsing/lists/SALDeviceLists.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationCatalogues.h"
#include "browsing/operations/SALOperationHandler.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace VEKSAL {

namespace {

struct DataTypeRow {
    const char* instanceType;
    const char* dataType;
};

const DataTypeRow kDataTypes[] = {
    {"ATTR_VALUE_INSTANCE_TYPE_STRING", "String"}, {"ATTR_VALUE_INSTANCE_TYPE_NUMERIC", "Numeric"},
    {"ATTR_VALUE_INSTANCE_TYPE_DEVICE", "DeviceID"}, {"ATTR_VALUE_INSTANCE_TYPE_FILE", "File"},
    {"ATTR_VALUE_INSTANCE_TYPE_TIME", "Time"},       {"ATTR_VALUE_INSTANCE_TYPE_LINK", "Link"},
    {"ATTR_VALUE_INSTANCE_TYPE_BLOCK", "Block"},
};

const char* const kIntegerStrings[] = {
    "ATTR_NAME_MNP_DELAY", "ATTR_NAME_SURFACE_ANALYSIS_DELAY", "ATTR_NAME_CACHE_LINE_SIZE",
    "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL",
    "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_EXPIRATION_TIME"};
const char* const kPasswords[] = {"ATTR_NAME_CURRENT_PASSWORD", "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD",
                                  "ATTR_NAME_OLD_PASSWORD", "ATTR_NAME_ENCRYPTION_PASSWORD"};
const char* const kNoInterfaceFilter[] = {
    "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "OPERATION_WRITE_HEAL_ARRAY",
    "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", "OPERATION_WRITE_JOIN_ARRAY",
    "OPERATION_WRITE_SET_ENCRYPTION_ENCODE"};
const char* const kAsciiOperations[] = {
    "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME",
    "OPERATION_WRITE_SET_ENCRYPTION_MODE", "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION",
    "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS"};
const char* const kAsciiArguments[] = {"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER",
                                       "ATTR_NAME_KEK_NAME"};

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string controlTypeFor(const std::string& dataType, const std::string& argument, bool open, bool single) {
    if (dataType == "DeviceID")
        return open ? "" : "DriveSelector";
    if (dataType == "Block")
        return open && single ? "SizeControl" : "";
    if (dataType == "File")
        return "File";
    if (!open)
        return !single ? "CheckBox" : (dataType == "String" && argument == "ATTR_NAME_STRIPE_SIZE_KB") ? "SelectTable" : "Radio";
    if (dataType == "Numeric" || dataType == "Time")
        return "Slider";
    if (dataType == "String" && VEKSAL_PRIVATE::_SALNamed(kPasswords, argument))
        return "Password";
    if (dataType == "String" && argument == "ATTR_NAME_NEW_PASSWORD")
        return "SetPassword";
    return "TextBox";
}

std::string attrText(const Core::Attribute& attribute) { return attribute.second.text(); }

} // namespace

// The RAID level and parity group count a page build last read; they live
// for that one build.
struct ControlBuild {
    SALOperationHandler& handler;
    std::string raid;
    int parityGroups;

    OperationControls controlsBelow(const CapabilityPtr& node);
    std::string valueText(const std::string& argument, const std::string& text);
    void finish(OperationControl& control, const std::string& controlType, const std::string& argument);
    unsigned short dataDriveCount() const;
};

unsigned short ControlBuild::dataDriveCount() const {
    Common::shared_ptr<Core::Device> device = handler.device();
    if (!device.get())
        return 0;
    Common::shared_ptr<Core::Device> array = arrayFinderUp(device);
    const Schema::Array* found = dynamic_cast<const Schema::Array*>(array.get());
    return found ? static_cast<unsigned short>(found->dataDriveList().count()) : 0;
}

std::string ControlBuild::valueText(const std::string& argument, const std::string& text) {
    if (argument == "ATTR_NAME_RAID") {
        raid = text;
        parityGroups = 0;
        return text;
    }
    if (argument == "ATTR_NAME_PARITY_GROUP_COUNT") {
        parityGroups = std::atoi(text.c_str());
        return text;
    }
    if (argument == "ATTR_NAME_STRIPE_SIZE_KB" && !raid.empty()) {
        const unsigned long long stripe = std::strtoull(text.c_str(), nullptr, 10);
        const long long multiplier = Schema::LogicalDrive::CalcUserFullStripeMultiplier(
            dataDriveCount(), raid, static_cast<unsigned short>(parityGroups));
        const unsigned long long full = stripe * static_cast<unsigned long long>(multiplier < 0 ? 0 : multiplier);
        return std::to_string(stripe) + "|" + std::to_string(full);
    }
    if (argument == "ATTR_NAME_CACHE_LINE_SIZE_KB")
        return "STR_KIB|" + text;
    return text;
}

void ControlBuild::finish(OperationControl& control, const std::string& controlType, const std::string& argument) {
    const std::string& operation = handler.operationName();
    if (controlType == "DriveSelector") {
        std::string filtered = "No";
        if (!VEKSAL_PRIVATE::_SALNamed(kNoInterfaceFilter, operation) && !control.values.empty()) {
            Common::shared_ptr<Core::Device> first =
                VEKSAL_PRIVATE::SALGlobals.m_deviceManager.GetDevicePtr(control.values[0]);
            const std::string type = first.get() ? first->getValueFor("ATTR_NAME_TYPE") : std::string();
            if (type == "ATTR_VALUE_TYPE_LOGICAL_DRIVE") {
                VEKSAL_PRIVATE::_SALGetLogicalDriveFilters(control.values, control.filter);
                filtered = "Yes";
            } else if (type == "ATTR_VALUE_TYPE_ARRAY") {
                VEKSAL_PRIVATE::_SALGetLogicalArrayFilters(control.values, control.filter);
                filtered = "Yes";
            } else if (type == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE") {
                VEKSAL_PRIVATE::_SALGetPhysicalDriveFilters(control.values, control.filter);
                filtered = "Yes";
            }
        }
        control.AddAttribute("USE_INTERFACE_FILTER", filtered);
    } else if (controlType == "SetPassword") {
        control.AddAttribute("ASCII_ONLY", "TRUE");
        control.AddAttribute("PASSWORD_TYPE",
                             operation == "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD" ? "CONTROLLER" : "USER");
    } else if (controlType == "TextBox" && VEKSAL_PRIVATE::_SALNamed(kAsciiOperations, operation) && VEKSAL_PRIVATE::_SALNamed(kAsciiArguments, argument)) {
        control.AddAttribute("ASCII_ONLY", "TRUE");
    }
}

OperationControls ControlBuild::controlsBelow(const CapabilityPtr& node) {
    OperationControls result;
    if (!node.get())
        return result;
    for (auto n = node->beginChild(); n != node->endChild(); ++n) {
        CapabilityPtr argumentNode = *n;
        OperationControl control;
        std::string argument, dataType;
        bool single = true, open = false, isInterface = false;
        for (auto a = argumentNode->beginAttribute(); a != argumentNode->endAttribute() && !isInterface; ++a) {
            const std::string name = a->first, v = attrText(*a);
            if (name == "ATTR_NAME_ATTRIBUTE_NAME") {
                if (v == "ATTR_NAME_INTERFACE") {
                    handler.GetControlForAttrInterface(argumentNode, &control);
                    isInterface = true;
                } else {
                    argument = control.name = control.label = v;
                }
            } else if (name == "ATTR_NAME_INSTANCE_RANGE") {
                open = open || v == "ATTR_VALUE_INSTANCE_RANGE_OPEN";
            } else if (name == "ATTR_NAME_CARDINALITY") {
                single = v == "ATTR_VALUE_CARDINALITY_SINGLE";
                control.AddAttribute("CARDINALITY", single ? "Single" : "Multiple");
            } else if (name == "ATTR_NAME_INSTANCE_TYPE") {
                dataType = v;
                for (const DataTypeRow& row : kDataTypes)
                    if (v == row.instanceType)
                        dataType = row.dataType;
                if (dataType == "String" && VEKSAL_PRIVATE::_SALNamed(kIntegerStrings, argument))
                    dataType = "Integer";
                control.AddAttribute("DATA_TYPE", dataType);
            } else if (name == "ATTR_NAME_MAXIMUM_VALUE") {
                control.AddAttribute("MAXIMUM_VALUE", v);
            } else if (name == "ATTR_NAME_MINIMUM_VALUE") {
                control.AddAttribute("MINIMUM_VALUE", v);
            } else if (name == "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM") {
                control.AddAttribute("MAXIMUM_SELECTION", v);
            } else if (name == "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM") {
                control.AddAttribute("MINIMUM_SELECTION", v);
            } else if (endsWith(name, "_INCREMENT")) {
                control.AddAttribute("INCREMENT", v);
            } else if (name != "ATTR_NAME_ACTION") {
                control.AddAttribute(name, v);
            }
        }
        if (isInterface) {
            result.push_back(control);
            continue;
        }
        const std::string controlType = controlTypeFor(dataType, argument, open, single);
        if (controlType == "SelectTable")
            control.ChangeAtrributeValue("DATA_TYPE", "Integer");
        control.AddAttribute("CONTROL_TYPE", controlType);
        unsigned int position = 0;
        for (auto v = argumentNode->beginChild(); v != argumentNode->endChild(); ++v, ++position) {
            CapabilityPtr valueNode = *v;
            std::string text;
            bool isDefault = false, isCurrent = false;
            for (auto a = valueNode->beginAttribute(); a != valueNode->endAttribute(); ++a) {
                if (a->first == "ATTR_NAME_DEFAULT_VALUE")
                    isDefault = isDefault || attrText(*a) == "ATTR_VALUE_DEFAULT_VALUE_TRUE";
                else if (a->first == argument)
                    text = valueText(argument, attrText(*a));
                else if (a->first == "ATTR_NAME_CURRENT_VALUE")
                    isCurrent = isCurrent || attrText(*a) == "ATTR_VALUE_CURRENT_VALUE_TRUE";
            }
            if (isDefault) {
                control.AppendAttribute("DEFAULT_VALUE", text);
                control.AppendAttribute("DEFAULT_VALUE_INDEX", std::to_string(position));
            }
            if (isCurrent) {
                control.AppendAttribute("CURRENT_VALUE", text);
                control.AppendAttribute("CURRENT_VALUE_INDEX", std::to_string(position));
            }
            control.values.push_back(text);
            OperationControls nested = controlsBelow(valueNode);
            if (!nested.empty())
                control.AddValueControl(text, nested);
        }
        finish(control, controlType, argument);
        result.push_back(control);
    }
    return result;
}

OperationControls SALOperationHandler::GetOperationControls(CapabilityPtr capability) {
    ControlBuild build = {*this, std::string(), 1};
    return build.controlsBelow(capability);
}

void SALOperationHandler::GetControlForAttrInterface(CapabilityPtr capability, OperationControl* control) {
    control->AddAttribute("CONTROL_TYPE", "DriveSelector");
    control->AddAttribute("DATA_TYPE", "DeviceID");
    control->AddAttribute("USE_INTERFACE_FILTER", "Yes");
    if (!capability.get())
        return;
    std::string argument;
    bool firstChild = true;
    for (auto c = capability->beginChild(); c != capability->endChild(); ++c, firstChild = false)
        for (auto n = (*c)->beginChild(); n != (*c)->endChild(); ++n) {
            if (firstChild)
                for (auto a = (*n)->beginAttribute(); a != (*n)->endAttribute(); ++a) {
                    const std::string name = a->first, v = attrText(*a);
                    if (name == "ATTR_NAME_ATTRIBUTE_NAME")
                        argument = control->name = control->label = v;
                    else if (name == "ATTR_NAME_CARDINALITY")
                        control->AddAttribute("CARDINALITY", v == "ATTR_VALUE_CARDINALITY_SINGLE" ? "Single" : "Multiple");
                    else if (name == "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM")
                        control->AddAttribute("MAXIMUM_SELECTION", v);
                    else if (name == "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM")
                        control->AddAttribute("MINIMUM_SELECTION", v);
                    else if (endsWith(name, "_INCREMENT"))
                        control->AddAttribute("INCREMENT", v);
                }
            for (auto v = (*n)->beginChild(); v != (*n)->endChild(); ++v) {
                std::string text;
                bool isDefault = false;
                for (auto a = (*v)->beginAttribute(); a != (*v)->endAttribute(); ++a) {
                    if (a->first == argument)
                        text = attrText(*a);
                    else if (a->first == "ATTR_NAME_DEFAULT_VALUE")
                        isDefault = attrText(*a) == "ATTR_VALUE_DEFAULT_VALUE_TRUE";
                }
                if (isDefault)
                    control->AddAttribute("DEFAULT_VALUE", text);
                control->values.push_back(text);
            }
        }
    VEKSAL_PRIVATE::_SALGetPhysicalDriveFilters(control->values, control->filter);
}

} // namespace VEKSAL
