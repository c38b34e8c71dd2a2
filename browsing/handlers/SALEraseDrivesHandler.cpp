#include "browsing/handlers/SALEraseDrivesHandler.h"

#include "browsing/handlers/SALErasingDrivesHandler.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALPortHandlerSteps.h"

namespace VEKSAL {

namespace {

using namespace VEKSAL_PRIVATE;

const char kOperation[] = "OPERATION_WRITE_ERASE_DRIVE";
const char kGroupPrefix[] = "STR_SEL_ERASE_TYPE_GROUP";
const char kCompletion[] = "ATTR_NAME_ERASE_SANITIZE_COMPLETION_MODE";
const char kUnrestricted[] = "ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_UNRESTRICTED";
const char kRestricted[] = "ATTR_VALUE_ERASE_SANITIZE_COMPLETION_MODE_RESTRICTED";
const char kMarker[] = "ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_TRUE";
const char kPattern4[] = "ATTR_VALUE_ERASE_PATTERN_4";
const char* const kSanitizePatterns[] = {"ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE", "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE",
                                         "ATTR_VALUE_ERASE_PATTERN_OVERWRITE"};

bool holds(const Texts& texts, const std::string& text) {
    for (const std::string& held : texts)
        if (held == text)
            return true;
    return false;
}

// Whether an instance may complete unrestricted: a value of a named class below it.
bool unrestrictedBelow(const CapabilityPtr& instance) {
    for (auto c = instance->beginChild(); c != instance->endChild(); ++c) {
        const std::string argument = _SALArgumentName(*c);
        if (argument.empty())
            continue;
        for (auto v = (*c)->beginChild(); v != (*c)->endChild(); ++v)
            for (auto a = (*v)->beginAttribute(); a != (*v)->endAttribute(); ++a)
                if (a->first == argument && a->second.text() == kUnrestricted)
                    return true;
    }
    return false;
}

// The drive groups of one controls step: (offered values, drive ids) each.
class DriveGroupHelper : public Common::vector<Common::pair<Texts, Texts> > {
public:
    // A drive the device manager does not hold, or without the operation,
    // joins no group.
    void AddDriveToEraseGroup(const std::string& id) {
        DevicePtr drive = SALGlobals.m_deviceManager.GetDevicePtr(id);
        CapabilityPtr capability = _SALCapabilityOf(drive, kOperation);
        if (!capability.get())
            return;
        Texts offered;
        bool unrestricted = false;
        for (auto c = capability->beginChild(); c != capability->endChild(); ++c) {
            const std::string argument = _SALArgumentName(*c);
            for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
                for (auto a = (*i)->beginAttribute(); a != (*i)->endAttribute(); ++a)
                    if (a->first == argument)
                        offered.push_back(a->second.text());
                unrestricted = unrestricted || unrestrictedBelow(*i);
            }
            if (unrestricted)
                offered.push_back(kMarker);
        }
        bool matched = false;
        for (value_type& group : *this) {
            bool same = group.first.size() == offered.size();
            for (const std::string& value : offered)
                same = same && holds(group.first, value);
            if (same) {
                group.second.push_back(id);
                matched = true;
            }
        }
        if (!matched)
            push_back(value_type(offered, Texts(1, id)));
    }
};

OperationControl completionControl(const std::string& number, bool unrestricted) {
    OperationControl control;
    control.name = kCompletion + number;
    control.label = kCompletion;
    control.AddAttribute("CONTROL_TYPE", "Radio");
    control.AddAttribute("DATA_TYPE", "String");
    control.AddAttribute("CARDINALITY", "Single");
    if (unrestricted)
        control.values.push_back(kUnrestricted);
    control.values.push_back(kRestricted);
    control.AppendAttribute("DEFAULT_VALUE", kRestricted);
    control.AppendAttribute("DEFAULT_VALUE_INDEX", unrestricted ? "1" : "0");
    return control;
}

// The completion mode the kept page offered under the group's chosen
// pattern and the user picked; empty when there is none.
std::string chosenCompletion(OperationControl& group, const std::string& pattern, const std::string& number,
                             const NameValueList& arguments) {
    const std::string name = kCompletion + number;
    for (const OperationControl& child : group.GetChildControls(pattern)) {
        if (child.name != name)
            continue;
        for (const NameValue& argument : arguments)
            if (argument.first == name && child.HasValueAt(argument.second) >= 0)
                return argument.second;
    }
    return std::string();
}

} // namespace

OperationControls SALEraseDrivesHandler::GetOperationControls(CapabilityPtr) {
    DriveGroupHelper groups;
    for (const std::string& id : SALGlobals.m_selectedDeviceIds)
        groups.AddDriveToEraseGroup(id);
    OperationControls controls;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::string number = std::to_string(g);
        const Texts& offered = groups[static_cast<unsigned int>(g)].first;
        OperationControl control;
        control.name = kGroupPrefix + number;
        control.label = "STR_SEL_ERASE_TYPE";
        control.AddAttribute("CONTROL_TYPE", "RadioDevices");
        control.AddAttribute("DATA_TYPE", "String");
        control.AddAttribute("CARDINALITY", "Single");
        const bool unrestricted = holds(offered, kMarker);
        for (const std::string& value : offered) {
            if (value == kMarker)
                continue;
            control.values.push_back(value);
            if (_SALNamed(kSanitizePatterns, value))
                control.AddValueControl(value, OperationControls(1, completionControl(number, unrestricted)));
            if (value == kPattern4) {
                control.AppendAttribute("DEFAULT_VALUE", value);
                control.AppendAttribute("DEFAULT_VALUE_INDEX", std::to_string(control.values.size() - 1));
            }
        }
        for (const std::string& id : groups[static_cast<unsigned int>(g)].second)
            control.AppendAttribute("CONTAINED_DEVICES", id);
        controls.push_back(control);
    }
    return controls;
}

DetailsPtr SALEraseDrivesHandler::PerformOperation(int performArgument) {
    DetailsPtr details(new OperationDetails("OPERATION_WRITE_ERASE_DRIVES", performArgument));
    Texts errors;
    // The layer's kept page, never the caller's copy, names each group's drives.
    const DetailsPtr kept = SALGlobals.m_operationDetails;
    for (const NameValue& parameter : m_argumentList) {
        if (parameter.first.compare(0, sizeof kGroupPrefix - 1, kGroupPrefix) != 0 || !kept.get() ||
            !kept->HasControl(parameter.first, false))
            continue;
        OperationControl* group = kept->GetControl(parameter.first, false);
        NameValueList arguments(1, NameValue("ATTR_NAME_ERASE_PATTERN", parameter.second));
        const std::string completion =
            chosenCompletion(*group, parameter.second, parameter.first.substr(sizeof kGroupPrefix - 1), m_argumentList);
        if (!completion.empty())
            arguments.push_back(NameValue(kCompletion, completion));
        for (const std::string& id : GetDeviceIDs(group->GetAtrributeValue("CONTAINED_DEVICES")))
            _SALRunDriveStep(*this, id, kOperation, arguments, details, errors);
    }
    _SALDriveErrorResult(details, errors);
    return details;
}

} // namespace VEKSAL
