// The request image of one physical drive: its identity from the drive's
// attributes and, after the base sequence, the resets and waits the
// controller runs once the new microcode is in.

#include "command/DeviceCommandReturn.h"
#include "command/InquiryCommands.h"
#include "command/ScsiPages.h"
#include "flash/PhysicalDriveWriteDeferredUpdate.h"
#include "foundation/Conversion.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const std::uint8_t kSpc4 = 6;
const std::uint16_t kActivationWait = 10000;
const std::uint16_t kSettleWait = 2000;

// The drive's ACTIVATE MICROCODE answer (VPD page 86h, byte 4 bits 7-6).
enum Activation { kBeforeCompletion = 1, kAfterHardReset = 2 };


} // namespace

typedef PhysicalDriveWriteDeferredUpdate::PhysicalDriveTramon DriveTramon;

std::string DriveTramon::getDeviceModel() const { return getNonEmptyAttr(PD::ATTR_NAME_DRIVE_MODEL); }

std::string DriveTramon::getDeviceFirmwareVersion() const {
    std::string revision = Common::Trim(getNonEmptyAttr(PD::ATTR_NAME_FIRMWARE_REVISION));
    revision.resize(4, '\0');
    return revision;
}

std::string DriveTramon::getDeviceSerialNumber() const { return getNonEmptyAttr(PD::ATTR_NAME_SERIAL_NUMBER); }

std::string DriveTramon::getUpdateEngine() const {
    const Common::shared_ptr<Core::Device>& drive = device();
    if (!drive.get() || !drive->hasAttribute(PD::ATTR_NAME_INTERFACE))
        return "";
    if (drive->hasAttributeAndIs(PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SATA))
        return "0102";
    if (drive->hasAttributeAndIs(PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SAS))
        return "0101";
    return "";
}

bool DriveTramon::buildInstructions(const unsigned char* data, std::uint32_t size, int mode, bool flag,
                                    std::uint32_t chunk) {
    if (!Tramon::buildInstructions(data, size, mode, flag, chunk))
        return false;
    const Common::shared_ptr<Core::Device>& drive = device();
    ConcreteSCSIDevice* scsi = dynamic_cast<ConcreteSCSIDevice*>(drive.get());
    if ((mode == 5 || mode == 7) && scsi != nullptr && drive->hasAttributeAndIs(TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        _StandardInquiry inquiry = {};
        ReportStandardInquiry standard(inquiry);
        Core::OperationReturn asked(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
        if (DeviceCommandReturn::executeCommand(standard, *scsi, asked) && asked && inquiry.bVersion == kSpc4) {
            if (!drive->hasAttribute(PD::ATTR_NAME_INTERFACE)) {
                addInstruction(new CtrlSleepInstruction(kActivationWait));
                addInstruction(new CtrlBusDeviceResetInstruction());
            } else if (!drive->hasAttributeAndIs(PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SATA)) {
                _VPD_PAGE_86 page = {};
                VPDPage86 extended(page);
                Core::OperationReturn read(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
                const bool answered = DeviceCommandReturn::executeCommand(extended, *scsi, read) && read;
                const int activation = answered ? page.bData[0] >> 6 : 0;
                if (activation == kAfterHardReset) {
                    addInstruction(new CtrlBusDeviceResetInstruction());
                } else if (activation != kBeforeCompletion) {
                    addInstruction(new CtrlSleepInstruction(kActivationWait));
                    addInstruction(new CtrlBusDeviceResetInstruction());
                }
            }
        }
    }
    addInstruction(new CtrlSleepInstruction(kSettleWait));
    addInstruction(new StartStopUnitInstruction());
    addInstruction(new TestUnitReadyInstruction());
    return true;
}

} // namespace Operations
