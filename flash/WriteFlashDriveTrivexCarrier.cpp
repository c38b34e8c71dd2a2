#include "flash/WriteFlashDriveTrivexCarrier.h"

#include "command/ControllerTraits.h"
#include "core/Filter.h"
#include "flash/ControllerImageWrite.h"
#include "flash/FlashArguments.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PublishedNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace FDC = Interface::FlashMod::DriveTrivexCarrier;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace Cap = Interface::ZELTMod::Capability;
typedef Common::shared_ptr<Core::Device> DevicePtr;

// Address byte 3 of the controller frame naming the drive's carrier.
const unsigned int kCarrier = 0x00010000;

// The first array controller at or below the drive's storage system.
DevicePtr controllerOf(const DevicePtr& drive) {
    const DevicePtr system = storageSystemFinder(drive);
    return system ? Schema::findFirstDown(system, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                          AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
                  : DevicePtr();
}

class WriteFlashDriveTrivexCarrierFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const Common::shared_ptr<Core::Device> controller = controllerOf(device);
        if (!judgeImageController(controller, verdict))
            return verdict;
        if (!controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                           AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL) &&
            !controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                           AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL)) {
            verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED;
            verdict.Comment("The operation is only supported for FW families OSTREL and JUVREL");
        } else if (!device->hasAttributeAndIs(PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS,
                                              PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK)) {
            verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK;
            verdict.Comment("The carrier authentication status is not OK - pPhysicalDriveStatus->bDriveAuthenticati");
        }
        return verdict;
    }
};

} // namespace

WriteFlashDriveTrivexCarrier::WriteFlashDriveTrivexCarrier() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFlashDriveTrivexCarrier::~WriteFlashDriveTrivexCarrier() {}

std::string WriteFlashDriveTrivexCarrier::nameImpl() const { return FDC::OPERATION_WRITE_FLASH_DRIVE_TRIVEX_CARRIER; }

unsigned int WriteFlashDriveTrivexCarrier::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteFlashDriveTrivexCarrier::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteFlashDriveTrivexCarrierFilter());
}

Common::shared_ptr<Core::Capability> WriteFlashDriveTrivexCarrier::getCapabilityPtr(DevicePtr) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(OpenArgumentClass(FDC::ATTR_NAME_FIRMWARE_FILE_NAME, Cap::ATTR_VALUE_INSTANCE_TYPE_FILE, "", true));
    return root;
}

Core::OperationReturn WriteFlashDriveTrivexCarrier::visit(Schema::PhysicalDrive& drive) {
    const DevicePtr self = drive.getDevicePtr();
    const unsigned int number = Common::toWord(self->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER));
    return writeImageThroughController<FlashDriveTrivexCarrierTrait>(
        *this, controllerOf(self), ((number & 0xFF) << 24) | kCarrier, static_cast<unsigned char>(number >> 8));
}

} // namespace Operations
