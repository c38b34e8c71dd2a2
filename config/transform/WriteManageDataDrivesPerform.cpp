// Carries out the chosen transformation of an array's data drives on its
// virtual array model. A failed drive or one another array holds is
// refused after the family's own checks and before its model is saved.

#include "command/DeviceCommandReturn.h"
#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/erase/ShrinkRules.h"
#include "config/transform/VirtualArray.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "config/transform/WriteManageDataDrives.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;

enum Family { EXPAND, SHRINK, MOVE, REPLACE, MIRROR };

struct TypeRow {
    const char* value;
    Family family;
    bool parityGroups;
};
const TypeRow kTypes[] = {
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY, EXPAND, false},
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NDPG, EXPAND, false},
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NPG, EXPAND, true},
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY, SHRINK, false},
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NDPG, SHRINK, false},
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NPG, SHRINK, true},
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY, MOVE, false},
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR, MOVE, false},
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY, REPLACE, false},
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY_ACROSS_BOOT_CONNECTOR, REPLACE, false},
    {CA::ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY, MIRROR, false},
};

const TypeRow* typeRow(const std::string& value) {
    for (const TypeRow& row : kTypes)
        if (value == row.value)
            return &row;
    return nullptr;
}

Core::OperationReturn saved(const DevicePtr& array, const std::function<void(VirtualArray&)>& change) {
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(array);
    change(*model);
    Core::OperationReturn result = model->save(false);
    VirtualArrayFactory::dispose(model);
    return result;
}

} // namespace

struct WriteManageDataDrives::Chosen {
    DevicePtr controller;
    PhysicalDriveMap drives;
    std::uint32_t alignment = 0;
    std::string driveInterface;
    bool refused = false;  // a chosen drive is in use or failed
};

Core::OperationReturn WriteManageDataDrives::visit(Schema::Array& array) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(CA::ATTR_NAME_TRANSFORMATION_TYPE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CA::ATTR_NAME_TRANSFORMATION_TYPE, result);
    if (!hasArgument(Dev::ATTR_NAME_UNIQUE_ID))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Dev::ATTR_NAME_UNIQUE_ID, result);
    if (!result)
        return result;
    DevicePtr device = array.getDevicePtr();
    const std::string type = getArgValue(CA::ATTR_NAME_TRANSFORMATION_TYPE);
    const TypeRow* row = typeRow(type);
    const Family family = row == nullptr ? EXPAND : row->family;
    // A new array may take no drive of any array; an expansion or mirror
    // keeps the array's spares, so they may not become data drives.
    const Core::Device* owner = family == REPLACE ? nullptr : device.get();
    const bool sparesKept = family == EXPAND || family == MIRROR;

    Chosen chosen;
    chosen.controller = arrayControllerFinder(device);
    chosen.drives = DataDriveChoices::emptyMapFor(array);
    chosen.alignment = Common::toWord(array.getValueFor(AR::ATTR_NAME_ALIGNMENT_SIZE));
    const bool whole = row != nullptr && (family == MOVE || family == REPLACE);
    const std::uint64_t required = whole ? DataDriveChoices::lastLogicalDriveEnd(device)
                                         : Conversion::toNumber<unsigned long long>(array.getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE)) -
                                               Conversion::toNumber<unsigned int>(array.getValueFor(AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE));
    const PhysicalDriveMap& data = array.dataDriveList();
    for (auto a = beginArgument(); a != endArgument() && result; ++a) {
        if (a->first != ACTION_SET || a->second.first != Dev::ATTR_NAME_UNIQUE_ID)
            continue;
        Core::DeviceFinder finder(chosen.controller);
        finder.AddAttribute(Core::Attribute(Dev::ATTR_NAME_UNIQUE_ID, a->second.second));
        DevicePtr drive = finder.find(Core::DeviceFinder::DOWN);
        const Schema::PhysicalDrive* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
        if (physical == nullptr) {
            result = DataDriveChoices::invalidArgument(Dev::ATTR_NAME_UNIQUE_ID);
            break;
        }
        chosen.refused = chosen.refused || DataDriveChoices::heldOrFailed(drive, owner, sparesKept);
        const std::uint64_t usable = DataDriveChoices::usableBlocks(*drive);
        if (!data.isSet(physical->physicalDriveNumber()) && usable != 0 && usable < required)
            result = DataDriveChoices::failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL);
        chosen.alignment = static_cast<std::uint32_t>(
            DataDriveChoices::lcm(chosen.alignment, Common::toDWord(drive->getValueFor(PD::ATTR_NAME_NATIVE_BLOCK_SIZE))));
        chosen.drives.set(physical->physicalDriveNumber());
        chosen.driveInterface = drive->getValueFor(PD::ATTR_NAME_INTERFACE);
    }
    // A type of no family does nothing.
    if (!result || row == nullptr)
        return result;
    switch (family) {
    case EXPAND: return expand(array, chosen, row->parityGroups);
    case SHRINK: return shrink(array, chosen, row->parityGroups);
    case MOVE: return move(array, chosen);
    case REPLACE: return replace(array, chosen);
    case MIRROR: return mirror(array, chosen);
    }
    return result;
}

Core::OperationReturn WriteManageDataDrives::expand(Schema::Array& array, Chosen& chosen, bool parityGroups) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const unsigned int most = chosen.controller->getWordValueFor(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY);
    if (most < array.dataDriveList().count() + chosen.drives.count())
        result = DataDriveChoices::failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY);
    DataDriveChoices::refuseChosen(chosen.refused, result);
    if (result)
        result = saved(array.getDevicePtr(), [&](VirtualArray& model) { model.Expand(chosen.drives, parityGroups, chosen.alignment); });
    DataDriveChoices::clearFromBootVolumes(chosen.controller, chosen.drives);
    return result;
}

Core::OperationReturn WriteManageDataDrives::shrink(Schema::Array& array, Chosen& chosen, bool parityGroups) {
    PhysicalDriveMap removed(array.dataDriveList());
    PhysicalDriveMap kept(chosen.drives);
    kept.complement();
    removed.intersect(kept);
    if (array.spareDriveList().count() != 0 && !isSpareDriveSizeOK(array, chosen.controller, removed)) {
        PhysicalDriveMap none(array.spareDriveList());
        none.clear();
        array.SpareDriveListIs(none);
    }
    // The spares are dropped on the device whatever follows.
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DataDriveChoices::refuseChosen(chosen.refused, result);
    if (!result)
        return result;
    return saved(array.getDevicePtr(), [&](VirtualArray& model) { model.Shrink(removed, parityGroups, chosen.alignment); });
}

Core::OperationReturn WriteManageDataDrives::move(Schema::Array& array, Chosen& chosen) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const PhysicalDriveMap spares = DataDriveChoices::emptyMapFor(array);
    if (array.dataDriveList().count() != chosen.drives.count())
        result = DataDriveChoices::failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS);
    DataDriveChoices::refuseChosen(chosen.refused, result);
    if (result)
        result = saved(array.getDevicePtr(), [&](VirtualArray& model) { model.Replace(chosen.drives, spares, 0); });
    DataDriveChoices::clearFromBootVolumes(chosen.controller, chosen.drives);
    return result;
}

Core::OperationReturn WriteManageDataDrives::replace(Schema::Array& array, Chosen& chosen) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr target = DataDriveChoices::addNewArray(chosen.controller, chosen.drives, chosen.driveInterface, result);
    if (!result)
        return result;
    DataDriveChoices::clearFromBootVolumes(chosen.controller, chosen.drives);
    Schema::Array* created = dynamic_cast<Schema::Array*>(target.get());
    if (created == nullptr)
        return DataDriveChoices::invalidArgument(Dev::ATTR_NAME_UNIQUE_ID);
    if (!target->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_OK)) {
        created->isDeleted(true);
        return DataDriveChoices::failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK);
    }
    // Drives in use or failed are refused once the new array has passed its
    // status test; its boot volumes are cleared still.
    DataDriveChoices::refuseChosen(chosen.refused, result);
    if (result)
        result = DataDriveChoices::moveLogicalDrivesOnto(array.getDevicePtr(), target);
    if (result)
        array.isDeleted(true);
    if (chosen.controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_VOLUME_SUPPORTED) &&
        chosen.controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeListbyArray(chosen.controller, *created);
    return result;
}

Core::OperationReturn WriteManageDataDrives::mirror(Schema::Array& array, Chosen& chosen) {
    const std::string raid = chosen.drives.count() == 1 ? LD::ATTR_VALUE_RAID_1 : LD::ATTR_VALUE_RAID_10;
    DevicePtr device = array.getDevicePtr();
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DataDriveChoices::refuseChosen(chosen.refused, result);
    if (result)
        result = saved(device, [&](VirtualArray& model) {
            model.Expand(chosen.drives, false, chosen.alignment);
            for (const DevicePtr& drive : logicalDriveFinder(device))
                model.Migrate(Common::toWord(drive->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)), raid, 0,
                              Common::toWord(drive->getValueFor(LD::ATTR_NAME_STRIPE_SIZE)), std::string(), std::string());
        });
    DataDriveChoices::clearFromBootVolumes(chosen.controller, chosen.drives);
    return result;
}

} // namespace Operations
