/*
 * Restricts array creation to the drives on the boot connector, supplying its own name, filter and
 * drive selection while the inherited visit does the creating.
 */
#include "config/create/WriteCreateBootConnectorArray.h"

#include "config/create/CreateArrayFilters.h"
#include "config/create/CreateNames.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

// The activation test first, pending initiation included, then the
// boot-connector form of the create-array filter.
class WriteCreateBootConnectorArrayFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = FilterOFAStatus(1).apply(device);
        // The second filter runs only after the first has passed, so a refusal by the activation
        // test is returned with its own reason.
        if (verdict)
            verdict = FilterCreateArray(true).apply(device);
        return verdict;
    }
};

} // namespace

std::string WriteCreateBootConnectorArray::nameImpl() const {
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteCreateBootConnectorArray::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteCreateBootConnectorArrayFilter());
}

Common::shared_ptr<Core::Capability> WriteCreateBootConnectorArray::getCapabilityPtr(DevicePtr device) {
    // The selector limits the offered drives; the rest of the capability is built by the inherited
    // code.
    return getCapabilityPtrEx(device, 0, 0, 0, 0, false, eBootConnectorDrivesOnly);
}

Core::OperationReturn WriteCreateBootConnectorArray::visit(Schema::ArrayController& controller) {
    return WriteCreateArray::visit(controller);
}

} // namespace Operations
