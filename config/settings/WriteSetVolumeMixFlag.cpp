#include "config/settings/WriteSetVolumeMixFlag.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Layout.h"
#include "command/payload/Structures.h"
#include "config/settings/ControllerSettingNames.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "config/settings/VolumeSettingFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG C;
using namespace ParameterCapabilities;

// The argument and its values are literal texts here.
const char* const kMix = "ATTR_NAME_DRIVE_MIX";
const char* const kMixed = "ATTR_VALUE_DRIVE_MIX_TRUE";
const char* const kNotMixed = "ATTR_VALUE_DRIVE_MIX_FALSE";

class VolumeVisibilityFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            return verdict;
        }
        verdict = dataVolumeTests(device);
        return verdict ? logicalDriveStatus(device, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING) : verdict;
    }
};

} // namespace

WriteSetVolumeMixFlag::WriteSetVolumeMixFlag() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetVolumeMixFlag::~WriteSetVolumeMixFlag() {}

std::string WriteSetVolumeMixFlag::nameImpl() const { return CLD::OPERATION_WRITE_SET_VOLUME_MIX_FLAG; }

unsigned int WriteSetVolumeMixFlag::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetVolumeMixFlag::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new VolumeVisibilityFilter());
}

Common::shared_ptr<Core::Capability> WriteSetVolumeMixFlag::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    root->Subscribe(switchClass(kMix, {kMixed, false}, {kNotMixed, true}, device.get() ? device->getValueFor(kMix) : std::string()));
    return root;
}

// Only the two values are written; any other is refused with nothing sent,
// as the visibility operation does.
Core::OperationReturn WriteSetVolumeMixFlag::visit(Schema::LogicalDrive& drive) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(kMix)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, kMix, ret);
        return ret;
    }
    const std::string value = getArgValue(kMix);
    if (value != kMixed && value != kNotMixed) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kMix, ret);
        return ret;
    }
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(drive.logicalDriveNumber());
    if (!DeviceCommandReturn::executeCommand(sense, drive, ret) || !ret)
        return ret;
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config = sense.payload();
    Payload::typed(config).set(C::bDriveTypeMixFlag, value == kMixed ? 1 : 0);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(drive.logicalDriveNumber(), *config);
    DeviceCommandReturn::executeCommand(set, drive, ret);
    return ret;
}

} // namespace Operations
