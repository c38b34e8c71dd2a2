#include "config/erase/ArrayRepairHelpers.h"

#include "core/DeviceAssociation.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PublishedNames.h"

namespace Operations {

namespace {
namespace CAP = Interface::ZELTMod::Capability;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
} // namespace

bool isFailedDrive(const Core::Device& drive) {
    return drive.hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED) ||
           drive.hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA);
}

Core::OperationReturn failureWith(const char* reason) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_FAILURE);
    ret.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(std::string(reason))));
    return ret;
}

Core::DeviceList associatedDevices(const Core::Device& device, const char* association) {
    Core::DeviceList members;
    if (!device.hasAssociation(association))
        return members;
    Common::shared_ptr<Core::DeviceAssociation> found = device.getAssociation(association);
    if (!found.get())
        return members;
    for (Core::DeviceList::iterator d = found->beginDevice(); d != found->endDevice(); ++d)
        if (d->get())
            members.push_back(*d);
    return members;
}

Common::list<std::string> absoluteArguments(const Core::DeviceOperation& operation, const char* name) {
    Common::list<std::string> values;
    for (auto a = operation.beginArgument(); a != operation.endArgument(); ++a)
        if (a->first == Core::DeviceOperation::ACTION_SET && a->second.first == name)
            values.push_back(a->second.second.text());
    return values;
}

Common::shared_ptr<Core::Device> deviceByUniqueId(Common::shared_ptr<Core::Device> root, const std::string& id) {
    return Schema::findFirstDown(root, Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, id);
}

Common::shared_ptr<Core::Capability> uniqueIdClass() {
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(
        Core::AttributeValue(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID),
        Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE), Core::AttributeValue(CAP::ATTR_VALUE_CARDINALITY_MULTIPLE),
        Core::AttributeValue(CAP::ATTR_VALUE_ACTION_ABSOLUTE), Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

Common::shared_ptr<Core::Capability> textClass(const char* name) {
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(
        Core::AttributeValue(name), Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING),
        Core::AttributeValue(CAP::ATTR_VALUE_CARDINALITY_SINGLE), Core::AttributeValue(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

void cardinality(Core::Capability& cls, unsigned long long minimum, unsigned long long maximum,
                 unsigned long long increment) {
    cls.Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Core::AttributeValue(std::to_string(minimum))));
    cls.Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, Core::AttributeValue(std::to_string(maximum))));
    if (increment != 0)
        cls.Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT, Core::AttributeValue(std::to_string(increment))));
}

} // namespace Operations
