#ifndef VEK_TESTS_CLI_OPERATIONFIXTURES_H
#define VEK_TESTS_CLI_OPERATIONFIXTURES_H

// Stand-ins for the operation classes: operations that record the
// arguments of each run and answer a scripted return, and devices that
// offer several such operations and record refusal reasons.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/console/CFormatter.h"
#include "cli/facade/FacadeNames.h"
#include "tests/cli/FacadeFixtures.h"

namespace OperationFixtures {

using namespace FacadeFixtures;

typedef std::vector<std::pair<std::string, std::string> > ArgumentTexts;

// Answers its scripted return (success by default) and keeps the
// arguments of every run.
class RecordingOperation : public NamedOperation {
public:
    RecordingOperation(const std::string& name, CapabilityPtr tree) : NamedOperation(name, tree) {}

    Core::OperationReturn visit(Core::Device&) override {
        ArgumentTexts arguments;
        for (auto it = beginArgument(); it != endArgument(); ++it)
            arguments.push_back(std::make_pair(it->second.first, it->second.second.text()));
        runs.push_back(arguments);
        if (effect)
            effect(arguments);
        return answer;
    }

    std::vector<ArgumentTexts> runs;
    Core::OperationReturn answer;
    // What a run changes in the tree, given the run's arguments.
    std::function<void(const ArgumentTexts&)> effect;
};

typedef Common::shared_ptr<RecordingOperation> RecordingPtr;

// Offers the operations given to it and the refusal reasons set on it.
class OperationDevice : public DeviceFixtures::Device {
public:
    explicit OperationDevice(const std::string& type) : DeviceFixtures::Device(type, type + ":" + next()) {}

    RecordingPtr offer(const std::string& name, CapabilityPtr tree = CapabilityPtr(new Core::Capability())) {
        RecordingPtr operation(new RecordingOperation(name, tree));
        m_offered[name] = operation;
        return operation;
    }
    void withdraw(const std::string& name) { m_offered.erase(name); }
    void refuseFor(const std::string& name, const std::string& reason) {
        Common::shared_ptr<Core::AttributeSource> source(new Core::AttributeSource());
        source->Receive(Core::Attribute(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                        Core::AttributeValue(reason)));
        m_reasons[name] = source;
    }

    // A stand-in has nothing to rediscover: it keeps its subtree and
    // associations and counts the requests.
    Core::OperationReturnList Reenumerate(const ReenumeratePredicate&) override {
        ++reenumerations;
        return Core::OperationReturnList();
    }

    bool hasOperation(const std::string& name) override { return m_offered.count(name) != 0; }
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string& name) override {
        return hasOperation(name) ? m_offered[name] : RecordingPtr();
    }
    bool hasUnavailableOperationReason(const std::string& name) override { return m_reasons.count(name) != 0; }
    Common::shared_ptr<Core::AttributeSource> getUnavailableOperationReason(const std::string& name) override {
        return hasUnavailableOperationReason(name) ? m_reasons[name] : Common::shared_ptr<Core::AttributeSource>();
    }

    int reenumerations = 0;

private:
    static std::string next() {
        static unsigned int serial = 0;
        return std::to_string(++serial);
    }

    std::map<std::string, RecordingPtr> m_offered;
    std::map<std::string, Common::shared_ptr<Core::AttributeSource> > m_reasons;
};

inline OperationDevice& ops(const DevicePtr& device) { return *dynamic_cast<OperationDevice*>(device.get()); }

inline DevicePtr device(const std::string& type, const Attributes& attributes = {}, const DevicePtr& parent = DevicePtr()) {
    DevicePtr made(new OperationDevice(type));
    for (const auto& attribute : attributes)
        set(made, attribute.first, attribute.second);
    if (parent)
        parent->receive(made);
    return made;
}

// An unassigned healthy SAS drive at 1I:1:<bay> below the controller; the
// attributes given replace or join the defaults, and an empty value leaves
// one out.
inline DevicePtr unassignedDrive(const DevicePtr& controller, const std::string& bay, const Attributes& more = {}) {
    namespace N = FacadeNames;
    Attributes attributes = {{N::ATTR_NAME_UNIQUE_ID, "PD-" + bay},
                             {N::ATTR_NAME_DEVICE_NUMBER, bay},
                             {N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
                             {N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS"},
                             {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK},
                             {N::ATTR_NAME_PORT, "1I"},
                             {N::ATTR_NAME_BOX, "1"},
                             {N::ATTR_NAME_BAY, bay}};
    for (const auto& attribute : more) {
        bool replaced = false;
        for (auto& present : attributes)
            if (present.first == std::string(attribute.first)) {
                present.second = attribute.second;
                replaced = true;
            }
        if (!replaced)
            attributes.push_back(attribute);
    }
    Attributes kept;
    for (const auto& attribute : attributes)
        if (!attribute.second.empty())
            kept.push_back(attribute);
    return make(Types::PHYSICAL_DRIVE, kept, controller);
}

inline Core::OperationReturn failure(const std::string& reason = std::string()) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    if (!reason.empty())
        result.Receive(Core::Attribute(Interface::ZELTMod::OperationReturn::ATTR_NAME_OPERATION_FAILURE_REASON,
                                       Core::AttributeValue(reason)));
    return result;
}

// What the error reporter prints for the message with an empty reason.
inline std::string errorBlock(const std::string& message) {
    return "\n" + CFormatter().format(message, "Error: ", 79) + "\n\n";
}

} // namespace OperationFixtures

#endif
