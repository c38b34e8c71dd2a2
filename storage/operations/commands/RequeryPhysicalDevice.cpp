/*
 * Sends one controller command that has a single device, or all devices, queried again. The filter
 * judges availability from the storage system found for the device: its type, its OFA status and
 * its command-support attribute. Each typed visit then settles on a device specifier and hands it
 * to requery, which builds the command, fills two payload fields and sends it through the visited
 * device. No state is kept between calls, so the outcome lies in the returned value alone.
 */
#include "storage/operations/commands/RequeryPhysicalDevice.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/ReaderCommands.h"
#include "command/payload/Structures.h"
#include "core/Filter.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/commands/PassThroughNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_PERFORM_DEVICE_MANAGEMENT_BUFFER DM;

const unsigned int REQUERY_DETAIL = 1;

class RequeryPhysicalDeviceFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
        // Without a storage system there is no controller to ask.
        if (!system.get()) {
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            return verdict;
        }
        // The OFA check runs only for an array controller; for another type of system the verdict
        // stays as constructed and the support attribute below decides.
        if (system->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            verdict = FilterOFAStatus(0).apply(system);
        // An earlier refusal is kept: the attribute is looked at only while the verdict still
        // allows the operation, so the first reason found is the one reported.
        if (verdict && !system->hasAttributeAndIsTrue(AC::ATTR_NAME_REQUERY_COMMAND_SUPPORTED))
            verdict = Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_UNSUPPORTED;
        return verdict;
    }
};

Core::OperationReturn requery(Core::Device& device, unsigned int specifier) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    // The parameter is a plain Core::Device, so its BMICDevice side has to be looked up at run
    // time, and the cast gives null when there is none.
    BMICDevice* bmic = dynamic_cast<BMICDevice*>(&device);
    // Nothing can carry the command: not a success with nothing sent.
    if (bmic == nullptr)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    SetControllerCommand<PerformDeviceManagementTrait> command;
    Payload::Typed<DM> fields = Payload::typed(command.payload());
    fields.set(DM::dwDetail, REQUERY_DETAIL);
    fields.set(DM::dwDeviceSpecifier, specifier);
    // result goes in as success and executeCommand may change it; whatever it holds afterwards is
    // returned.
    DeviceCommandReturn::executeCommand(command, *bmic, result);
    return result;
}

// The device's own number, or every device when it has none.
Core::OperationReturn requeryByNumber(Core::Device& device, const char* numberName) {
    // An attribute that reads "12" gives specifier 12; a missing attribute gives 0xFFFFFFFF, so
    // the request widens to the whole controller instead of failing.
    const unsigned int specifier = device.hasAttribute(numberName)
                                       ? Conversion::toNumber<unsigned int>(device.getValueFor(numberName))
                                       : RequeryPhysicalDevice::ALL_DEVICES;
    return requery(device, specifier);
}

} // namespace

RequeryPhysicalDevice::RequeryPhysicalDevice() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

RequeryPhysicalDevice::~RequeryPhysicalDevice() {}

std::string RequeryPhysicalDevice::nameImpl() const { return AC::OPERATION_REQUERY_PHYSICAL_DEVICE; }

unsigned int RequeryPhysicalDevice::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> RequeryPhysicalDevice::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new RequeryPhysicalDeviceFilter());
}

// The device argument is ignored: the capability is default-built, whichever device is asked
// about.
Common::shared_ptr<Core::Capability> RequeryPhysicalDevice::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn RequeryPhysicalDevice::visit(Schema::ArrayController& controller) {
    return requery(controller, ALL_DEVICES);
}

Core::OperationReturn RequeryPhysicalDevice::visit(Schema::PhysicalDrive& drive) {
    return requeryByNumber(drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
}

Core::OperationReturn RequeryPhysicalDevice::visit(Schema::TapeDrive& tape) {
    return requeryByNumber(tape, Interface::StorageMod::TapeDrive::ATTR_NAME_DEVICE_NUMBER);
}

Core::OperationReturn RequeryPhysicalDevice::visit(Schema::Expander& expander) {
    return requeryByNumber(expander, Interface::StorageMod::Expander::ATTR_NAME_DEVICE_NUMBER);
}

Core::OperationReturn RequeryPhysicalDevice::visit(Schema::SEP& sep) {
    return requeryByNumber(sep, Interface::StorageMod::SEP::ATTR_NAME_DEVICE_NUMBER);
}

} // namespace Operations
