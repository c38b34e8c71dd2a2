/*
 * Gives the parameter rules their shared reads and list helpers, so that a rule can work with ids
 * and devices without testing for missing ones itself. Ids become devices through the global
 * device manager, and attribute reads then turn an empty device into an empty string or false.
 * Other helpers append pairs to an argument list, compare drive sizes or put table-driven
 * questions to a ValidationCall.
 */
#include "browsing/rules/SALValidationRules.h"

#include "browsing/details/SALDetailPages.h"
#include "browsing/core/SALGlobals.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

VEKSAL::NameValue _SubmittedAt(const VEKSAL::NameValueList& params, std::size_t position) {
    if (position >= params.size())
        return VEKSAL::NameValue();
    return params[static_cast<unsigned int>(position)];
}

RuleDevice _RuleMaster() { return SALGlobals.m_deviceManager.master(); }

RuleDevice _RuleDevice(const std::string& id) { return SALGlobals.m_deviceManager.GetDevicePtr(id); }

std::string _RuleValue(const RuleDevice& device, const std::string& name) {
    // An empty result does not tell a missing device from an empty value; _RuleHas makes that
    // distinction where a rule needs it.
    return device.get() ? device->getValueFor(name) : std::string();
}

bool _RuleHas(const RuleDevice& device, const std::string& name) { return device.get() && device->hasAttribute(name); }

bool _RuleIs(const RuleDevice& device, const std::string& name, const std::string& value) {
    return device.get() && device->hasAttributeAndIs(name, value);
}

bool _RuleIsTrue(const RuleDevice& device, const std::string& name) {
    return device.get() && device->hasAttributeAndIsTrue(name);
}

unsigned int _AssociationSize(const RuleDevice& device, const std::string& name) {
    return static_cast<unsigned int>(_AssociatedDevices(device, name).size());
}

bool _RuleHasAssociation(const RuleDevice& device, const std::string& name) {
    return device.get() && device->hasAssociation(name);
}

RuleDevice _RuleParent(const RuleDevice& device) {
    return device.get() && device->hasParent() ? device->pParent() : RuleDevice();
}

Core::DeviceList _RegisteredDevices(const RuleIds& ids) {
    Core::DeviceList devices;
    // Nothing is filtered out, so the result lines up with the ids, one entry each and in order,
    // and may hold empty devices.
    for (const std::string& id : ids)
        devices.push_back(_RuleDevice(id));
    return devices;
}

unsigned long long _SmallestSize(const Core::DeviceList& drives) {
    unsigned long long smallest = 0;
    for (const RuleDevice& drive : drives) {
        const unsigned long long size =
            Conversion::toNumber<unsigned long long>(_RuleValue(drive, "ATTR_NAME_MARKETING_BLOCKS"));
        // Zero doubles as "nothing yet", which is why a drive of size 0 restarts the minimum.
        // Sizes 500, 0, 800 give 800, while 500, 800, 0 give 0. An empty list also gives 0.
        if (smallest == 0 || size < smallest)
            smallest = size;
    }
    return smallest;
}

RuleDevice _FirstBelow(const RuleDevice& root, std::initializer_list<VEKSAL::NameValue> criteria) {
    if (!root.get())
        return RuleDevice();
    Core::DeviceFinder finder(root);
    // Criteria add up on one finder, so each further pair narrows the search.
    for (const VEKSAL::NameValue& criterion : criteria)
        finder.AddAttribute(Core::Attribute(criterion.first, Core::AttributeValue(criterion.second)));
    return finder.find(Core::DeviceFinder::DOWN);
}

void _AppendUniqueIds(VEKSAL::NameValueList& arguments, const RuleIds& ids) {
    for (const std::string& id : ids)
        arguments.push_back(VEKSAL::NameValue("ATTR_NAME_UNIQUE_ID", id));
}

void _AppendInterfaceOfFirst(VEKSAL::NameValueList& arguments, const RuleIds& ids) {
    // The check guards the read of the first id. If that id has no device, the pair is still
    // appended, with an empty value.
    if (!ids.empty())
        arguments.push_back(
            VEKSAL::NameValue("ATTR_NAME_INTERFACE", _RuleValue(_RuleDevice(ids[0]), "ATTR_NAME_INTERFACE")));
}

// Has the signature of DriveQuestion::test, so it can also stand in a question table.
bool _SizeMismatch(RuleIds& ids) { return SALHandlerPredicates::IsSizeMismatch(ids); }

// The order of the rows is the order in which the questions appear on the page. The size is
// repeated in the header's declaration and has to change with it.
const DriveQuestion kNewMemberQuestions[3] = {
    {&SALHandlerPredicates::IsHBADriveSelected, "CONFIRM", "STR_NOTE_DRIVE_EXPOSED_TO_OS"},
    {&SALHandlerPredicates::BootDriveSelected, "CONFIRM", "STR_WARNING_BOOT_DRIVE_IN_ARRAY"},
    {&SALHandlerPredicates::IsSEDSelected, "CONFIRM", "STR_WARNING_DATA_DRIVE_CONTAINS_SED"},
};

// Every test is run, so the user sees all the questions that apply at once instead of one per
// submission. An earlier confirmation is not considered here; _DriveQuestionsStop checks it before
// calling.
void _AskDriveQuestions(VEKSAL::ValidationCall& call, RuleIds& ids, const DriveQuestion* questions, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (questions[i].test(ids))
            call.ask("ConfirmNeeded", VEKSAL::OperationMessage(questions[i].type, questions[i].key));
}

} // namespace VEKSAL_PRIVATE
