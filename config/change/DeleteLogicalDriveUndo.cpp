// The undo record of a logical drive deletion: saved before the drive goes,
// undone by creating it again on its array, redone by deleting it again.

#include "config/change/WriteDeleteLogicalDrive.h"

#include "config/ConfigModNames.h"
#include "config/create/CreateHelpers.h"
#include "config/create/CreateNames.h"
#include "core/Device.h"
#include "foundation/Conversion.h"

namespace Operations {

namespace {

using CreateHelpers::single;

namespace LD = Interface::StorageMod::LogicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Dev = Interface::ZELTMod::Device;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const char kSkipUndo[] = "ATTR_NAME_SKIP_UNDO";
const char kSkipUndoTrue[] = "ATTR_VALUE_SKIP_UNDO_TRUE";

void setText(Core::DeviceOperation& op, const char* name, const std::string& value) {
    op.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                   Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

DevicePtr controllerOf(const DeleteLogicalDriveUndoData& record) {
    return single(Core::DeviceFactory().pRoot(), Dev::ATTR_NAME_UNIQUE_ID, record.controllerId);
}

} // namespace

void WriteDeleteLogicalDrive::CreateUndoData(DevicePtr controller, Schema::LogicalDrive& drive, DevicePtr array,
                                             WriteDeleteLogicalDrive* record) {
    if (record == nullptr)
        return;
    DeleteLogicalDriveUndoData& r = record->m_undo;
    r.controllerId = controller.get() ? controller->getValueFor(Dev::ATTR_NAME_UNIQUE_ID) : std::string();
    r.driveNumber = drive.logicalDriveNumber();
    r.arrayId = array.get() ? array->getValueFor(Dev::ATTR_NAME_UNIQUE_ID) : std::string();
    r.volumeVisible = drive.hasAttributeAndIs(LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE)
                          ? CLD::ATTR_VALUE_VOLUME_VISIBLE_FALSE
                          : CLD::ATTR_VALUE_VOLUME_VISIBLE_TRUE;
    r.raid = drive.getValueFor(LD::ATTR_NAME_RAID);
    r.stripeSize = drive.getValueFor(LD::ATTR_NAME_STRIPE_SIZE);
    r.sectors = drive.getValueFor(LD::ATTR_NAME_SECTORS);
    r.useableBlocks = drive.getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS);
    r.arrayAccelerator = drive.getValueFor(LD::ATTR_NAME_ARRAY_ACCELERATOR);
    r.hadMBR = Schema::LogicalDrive::HasMBR(drive);
}

std::string WriteDeleteLogicalDrive::ToString() { return "Delete: " + std::to_string(m_undo.driveNumber); }

bool WriteDeleteLogicalDrive::Undo() {
    DevicePtr controller = controllerOf(m_undo);
    if (controller.get() == nullptr)
        return false;
    DevicePtr array = Schema::findFirstDown(controller, Dev::ATTR_NAME_UNIQUE_ID, m_undo.arrayId);
    if (array.get() == nullptr || !array->hasOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE))
        return false;
    Common::shared_ptr<Core::DeviceOperation> create = array->getOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
    setText(*create, CLD::ATTR_NAME_VOLUME_VISIBLE, m_undo.volumeVisible);
    setText(*create, LD::ATTR_NAME_RAID, m_undo.raid);
    setText(*create, LD::ATTR_NAME_STRIPE_SIZE, m_undo.stripeSize);
    setText(*create, LD::ATTR_NAME_SECTORS, m_undo.sectors);
    setText(*create, LD::ATTR_NAME_USEABLE_BLOCKS, m_undo.useableBlocks);
    setText(*create, LD::ATTR_NAME_ARRAY_ACCELERATOR, m_undo.arrayAccelerator);
    setText(*create, kSkipUndo, kSkipUndoTrue);
    const Core::OperationReturn ret = array->perform(create);
    if (!ret)
        return false;
    if (m_undo.hadMBR && ret.hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER)) {
        Core::DeviceList found;
        Schema::findDown(controller, LD::ATTR_NAME_DRIVE_NUMBER, ret.getValueFor(LD::ATTR_NAME_DRIVE_NUMBER), found);
        Schema::LogicalDrive* rebuilt = found.empty() ? nullptr : dynamic_cast<Schema::LogicalDrive*>(found.front().get());
        if (rebuilt != nullptr)
            Schema::LogicalDrive::RestoreMBR(*rebuilt);
    }
    return true;
}

bool WriteDeleteLogicalDrive::Redo() {
    DevicePtr controller = controllerOf(m_undo);
    if (controller.get() == nullptr)
        return false;
    DevicePtr drive = single(controller, LD::ATTR_NAME_DRIVE_NUMBER, std::to_string(m_undo.driveNumber));
    if (drive.get() == nullptr || !drive->hasOperation(CLD::OPERATION_WRITE_DELETE_LOGICAL_DRIVE))
        return false;
    Common::shared_ptr<Core::DeviceOperation> remove = drive->getOperation(CLD::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
    setText(*remove, kSkipUndo, kSkipUndoTrue);
    return static_cast<bool>(drive->perform(remove));
}

} // namespace Operations
