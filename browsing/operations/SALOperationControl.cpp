#include "browsing/operations/SALOperationModel.h"

namespace VEKSAL {

namespace {

template <typename List>
typename List::iterator firstKeyed(List& list, const std::string& key) {
    typename List::iterator i = list.begin();
    while (i != list.end() && i->first != key)
        ++i;
    return i;
}

} // namespace

OperationControl::OperationControl() : displayType("NORMAL"), hidden(false), optional(false) {}

void OperationControl::Copy(OperationControl* source) {
    if (source && source != this)
        *this = *source;
}

void OperationControl::AddAttribute(const std::string& attributeName, std::string value) {
    attributes.push_back(NameValue(attributeName, value));
}

void OperationControl::AppendAttribute(const std::string& attributeName, std::string value) {
    NameValueList::iterator found = firstKeyed(attributes, attributeName);
    if (found == attributes.end())
        AddAttribute(attributeName, value);
    else
        found->second += "|" + value;
}

void OperationControl::ChangeAtrributeValue(const std::string& attributeName, const std::string& value) {
    NameValueList::iterator found = firstKeyed(attributes, attributeName);
    if (found != attributes.end())
        found->second = value;
}

std::string OperationControl::GetAtrributeValue(const std::string& attributeName) const {
    NameValueList& list = const_cast<NameValueList&>(attributes);
    NameValueList::iterator found = firstKeyed(list, attributeName);
    return found == list.end() ? std::string() : found->second;
}

std::string OperationControl::GetCurrentValue() const { return GetAtrributeValue("CURRENT_VALUE"); }
std::string OperationControl::GetDefaultValue() const { return GetAtrributeValue("DEFAULT_VALUE"); }

void OperationControl::SetControlType(const std::string& controlType) {
    NameValueList::iterator found = firstKeyed(attributes, "CONTROL_TYPE");
    if (found == attributes.end())
        AddAttribute("CONTROL_TYPE", controlType);
    else
        found->second = controlType;
}

int OperationControl::HasValueAt(const std::string& value) const {
    for (unsigned int i = 0; i < values.size(); ++i)
        if (values[i] == value)
            return static_cast<int>(i);
    return -1;
}

void OperationControl::RemoveValue(const std::string& value) {
    const int at = HasValueAt(value);
    if (at >= 0)
        values.erase(values.begin() + at);
}

void OperationControl::AddValueControl(const std::string& value, const OperationControls& controls) {
    valueControls.push_back(Common::pair<std::string, OperationControls>(value, controls));
}

OperationControls OperationControl::GetChildControls(const std::string& value) const {
    typedef Common::vector<Common::pair<std::string, OperationControls> > List;
    List& list = const_cast<List&>(valueControls);
    List::iterator found = firstKeyed(list, value);
    return found == list.end() ? OperationControls() : found->second;
}

void OperationControl::AddDynamicNote(const std::string& value, const std::string& type, const std::string& text) {
    Common::vector<OperationMessage> notes;
    notes.push_back(OperationMessage(type, text));
    AddDynamicNotes(value, notes);
}

void OperationControl::AddDynamicNotes(const std::string& value, Common::vector<OperationMessage> notes) {
    auto found = firstKeyed(dynamicNotes, value);
    if (found == dynamicNotes.end()) {
        dynamicNotes.push_back(Common::pair<std::string, Common::vector<OperationMessage> >(value, notes));
        return;
    }
    for (const OperationMessage& note : notes)
        found->second.push_back(note);
}

OperationControl* GetInControlsCollection(const std::string& name, OperationControls& controls, bool recursive) {
    for (OperationControl& control : controls)
        if (control.name == name)
            return &control;
    if (!recursive)
        return nullptr;
    for (OperationControl& control : controls)
        for (auto& entry : control.valueControls)
            if (OperationControl* found = GetInControlsCollection(name, entry.second, true))
                return found;
    return nullptr;
}

bool FindInControlsCollection(const std::string& name, OperationControls& controls, bool recursive) {
    return GetInControlsCollection(name, controls, recursive) != nullptr;
}

bool ControlHasSingleOption(const OperationControl& control) { return control.values.size() == 1; }

} // namespace VEKSAL
