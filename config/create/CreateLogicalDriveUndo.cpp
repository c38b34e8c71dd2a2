/*
 * Records what a logical drive creation left on the controller and uses the record to take the
 * drive away or put it back. SetupUndo fills the record by reading the new drive's configuration
 * and the controller's identify data, so it has to run once the drive exists and before Undo or
 * Redo. Undo finds controller and drive again by the recorded id and number and runs the drive's
 * own delete operation. Redo writes the recorded configuration back and succeeds only if
 * configuration and identify data both match the record again.
 */
#include "config/create/CreateLogicalDriveUndo.h"

#include <cstring>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/create/CreateHelpers.h"
#include "config/create/CreateNames.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

using CreateHelpers::single;

namespace LD = Interface::StorageMod::LogicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Dev = Interface::ZELTMod::Device;

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Common::shared_ptr<Core::Device> DevicePtr;

// Offset and size of each identify member that takes no part in a compare.
struct Span {
    std::size_t offset;
    std::size_t size;
};
// {5, 4} clears bytes 5 to 8. The last entry ends at 544 + 480 = 1024, so a buffer passed to
// SetupIDBufferForCompare must hold all PAYLOAD_SIZE bytes.
const Span kVolatileIdentify[] = {
    {5, 4},    {9, 4},    {14, 4},   {49, 4},   {54, 16},  {70, 16},  {86, 16},  {102, 2},  {118, 11}, {129, 4},  {148, 4},
    {168, 8},  {176, 8},  {200, 8},  {208, 16}, {244, 24}, {276, 4},  {293, 32}, {325, 32}, {389, 32}, {544, 480},
};


} // namespace

// The buffers start as zeroes because SetupUndo leaves them alone when its commands cannot be
// executed.
CreateLogicalDriveUndoData::CreateLogicalDriveUndoData() : logicalDriveNumber(0), isCachingVolume(false) {
    std::memset(logicalDriveConfig, 0, sizeof(logicalDriveConfig));
    std::memset(identifyController, 0, sizeof(identifyController));
}

std::string CreateLogicalDriveUndoData::toString() const {
    return "Create Logical Drive " + std::to_string(logicalDriveNumber) + (isCachingVolume ? ", Cachora, " : ", RAID " + raidLevel) +
           ", Size Blocks " + useableBlocks;
}

void SetupIDBufferForCompare(unsigned char* identify) {
    if (identify == nullptr)
        return;
    for (const Span& span : kVolatileIdentify)
        std::memset(identify + span.offset, 0, span.size);
}

// The arguments and the caching flag come from this object, but the record filled is that of the
// command passed in. Command failures stay in a local result and are not reported.
void WriteCreateLogicalDrive::SetupUndo(WriteCreateLogicalDrive* command, DevicePtr controller, unsigned short number,
                                        std::string, Schema::Array& array) {
    if (command == nullptr)
        return;
    undoData& record = command->m_undo;
    record.controllerUniqueId = controller.get() != nullptr ? controller->getValueFor(Dev::ATTR_NAME_UNIQUE_ID) : std::string();
    record.logicalDriveNumber = number;
    record.isCachingVolume = m_isCachingVolume;
    record.raidLevel = argument(LD::ATTR_NAME_RAID);
    Core::OperationReturn own;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    if (DeviceCommandReturn::executeCommand(sense, array, own) && own)
        std::memcpy(record.logicalDriveConfig, sense.payload().bytes(), undoData::PAYLOAD_SIZE);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (DeviceCommandReturn::executeCommand(identify, array, own))
        std::memcpy(record.identifyController, identify.payload().bytes(), undoData::PAYLOAD_SIZE);
    // Both sizes are optional; one that was not given leaves its field in the record as it was.
    if (hasArgument(LD::ATTR_NAME_USEABLE_BLOCKS))
        record.useableBlocks = argument(LD::ATTR_NAME_USEABLE_BLOCKS);
    if (hasArgument(LD::ATTR_NAME_VOLUME_SIZE_KB))
        record.volumeSizeKB = argument(LD::ATTR_NAME_VOLUME_SIZE_KB);
}

bool WriteCreateLogicalDrive::Undo() {
    DevicePtr controller = single(Core::DeviceFactory().pRoot(), Dev::ATTR_NAME_UNIQUE_ID, m_undo.controllerUniqueId);
    DevicePtr drive = single(controller, LD::ATTR_NAME_DRIVE_NUMBER, Conversion::toString(m_undo.logicalDriveNumber));
    if (drive.get() == nullptr || !drive->hasOperation(CLD::OPERATION_WRITE_DELETE_LOGICAL_DRIVE))
        return false;
    Common::shared_ptr<Core::DeviceOperation> remove = drive->getOperation(CLD::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
    // The argument has to be set before perform, which runs the operation with it.
    remove->SetArgument(Argument(ACTION_SET, NamedValue("ATTR_NAME_SKIP_UNDO", Core::AttributeValue(std::string("ATTR_VALUE_SKIP_UNDO_TRUE")))));
    return static_cast<bool>(drive->perform(remove));
}

bool WriteCreateLogicalDrive::Redo() {
    DevicePtr controller = single(Core::DeviceFactory().pRoot(), Dev::ATTR_NAME_UNIQUE_ID, m_undo.controllerUniqueId);
    BMICDevice* access = dynamic_cast<BMICDevice*>(controller.get());
    if (access == nullptr)
        return false;
    // SetupUndo stored the number from an unsigned short, so the narrowing loses nothing.
    const unsigned short number = static_cast<unsigned short>(m_undo.logicalDriveNumber);
    Core::OperationReturn own;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    if (!DeviceCommandReturn::executeCommand(sense, *access, own) || !own)
        return false;
    ConfigPtr block = sense.payload();
    // Another logical drive holds the number now.
    if (Payload::typed(block).value(L::wAssignedDrives) != 0)
        return false;
    // Replaces the whole sensed block, so nothing of the present configuration is mixed into what
    // is sent.
    std::memcpy(block.bytes(), m_undo.logicalDriveConfig, undoData::PAYLOAD_SIZE);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, *block);
    if (!DeviceCommandReturn::executeCommand(set, *access, own) || !own)
        return false;
    // Reads the configuration back, since an accepted command alone does not show that the
    // controller kept every byte. A mismatch makes Redo return false although the block has been
    // written.
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> again(number);
    const bool sameConfiguration = DeviceCommandReturn::executeCommand(again, *access, own) && own &&
                                   std::memcmp(again.payload().bytes(), m_undo.logicalDriveConfig, undoData::PAYLOAD_SIZE) == 0;
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!DeviceCommandReturn::executeCommand(identify, *access, own) || !own)
        return false;
    Common::copy_ptr<_IDENTIFY_CONTROLLER> now = identify.payload();
    // Both sides need the same masking before the compare. The record is masked in place, which
    // does no harm to a later Redo, as zeroing the same ranges twice changes nothing.
    SetupIDBufferForCompare(now.bytes());
    SetupIDBufferForCompare(m_undo.identifyController);
    return sameConfiguration && std::memcmp(now.bytes(), m_undo.identifyController, undoData::PAYLOAD_SIZE) == 0;
}

} // namespace Operations
