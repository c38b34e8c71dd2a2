#include "config/settings/WriteSetLogicalDriveName.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Layout.h"
#include "command/payload/Structures.h"
#include "config/settings/ControllerSettingNames.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_LABEL_LOGICAL_DRIVE Label;
typedef Payload::Layout::_IDENTIFY_LOGICAL_DRIVE Identify;
using namespace ParameterCapabilities;

const unsigned int kLabelBytes = 64;

class WriteSetLogicalDriveNameFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = chainFilters({&status, &activation}, device);
        if (!verdict)
            return verdict;
        if (device->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_NOT_CONFIGURED))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED;
        else if (device->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING;
        else if (device->hasAttribute(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE) &&
                 !device->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

} // namespace

WriteSetLogicalDriveName::WriteSetLogicalDriveName() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetLogicalDriveName::~WriteSetLogicalDriveName() {}

std::string WriteSetLogicalDriveName::nameImpl() const { return CLD::OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME; }

unsigned int WriteSetLogicalDriveName::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetLogicalDriveName::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetLogicalDriveNameFilter());
}

Common::shared_ptr<Core::Capability> WriteSetLogicalDriveName::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr cls = argumentClass(LD::ATTR_NAME_LOGICAL_DRIVE_NAME, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    limits(cls, "0", "64");
    offer(cls, Core::AttributeValue(device.get() ? device->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_NAME) : std::string()), true, true);
    root->Subscribe(cls);
    return root;
}

Core::OperationReturn WriteSetLogicalDriveName::visit(Schema::LogicalDrive& drive) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(LD::ATTR_NAME_LOGICAL_DRIVE_NAME)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_LOGICAL_DRIVE_NAME", ret);
        return ret;
    }
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(drive.logicalDriveNumber());
    if (!DeviceCommandReturn::executeCommand(identify, drive, ret) || !ret)
        return ret;
    Common::copy_ptr<PayloadStructure::_LABEL_LOGICAL_DRIVE> label;
    Payload::Typed<Label> fields = Payload::typed(label);
    fields.set(Label::dwLogicalDriveIdentifier, Payload::typed(identify.payload()).value(Identify::dwVolumeIdentifier));
    // One byte a character; anything outside printable ASCII becomes a space.
    const std::string name = getArgValue(LD::ATTR_NAME_LOGICAL_DRIVE_NAME);
    unsigned char* bytes = label->bytes + Label::pbLogicalDriveLabel.offset;
    for (std::size_t i = 0; i < name.size() && i < kLabelBytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        bytes[i] = c >= 0x20 && c <= 0x7E ? c : 0x20;
    }
    SetLogicalDriveCommand<LabelLogicalDriveTrait> set(drive.logicalDriveNumber(), *label);
    DeviceCommandReturn::executeCommand(set, drive, ret);
    return ret;
}

} // namespace Operations
