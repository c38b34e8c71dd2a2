#include "config/settings/WriteSetVolumeVisibility.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/SCSIDevice.h"
#include "command/payload/Layout.h"
#include "command/payload/Structures.h"
#include "config/settings/ControllerSettingNames.h"
#include "config/create/CreateNames.h"
#include "config/mirror/MirrorNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "config/settings/VolumeSettingFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AR = Interface::StorageMod::Array;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG C;
typedef Common::shared_ptr<Core::Device> DevicePtr;
using namespace ParameterCapabilities;

const unsigned char kHiddenBit = 0x02;

bool isHidden(const DevicePtr& drive) {
    return drive->hasAttributeAndIs(LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE);
}

bool isArray(const DevicePtr& device) {
    return device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, AR::ATTR_VALUE_TYPE_ARRAY);
}

Core::FilterReturn arrayTests(const DevicePtr& array) {
    Core::FilterReturn verdict;
    const Core::DeviceList drives = logicalDriveFinder(array);
    bool allHidden = true, anyHidden = false;
    for (const DevicePtr& d : drives) {
        verdict = logicalDriveStatus(d, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE);
        if (!verdict)
            return verdict;
        allHidden = allHidden && isHidden(d);
        anyHidden = anyHidden || isHidden(d);
    }
    if (drives.empty())
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED;
    else if (anyHidden && !allHidden)
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_VISIBILITY_NOT_CONSISTENT;
    else if (Switches::m_EnableKCFMasking && !(Switches::m_EnableOfflineSupport && allHidden))
        verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    return verdict;
}

class VolumeVisibilityFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict = dataVolumeTests(device);
        if (!verdict)
            return verdict;
        if (device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
            return logicalDriveStatus(device, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING);
        return isArray(device) ? arrayTests(device) : verdict;
    }
};

void rescan(const DevicePtr& below) {
    DevicePtr controller = arrayControllerFinder(below);
    const SCSIDevice* scsi = dynamic_cast<const SCSIDevice*>(controller.get());
    if (scsi != nullptr)
        scsi->rescanScsiBus();
}

} // namespace

WriteSetVolumeVisibility::WriteSetVolumeVisibility() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT), m_deferBusRescan(false) {}

WriteSetVolumeVisibility::~WriteSetVolumeVisibility() {}

std::string WriteSetVolumeVisibility::nameImpl() const { return CLD::OPERATION_WRITE_SET_VOLUME_VISIBILITY; }

unsigned int WriteSetVolumeVisibility::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetVolumeVisibility::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new VolumeVisibilityFilter());
}

// The current value is the reference logical drive's: the device itself,
// or an array's first logical drive (none: visible).
Common::shared_ptr<Core::Capability> WriteSetVolumeVisibility::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    DevicePtr reference = device;
    if (device.get() && isArray(device)) {
        const Core::DeviceList drives = logicalDriveFinder(device);
        reference = drives.empty() ? DevicePtr() : drives.front();
    }
    const bool hidden = reference.get() && isHidden(reference);
    root->Subscribe(switchClass(CLD::ATTR_NAME_VOLUME_VISIBLE, {CLD::ATTR_VALUE_VOLUME_VISIBLE_TRUE, true},
                                {CLD::ATTR_VALUE_VOLUME_VISIBLE_FALSE, false}, hidden ? "" : CLD::ATTR_VALUE_VOLUME_VISIBLE_TRUE));
    return root;
}

Core::OperationReturn WriteSetVolumeVisibility::visit(Schema::LogicalDrive& drive) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(CLD::ATTR_NAME_VOLUME_VISIBLE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_VOLUME_VISIBLE", ret);
        return ret;
    }
    const std::string value = getArgValue(CLD::ATTR_NAME_VOLUME_VISIBLE);
    if (value != CLD::ATTR_VALUE_VOLUME_VISIBLE_TRUE && value != CLD::ATTR_VALUE_VOLUME_VISIBLE_FALSE) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_VOLUME_VISIBLE", ret);
        return ret;
    }
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(drive.logicalDriveNumber());
    if (!DeviceCommandReturn::executeCommand(sense, drive, ret) || !ret)
        return ret;
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config = sense.payload();
    DevicePtr controller = arrayControllerFinder(drive.getDevicePtr());
    LogicalDriveConfigDataDriveMap(drive, config).WriteTo(config);
    Payload::Typed<C> fields = Payload::typed(config);
    const std::uint64_t flags = fields.value(C::bBIOSDisableFlag);
    fields.set(C::bBIOSDisableFlag,
               value == CLD::ATTR_VALUE_VOLUME_VISIBLE_TRUE ? (flags & ~std::uint64_t(kHiddenBit)) : (flags | kHiddenBit));
    Schema::LogicalDrive::Stamp(controller, drive, config);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(drive.logicalDriveNumber(), *config);
    DeviceCommandReturn::executeCommand(set, drive, ret);
    if (!m_deferBusRescan)
        rescan(drive.getDevicePtr());
    return ret;
}

// Every logical drive is tried; the first failure is the array's answer.
// One rescan for the whole array.
Core::OperationReturn WriteSetVolumeVisibility::visit(Schema::Array& array) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(CLD::ATTR_NAME_VOLUME_VISIBLE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_VOLUME_VISIBLE", ret);
        return ret;
    }
    m_deferBusRescan = true;
    for (const DevicePtr& d : logicalDriveFinder(array.getDevicePtr())) {
        Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(d.get());
        if (drive == nullptr)
            continue;
        Core::OperationReturn one = visit(*drive);
        if (!one && ret)
            ret = one;
    }
    m_deferBusRescan = false;
    rescan(array.getDevicePtr());
    return ret;
}

} // namespace Operations
