#include "config/change/WriteClearConfiguration.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Layout.h"
#include "command/payload/Structures.h"
#include "command/payload/Typed.h"
#include "config/change/DeletionNames.h"
#include "config/change/WriteDeleteLogicalDrive.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace {

namespace SAC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

class DeleteableConfigurationFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict = FilterOFAStatus(1).apply(device);
        if (device->hasAttribute(SAC::ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
            Common::toWord(device->getValueFor(SAC::ATTR_NAME_LOGICAL_DRIVE_COUNT)) == 0)
            verdict = Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED;
        if (!verdict)
            return verdict;
        return FilterControllerStatusHBAMode().apply(device);
    }
};

// Logical drives whose partition tables the clear wipes first.
Core::DeviceList wipedDrives(const Core::DeviceList& drives) {
    Core::DeviceList wiped;
    for (const DevicePtr& d : drives) {
        Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(d.get());
        if (drive != nullptr &&
            !drive->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) &&
            Schema::LogicalDrive::IsStatusOK(drive))
            wiped.push_back(d);
    }
    return wiped;
}

// One clear controller config command; a failed clear puts the wiped
// partition table signatures back so the data stays as it was.
void clearInOne(BMICDevice& access, const Core::DeviceList& drives, Core::OperationReturn& ret) {
    const Core::DeviceList wiped = wipedDrives(drives);
    for (const DevicePtr& d : wiped) {
        Schema::LogicalDrive& drive = static_cast<Schema::LogicalDrive&>(*d);
        Schema::LogicalDrive::DeleteMBR(drive);
        Schema::LogicalDrive::DeleteGPT(drive);
    }
    typedef Payload::Layout::_CLEAR_CONTROLLER_CONFIG C;
    SetControllerCommand<ClearControllerConfigTrait> clear;
    auto payload = clear.payload();
    Payload::typed(payload).set(C::dwActionBits, 1);
    Payload::typed(payload).set(C::dwDriveSpecifier, 0);
    SetControllerCommand<ClearControllerConfigTrait> send(*payload);
    DeviceCommandReturn::executeCommand(send, access, ret);
    if (ret)
        return;
    for (const DevicePtr& d : wiped) {
        Schema::LogicalDrive& drive = static_cast<Schema::LogicalDrive&>(*d);
        Schema::LogicalDrive::RestoreMBR(drive);
        Schema::LogicalDrive::RestoreGPT(drive);
    }
}

// Boot volumes cleared and, where supported, predictive spare activation
// off, in one parameter write; every other byte goes back as sensed.
void resetBootAndSpareParameters(BMICDevice& access, bool clearPredictiveSpare, Core::OperationReturn& ret) {
    typedef Payload::Layout::_CONTROLLER_PARAMETERS P;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, access, ret) || !ret)
        return;
    Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = sense.payload();
    Payload::Typed<P> block = Payload::typed(parameters);
    if (clearPredictiveSpare)
        block.set(P::bDriveConfigurationFlags, block.value(P::bDriveConfigurationFlags) & 0x7F);
    for (const auto* field : {&P::sPrimaryBootLUN, &P::sSecondaryBootLUN})
        for (std::size_t i = 0; i < field->size; ++i)
            parameters.bytes()[field->offset + i] = 0;
    SetControllerCommand<SetControllerParametersTrait> set(*parameters);
    DeviceCommandReturn::executeCommand(set, access, ret);
}

} // namespace

namespace Operations {

WriteClearConfiguration::WriteClearConfiguration() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteClearConfiguration::~WriteClearConfiguration() {}

std::string WriteClearConfiguration::nameImpl() const { return CAC::OPERATION_WRITE_CLEAR_CONFIGURATION; }

unsigned int WriteClearConfiguration::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteClearConfiguration::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new DeleteableConfigurationFilter());
}

Core::OperationReturn WriteClearConfiguration::visit(Schema::ArrayController& controller) { return visit(controller, controller); }

Core::OperationReturn WriteClearConfiguration::visit(Core::Device& controller, BMICDevice& access) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr device = controller.getDevicePtr();
    Core::DeviceList drives;
    Schema::findDown(device, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, drives);
    for (const DevicePtr& d : drives) {
        Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(d.get());
        if (drive == nullptr || !drive->isLogicalDriveInUse())
            continue;
        if (!hasArgument(CAC::ATTR_NAME_CLEAR_CONFIGURATION_FORCED)) {
            ret = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            ret.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                        Core::AttributeValue(std::string(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_MOUNTED_VOLUMES))));
        }
        break;
    }
    if (ret && controller.hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED) &&
        controller.hasOperation(CAC::OPERATION_WRITE_SET_SPARE_MODE)) {
        Common::shared_ptr<Core::DeviceOperation> spare = controller.getOperation(CAC::OPERATION_WRITE_SET_SPARE_MODE);
        spare->setDefaultArguments(device);
        ret = controller.perform(spare);
    }
    if (ret)
        ret = WriteDeleteLogicalDrive::ResetDefaults(device, true);
    if (!ret)
        return ret;
    if (controller.hasAttributeAndIsTrue(SAC::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED))
        clearInOne(access, drives, ret);
    else
        ret = Schema::LogicalDrive::deleteLuns(controller, access, true, false);
    if (!ret)
        return ret;
    // The tree treats the arrays as gone until it is re-enumerated.
    Core::DeviceList arrays;
    Schema::findDown(device, TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, arrays);
    for (const DevicePtr& a : arrays)
        if (Schema::Array* array = dynamic_cast<Schema::Array*>(a.get()))
            array->isDeleted(true);
    resetBootAndSpareParameters(access, controller.hasAttributeAndIsTrue(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED), ret);
    return ret;
}

} // namespace Operations
