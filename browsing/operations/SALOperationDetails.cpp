#include "browsing/core/SALDeviceAPI.h"
#include "browsing/operations/SALOperationModel.h"

namespace VEKSAL {

namespace {

// Every control of the name at every depth below the collection.
template <typename Change>
void changeEverywhere(const std::string& name, OperationControls& collection, Change change) {
    for (OperationControl& control : collection) {
        if (control.name == name)
            change(control);
        for (auto& entry : control.valueControls)
            changeEverywhere(name, entry.second, change);
    }
}

} // namespace

OperationDetails::OperationDetails(const std::string& name) : OperationDetails(name, 0) {}

OperationDetails::OperationDetails(const std::string& name, int code)
    : displayType("NORMAL"), operationName(name), performCode(code) {}

bool OperationDetails::HasControl(const std::string& name, bool recursive) {
    return FindInControlsCollection(name, controls, recursive);
}

OperationControl* OperationDetails::GetControl(const std::string& name, bool recursive) {
    return GetInControlsCollection(name, controls, recursive);
}

bool OperationDetails::HideControl(const std::string& name, bool hide) {
    bool matched = false;
    for (OperationControl& control : controls)
        if (control.name == name) {
            control.hidden = hide;
            matched = true;
        }
    return matched;
}

void OperationDetails::HideControl(const std::string& name, bool hide, OperationControls& collection) {
    changeEverywhere(name, collection, [hide](OperationControl& c) { c.hidden = hide; });
}

bool OperationDetails::SetControlValueOptional(const std::string& name, bool isOptional) {
    OperationControl* control = GetControl(name, false);
    if (control)
        control->optional = isOptional;
    return control != nullptr;
}

void OperationDetails::SetControlDisplayType(const std::string& name, const std::string& type) {
    for (OperationControl& control : controls)
        if (control.name == name)
            control.displayType = type;
}

void OperationDetails::ChangeControlLabel(const std::string& name, const std::string& newLabel,
                                          OperationControls& collection) {
    changeEverywhere(name, collection, [&newLabel](OperationControl& c) { c.label = newLabel; });
}

void OperationDetails::ChangeControlLabel(const std::string& name, const std::string& newLabel) {
    ChangeControlLabel(name, newLabel, controls);
}

void OperationDetails::SetControlType(const std::string& name, const std::string& controlType,
                                      OperationControls& collection) {
    for (OperationControl& control : collection) {
        if (control.name == name) {
            control.SetControlType(controlType);
            return;
        }
        for (auto& entry : control.valueControls)
            SetControlType(name, controlType, entry.second);
    }
}

void OperationDetails::SetControlType(const std::string& name, const std::string& controlType) {
    SetControlType(name, controlType, controls);
}

void OperationDetails::AddInvalidateType(const std::string& type) {
    for (const std::string& held : invalidateTypes)
        if (held == type)
            return;
    invalidateTypes.push_back(type);
}

void OperationDetails::ClearInvalidateTypes() { invalidateTypes.clear(); }

void OperationDetails::SetAllTypesInvalid() {
    const std::string* const kTypes[] = {
        &SALTypeDravinController, &SALTypeHostBusAdapter,  &SALTypeStorageEnclosure,     &SALTypeTapeDrive,
        &SALTypeLogicalArray,     &SALTypeLogicalDrive,    &SALTypeSolidStateDevice,     &SALTypeConfiguredDrive,
        &SALTypeUnassignedDrive,  &SALTypeAssignedDrive,   &SALTypePhysicalDrive,        &SALTypeLogicalDrivePartition,
        &SALTypeCacheManager,     &SALTypeControllerCache, &SALTypeCache,                &SALTypeCachora,
        &SALTypeCachoraArray,     &SALTypeEncryptionManager, &SALTypePort};
    invalidateTypes.clear();
    for (const std::string* type : kTypes)
        invalidateTypes.push_back(*type);
}

void OperationDetails::Copy(Common::shared_ptr<OperationDetails> source) {
    if (source.get() && source.get() != this)
        *this = *source;
}

void OperationDetails::SetButtons(const Common::vector<OperationButton>& newButtons) {
    if (&newButtons != &buttons)
        buttons = newButtons;
}

void HideSingleOptionControl(DetailsPtr details, const std::string& name) {
    OperationControl* control = details->GetControl(name, true);
    if (control && ControlHasSingleOption(*control))
        control->displayType = "HIDDEN";
}

} // namespace VEKSAL
