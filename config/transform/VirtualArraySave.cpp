// The commit of a model: checked whole, ordered whole, then each changed
// logical drive's block sensed, rewritten and sent, one at a time. Logical
// drives already sent when a later one fails stay as the controller made
// them.

#include "config/transform/VirtualArray.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/SCSIDevice.h"
#include "config/encryption/Encryption.h"
#include "config/cache/WriteManageLogicalDriveAcceleration.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "storage/schema/WriteBusRescanType.h"

namespace {

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS S;
namespace Status = Interface::ZELTMod::OperationReturn;

const std::uint64_t kIoBypass = 0x08;

Core::OperationReturn failure() { return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE); }

// Failed and encrypted, as the logical drive's status tells them.
struct HealState {
    bool failed = false;
    bool encrypted = false;
};

HealState senseHealState(Schema::Array& array, unsigned short number, Core::OperationReturn& result) {
    HealState state;
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> sense(number);
    if (!DeviceCommandReturn::executeCommand(sense, array, result) || !result) return state;
    Common::copy_ptr<_LOGICAL_DRIVE_STATUS> status = sense.payload();
    Payload::Typed<S> fields = Payload::typed(status);
    state.failed = fields.value(S::bUnitStatus) == 1;
    state.encrypted = status.getSize() > 1026 && (status.bytes()[1026] & 0x01) != 0;
    return state;
}

} // namespace

Core::OperationReturn VirtualArray::save(bool heal) {
    Schema::Array* array = dynamic_cast<Schema::Array*>(m_device.get());
    if (array == nullptr || !isValid(heal)) return failure();
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(m_device);
    LogicalDriveList order;
    if (!scheduledLogicalDrives(order)) return failure();

    Core::OperationReturn result;
    bool rescan = false;
    for (iterator d = order.begin(); d != order.end() && result; ++d) {
        const unsigned short number = d->driveNumber();
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
        if (!DeviceCommandReturn::executeCommand(sense, *array, result) || !result) break;
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config = sense.payload();
        const HealState state = heal ? senseHealState(*array, number, result) : HealState();
        if (!result) break;
        const bool bypassBefore = (Payload::typed(config).value(L::bMoreUnitFlags) & kIoBypass) != 0;
        bool needed = false;
        d->UpdateConfigBuffer(controller, *array, config, m_spareDrives, needed, m_physicalDriveBlockSize);
        rescan = rescan || needed;
        const bool bypassNow = (Payload::typed(config).value(L::bMoreUnitFlags) & kIoBypass) != 0;
        if (!bypassBefore && bypassNow) {
            Common::list<unsigned short> drives;
            drives.push_back(number);
            Operations::WriteManageLogicalDriveAcceleration::UpdateControllerCacheState(controller, false, drives);
        }
        if (heal && state.failed) {
            SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, *config);
            DeviceCommandReturn::executeCommand(set, *array, result);
            if (result && !state.encrypted && controller.get() != nullptr) {
                Encryption encryption(controller);
                if (encryption.IsEncryptionOn()) encryption.SetVolumeToPlainText(number, result);
            }
        } else {
            SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> change(number, *config);
            DeviceCommandReturn::executeCommand(change, *array, result);
        }
    }

    const SCSIDevice* scsi = dynamic_cast<const SCSIDevice*>(controller.get());
    if (rescan && Operations::WriteBusRescanType::isBusScanAllowed() && scsi != nullptr) scsi->rescanScsiBus();
    return result;
}
