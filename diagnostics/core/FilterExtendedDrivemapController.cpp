/*
 * Accepts a device when the first array controller found from it downward supports extended drive
 * maps, and otherwise returns the reason for refusal.
 */
#include "diagnostics/core/FilterExtendedDrivemapController.h"

#include "core/DeviceFinder.h"
#include "diagnostics/DiagnosticModNames.h"
#include "storage/schema/ArrayController.h"

Core::FilterReturn FilterExtendedDrivemapController::applyImpl(Common::shared_ptr<Core::Device> device) const {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> found;
    if (device.get()) {
        Core::DeviceFinder finder(device);
        finder.AddAttribute(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                            std::string(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
        found = finder.find(Core::DeviceFinder::DOWN);
    }
    // The cast of a null pointer gives null, so an empty device, a search without a match and a
    // found device of another class all end in the same refusal.
    const Schema::ArrayController* controller = dynamic_cast<const Schema::ArrayController*>(found.get());
    if (controller == nullptr || !controller->extendedDrivemapSupport())
        verdict = Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_EXTENDED_DRIVEMAP_NOT_SUPPORTED;
    return verdict;
}
