#include "diagnostics/operations/WriteRescanPhysicalDrives.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "diagnostics/DiagnosticModNames.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace Status = Interface::ZELTMod::OperationReturn;

class WriteRescanPhysicalDrivesFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return FilterOFAStatus(1).apply(device);
    }
};

} // namespace

WriteRescanPhysicalDrives::WriteRescanPhysicalDrives() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteRescanPhysicalDrives::~WriteRescanPhysicalDrives() {}

std::string WriteRescanPhysicalDrives::nameImpl() const {
    return Interface::DiagnosticMod::ArrayController::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES;
}

unsigned int WriteRescanPhysicalDrives::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteRescanPhysicalDrives::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteRescanPhysicalDrivesFilter());
}

// The resume is sent even after a failed pause, so background activity never
// stays paused; the return carries the first failure.
Core::OperationReturn WriteRescanPhysicalDrives::visit(Schema::ArrayController& controller) {
    Core::OperationReturn paused(Status::ATTR_VALUE_STATUS_SUCCESS);
    NoTransferControllerCommand<PauseBackgroundActivityTrait> pause;
    pause.SetAddress(1);
    DeviceCommandReturn::executeCommand(pause, controller, paused);
    Core::OperationReturn resumed(Status::ATTR_VALUE_STATUS_SUCCESS);
    NoTransferControllerCommand<ResumeBackgroundActivityTrait> resume;
    DeviceCommandReturn::executeCommand(resume, controller, resumed);
    return paused ? resumed : paused;
}

} // namespace Operations
