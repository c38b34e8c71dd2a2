#include "diagnostics/operations/WriteFailPhysicalDrive.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "diagnostics/DiagnosticModNames.h"

namespace Operations {

namespace {
typedef Payload::Layout::_FAIL_PHYSICAL_DRIVE_OPERATION Fail;
} // namespace

WriteFailPhysicalDrive::WriteFailPhysicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFailPhysicalDrive::~WriteFailPhysicalDrive() {}

std::string WriteFailPhysicalDrive::nameImpl() const {
    return Interface::DiagnosticMod::PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE;
}

unsigned int WriteFailPhysicalDrive::eTypeImpl() const { return TYPE_WRITE; }

Core::OperationReturn WriteFailPhysicalDrive::visit(Schema::PhysicalDrive& drive) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    SetControllerCommand<FailPhysicalDriveTrait> fail;
    Payload::typed(fail.payload()).set(Fail::wPhysicalDrive, drive.physicalDriveNumber());
    DeviceCommandReturn::executeCommand(fail, drive, result);
    return result;
}

} // namespace Operations
