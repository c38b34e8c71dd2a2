/*
 * Exchanges two logical drive numbers by sending the controller a complete map of unit numbers.
 * The filter requires firmware support and a drive in a suitable state, getCapabilityPtr offers
 * the numbers to choose from, and visit checks the chosen number again before it builds the map.
 * The map starts as the identity, has two entries swapped and is written back to the payload
 * before the command is made. Up to 32 units it is a byte map; beyond that a word map is used,
 * with header fields that describe it.
 */
#include "config/change/WriteRenumberLogicalDrive.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "config/DeviceKindFilters.h"
#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

using LogicalDriveChange::DevicePtr;

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace SReason = Interface::StorageMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;

typedef Payload::Layout::_REORDER_LOGICAL_DRIVES R;
typedef Common::copy_ptr<PayloadStructure::_REORDER_LOGICAL_DRIVES> ReorderPayload;
// One byte per unit up to 32 units, a word per unit in the long map beyond.
typedef LogicalDriveByteWordArrayTemplate2<ReorderPayload, R::pbUnitNumber.offset, R::pbUnitNumber.size,
                                           R::wOffsetToExtendedUnitNumber.offset, R::wOffsetToExtendedUnitNumber.size>
    UnitNumberMap;

// The long map takes the place of the reserved area. At kLargestMap its 234 words take 468 bytes,
// which leaves 44 of the payload's 512 bytes for what comes before it.
const unsigned int kLongMapOffset = R::reserved.offset;

class WriteRenumberLogicalDriveFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr drive) const override {
        Core::FilterReturn verdict = LogicalDriveChange::firstRefusal({
            {FilterIsDataLogicalDevice(false), drive},
            {FilterIsNotCaching(), drive},
            {FilterControllerStatus(), drive},
            {FilterOFAStatus(1), drive},
            {FilterConfiguredController(), drive},
        });
        if (!verdict)
            return verdict;
        // The search starts at the storage system and goes down by device type, so the controller
        // does not have to be an ancestor of the drive.
        DevicePtr controller = LogicalDriveChange::firstBelow(storageSystemFinder(drive), Dev::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        // Firmware support is tested ahead of the drive's status: without it the upgrade reason is
        // given, whatever state the drive is in. A controller that cannot be found is reported the
        // same way.
        if (controller.get() == nullptr || !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND))
            verdict = SReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE;
        else if (drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_NOT_CONFIGURED))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED;
        else if (drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING;
        return verdict;
    }
};

} // namespace

WriteRenumberLogicalDrive::WriteRenumberLogicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteRenumberLogicalDrive::~WriteRenumberLogicalDrive() {}

std::string WriteRenumberLogicalDrive::nameImpl() const { return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_REORDER_LOGICAL_DRIVE; }

unsigned int WriteRenumberLogicalDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteRenumberLogicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteRenumberLogicalDriveFilter());
}

Common::shared_ptr<Core::Capability> WriteRenumberLogicalDrive::getCapabilityPtr(DevicePtr device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(device.get());
    // A device that is no logical drive, or has no number yet, gets a root without arguments.
    if (drive == nullptr || !drive->hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER))
        return root;
    const std::string current = drive->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER);
    Common::shared_ptr<Core::Capability> numbers = LogicalDriveChange::argumentClass(LD::ATTR_NAME_DRIVE_NUMBER, CAP::ATTR_VALUE_INSTANCE_TYPE_NUMERIC);
    // The current number is matched as text, so the attribute must have the same decimal form that
    // toString gives. With 64 units and a drive numbered 3, the values run from 0 to 63 and only
    // the node for 3 gets both flags.
    for (unsigned int i = 0; i < drive->maxLogicalUnits(); ++i) {
        const std::string value = Conversion::toString(i);
        numbers->Subscribe(LogicalDriveChange::valueNode(value, value == current, value == current));
    }
    root->Subscribe(numbers);
    return root;
}

Core::OperationReturn WriteRenumberLogicalDrive::visit(Schema::LogicalDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const unsigned int units = drive.maxLogicalUnits();
    const unsigned short current = drive.logicalDriveNumber();
    const unsigned short requested = Conversion::toNumber<unsigned short>(getArgValue(LD::ATTR_NAME_DRIVE_NUMBER));
    // A long map past the payload's end cannot be sent.
    if (units > kLargestMap) {
        return LogicalDriveChange::failure(Status::ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR);
    }
    // Only numbers the map has an entry for.
    if (requested >= units || current >= units) {
        // Checked here as well as in the capability, since the argument is free input; an index
        // past the map's end would otherwise reach setValue.
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, LD::ATTR_NAME_DRIVE_NUMBER, result);
        return result;
    }
    ReorderPayload payload;
    Payload::Typed<R> fields = Payload::typed(payload);
    // These fields describe the long map and are left alone for the byte map. For 64 units the
    // total length is kLongMapOffset plus 2 * 64 = 128 bytes. Keep them ahead of the map's
    // construction: its type is told where the offset field lies, and it is built from this
    // payload.
    if (units > 32) {
        fields.set(R::wOffsetToExtendedUnitNumber, kLongMapOffset);
        fields.set(R::wMaximumLogicalDevicesSupported, units);
        fields.set(R::dwTotalStructureLength, 2u * units + kLongMapOffset);
        fields.set(R::dwFixedStructureLength, kLongMapOffset);
    }
    UnitNumberMap map(drive, payload);
    // The command carries an entry for each unit, so the units not involved have to be mapped to
    // themselves.
    for (unsigned int i = 0; i < units; ++i)
        map.setValue(i, i);
    // Writing both entries keeps each number in the map exactly once. For current 2 and requested
    // 5, entry 2 becomes 5 and entry 5 becomes 2. This holds too when no drive uses number 5; if
    // both numbers are equal, the identity map is sent.
    map.setValue(current, requested);
    map.setValue(requested, current);
    // The entries must be back in the payload before the command is built from it.
    map.WriteTo(payload);
    SetControllerCommand<ReorderLogicalDriveTrait> reorder(*payload);
    DeviceCommandReturn::executeCommand(reorder, drive, result);
    return result;
}

} // namespace Operations
