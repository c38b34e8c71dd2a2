#include "config/erase/WriteClearRIS.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "config/erase/EraseNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Payload::Layout::_CLEAR_CONTROLLER_CONFIG Clear;

const char* const kType = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const unsigned int kClearSector = 2;

bool masked(const Core::Device& drive) {
    return drive.hasAttributeAndIs(PD::ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, PD::ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE);
}

class WriteClearRISFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict = clearCommandVerdict(
            device, true, "The controller reports it does not support clearing RIS - pIDControllerBuffer->dwExtraControllerFlags & BIT3)");
        if (!verdict)
            return verdict;
        if (device->hasAttributeAndIs(kType, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
            if (!masked(*device)) {
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_NO_RIS;
                verdict.Comment("The physical drive does not have a RIS masked from the HBA - pPhysicalDriveStatus->bMiscDriveFlags & BIT7 ");
            }
            return verdict;
        }
        const Core::DeviceList drives = physicalDriveFinder(device);
        for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end(); ++d)
            if (masked(**d))
                return verdict;
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_NO_RIS;
        verdict.Comment("The array does not have any physical drives with RIS masked from the HBA - pPhysicalDriveStatus->bMiscDriveFlags & BIT7 ");
        return verdict;
    }
};

template <class Device>
void sendClear(Device& device, unsigned int actionBits, unsigned int driveSpecifier, Core::OperationReturn& result) {
    SetControllerCommand<ClearControllerConfigTrait> clear;
    Payload::Typed<Clear> fields = Payload::typed(clear.payload());
    fields.set(Clear::dwActionBits, actionBits);
    fields.set(Clear::dwDriveSpecifier, driveSpecifier);
    DeviceCommandReturn::executeCommand(clear, device, result);
}

} // namespace

Core::FilterReturn clearCommandVerdict(DevicePtr device, bool checkStatus, const char* comment) {
    DevicePtr controller = device->hasAttributeAndIs(kType, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
                               ? arrayControllerFinder(device)
                               : device;
    if (!controller.get())
        controller = device;
    Core::FilterReturn verdict;
    if (checkStatus) {
        verdict = FilterControllerStatus().apply(controller);
        if (!verdict)
            return verdict;
    }
    verdict = FilterOFAStatus(1).apply(controller);
    if (!verdict)
        return verdict;
    if (!controller->hasAttributeAndIs(AC::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED,
                                       AC::ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
        verdict.Comment(comment);
        verdict.Advice("Upgrade the controller or its FW");
    }
    return verdict;
}

WriteClearRIS::WriteClearRIS() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteClearRIS::~WriteClearRIS() {}

std::string WriteClearRIS::nameImpl() const { return CAC::OPERATION_WRITE_CLEAR_RIS; }

unsigned int WriteClearRIS::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteClearRIS::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteClearRISFilter());
}

Core::OperationReturn WriteClearRIS::clearDriveSector(Schema::PhysicalDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    sendClear(drive, kClearSector, drive.physicalDriveNumber(), result);
    return result;
}

Core::OperationReturn WriteClearRIS::visit(Schema::PhysicalDrive& drive) { return clearDriveSector(drive); }

Core::OperationReturn WriteClearRIS::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const Core::DeviceList drives = physicalDriveFinder(controller.getDevicePtr());
    for (Core::DeviceList::const_iterator d = drives.begin(); static_cast<bool>(result) && d != drives.end(); ++d) {
        if (!masked(**d))
            continue;
        // The drive's own number: an absent device-number text would read
        // as 0 and clear another drive's sector.
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(d->get());
        if (drive == nullptr)
            continue;
        sendClear(controller, kClearSector, drive->physicalDriveNumber(), result);
    }
    return result;
}

} // namespace Operations
