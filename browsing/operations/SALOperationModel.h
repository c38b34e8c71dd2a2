#ifndef VEK_BROWSING_OPERATIONS_SALOPERATIONMODEL_H
#define VEK_BROWSING_OPERATIONS_SALOPERATIONMODEL_H

// The browsing layer's operation model: operation entries with their hints
// and groups, the input controls of an operation page, its messages and
// buttons, the page itself, and the factory that makes a handler per name.

#include <string>

#include "browsing/operations/ButtonActions.h"
#include "browsing/lists/SALFilter.h"
#include "common/StringListUtils.h"
#include "foundation/Containers.h"

namespace VEKSAL {

typedef Common::pair<std::string, std::string> NameValue;
typedef Common::vector<NameValue> NameValueList;

class Operation {
public:
    explicit Operation(const std::string& name);
    Operation(const std::string& name, const std::string& label);
    Operation(const std::string& name, const std::string& label, const std::string& extra);
    Operation(const std::string& name, const std::string& label, const std::string& extra, const std::string& hint);
    // All four texts empty: the record of a handler's next operation.
    Operation() {}

    std::string name;
    std::string label;
    std::string hint;
    std::string extra;
};

class OperationMessage {
public:
    OperationMessage() {}
    OperationMessage(std::string messageType, std::string text);
    OperationMessage(std::string messageType, Common::vector<std::string> messageTexts);

    std::string type;
    Common::vector<std::string> texts;
};

class OperationButton {
public:
    OperationButton() : isDefault(false) {}
    OperationButton(const std::string& buttonLabel, bool isDefaultButton, const std::string& buttonAction);

    std::string action;
    std::string operation;
    std::string label;
    bool isDefault;
    Common::vector<OperationMessage> messages;
};

class OperationControl;
typedef Common::vector<OperationControl> OperationControls;

class OperationControl {
public:
    OperationControl();

    void Copy(OperationControl* source);
    void AddAttribute(const std::string& attributeName, std::string value);
    void AppendAttribute(const std::string& attributeName, std::string value);
    void ChangeAtrributeValue(const std::string& attributeName, const std::string& value);
    std::string GetAtrributeValue(const std::string& attributeName) const;
    std::string GetCurrentValue() const;
    std::string GetDefaultValue() const;
    void SetControlType(const std::string& controlType);
    int HasValueAt(const std::string& value) const;
    void RemoveValue(const std::string& value);
    void AddValueControl(const std::string& value, const OperationControls& controls);
    OperationControls GetChildControls(const std::string& value) const;
    void AddDynamicNote(const std::string& value, const std::string& type, const std::string& text);
    void AddDynamicNotes(const std::string& value, Common::vector<OperationMessage> notes);

    std::string name;
    std::string label;
    std::string displayType;
    bool hidden;
    bool optional;
    NameValueList attributes;
    Common::vector<std::string> values;
    Common::vector<Common::pair<std::string, Common::vector<OperationMessage> > > dynamicNotes;
    Common::vector<Common::pair<std::string, OperationControls> > valueControls;
    Filter filter;
};

bool FindInControlsCollection(const std::string& name, OperationControls& controls, bool recursive);
OperationControl* GetInControlsCollection(const std::string& name, OperationControls& controls, bool recursive);
bool ControlHasSingleOption(const OperationControl& control);

class OperationDetails {
public:
    explicit OperationDetails(const std::string& name);
    OperationDetails(const std::string& name, int code);

    bool HasControl(const std::string& name, bool recursive);
    OperationControl* GetControl(const std::string& name, bool recursive);
    bool HideControl(const std::string& name, bool hide);
    void HideControl(const std::string& name, bool hide, OperationControls& collection);
    bool SetControlValueOptional(const std::string& name, bool isOptional);
    void SetControlDisplayType(const std::string& name, const std::string& type);
    void ChangeControlLabel(const std::string& name, const std::string& newLabel, OperationControls& collection);
    void ChangeControlLabel(const std::string& name, const std::string& newLabel);
    void SetControlType(const std::string& name, const std::string& controlType, OperationControls& collection);
    void SetControlType(const std::string& name, const std::string& controlType);

    void AddInvalidateType(const std::string& type);
    void ClearInvalidateTypes();
    void SetAllTypesInvalid();

    void Copy(Common::shared_ptr<OperationDetails> source);
    void SetButtons(const Common::vector<OperationButton>& newButtons);

    std::string displayType;
    std::string operationName;
    std::string resultKind;
    int performCode;
    Common::vector<OperationMessage> messages;
    OperationControls controls;
    Common::vector<OperationButton> buttons;
    std::string deviceId;
    Common::vector<OperationMessage> validationMessages;
    Common::vector<std::string> invalidateTypes;
    NameValueList parameters;
    NameValueList validateDetails;
    std::string nextOperation;
};

typedef Common::shared_ptr<OperationDetails> DetailsPtr;

// Sets hidden on every control of the name when it offers one value only.
void HideSingleOptionControl(DetailsPtr details, const std::string& name);

class SALOperationHandler;

class SALOperationFactory {
public:
    // A new handler for the name on every call, never empty.
    Common::shared_ptr<SALOperationHandler> GetOperationHandler(const std::string& name);
};

class OperationGroupMap : public Common::map<Common::pair<std::string, std::string>, std::string> {
public:
    void Load();
    std::string GetOperationGroup(const std::string& context, const std::string& operationName);
};

class OperationHintMap : public Common::map<std::string, std::string> {
public:
    void Load();
};

struct OperationGroup {
    std::string name;
    Common::vector<Operation> operations;
};

class OperationGroups {
public:
    void AddOperation(const std::string& context, Operation& operation);
    Common::vector<OperationGroup> groups;
};

OperationGroups GroupOperations(const std::string& context, Common::vector<Operation>& operations);

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

using VEKCOMMON::ReplaceAll;
std::string EscapeForMasterKey(const std::string& value);

// Whether the name is one of the table's names.
template <std::size_t N>
bool _SALNamed(const char* const (&names)[N], const std::string& name) {
    for (const char* listed : names)
        if (name == listed)
            return true;
    return false;
}

} // namespace VEKSAL_PRIVATE

#endif
