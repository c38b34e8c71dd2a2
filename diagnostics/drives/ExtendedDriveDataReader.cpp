// A physical drive's extended data in the diagnostic tree: read only from
// a controller that supports it, for a drive whose identify names OEM id 1.

#include "command/DeviceCommandReturn.h"
#include "command/DriveInfoCommands.h"
#include "command/payload/Structures.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Status;

const char kExtendedData[] = "EXTENDED_DRIVE_DATA";
const unsigned char kExtendedDataOemId = 1;

} // namespace

// Passes three gates before the extended read is sent: the controller's support attribute, a
// successful identify, and the OEM id in that identify.
void ReadDeviceDiagnosticInfo::GetExtendedData(Schema::PhysicalDrive& drive, DiagnosticNode parent,
                                               unsigned short driveNumber) {
    Common::shared_ptr<Core::Device> self = drive.getDevicePtr();
    // A drive without a device pointer yields an empty controller here, which the next test turns
    // into a plain return.
    Common::shared_ptr<Core::Device> controller = self.get() ? arrayControllerFinder(self) : self;
    // The pointer tests must stay ahead of the attribute query, which dereferences the controller.
    if (!parent.get() || !controller.get() || !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_EXTENDED_DRIVE_DATA_SUPPORTED))
        return;
    BMICDevice& bmic = drive;
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(driveNumber);
    // Starts as success and is handed to the command run, so the test after it sees whether the
    // identify failed.
    Core::OperationReturn identified(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand(identify, bmic, identified);
    // A failed identify leaves no failure block; only the extended read itself reports its failure
    // in the tree.
    if (!static_cast<bool>(identified))
        return;
    if (Payload::typed(identify.payload()).value(Status::bExtendedDriveDataOEMID) != kExtendedDataOemId)
        return;
    GetExtendedDriveData extended(driveNumber);
    // Sends the command and appends either the decoded structure or its failure block to the
    // parent.
    senseStructure(*this, extended, bmic, kExtendedData, parent);
}

} // namespace Operations
