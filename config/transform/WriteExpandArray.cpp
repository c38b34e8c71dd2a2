#include "config/transform/WriteExpandArray.h"

#include "command/DeviceCommandReturn.h"
#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/SharedTransformationFilters.h"
#include "config/transform/VirtualArray.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace {

using namespace DataDriveChoices;

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace Dev = Interface::ZELTMod::Device;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Why = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

bool isMirror(const std::string& raid) { return raid == LD::ATTR_VALUE_RAID_1 || raid == LD::ATTR_VALUE_RAID_10; }

// The controller's most drives per array (0 when it names none).
bool beyondMaximum(const Core::Device& controller, std::uint64_t drives) {
    return drives > controller.getWordValueFor(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY);
}

// Marketing feature, then the controller's most drives per array and its
// encryption lockout.
Core::FilterReturn furtherChecks(DevicePtr array) {
    Core::FilterReturn verdict = FilterExpansionMarketingFeature().apply(array);
    if (!verdict)
        return verdict;
    DevicePtr controller = arrayControllerFinder(array);
    const unsigned short most = controller->getWordValueFor(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY);
    if (dataDriveCount(array) == most)
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES);
    return FilterEncryptionCheckControllerLockout().apply(controller);
}

} // namespace

namespace Operations {

WriteExpandArray::WriteExpandArray() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteExpandArray::~WriteExpandArray() {}

std::string WriteExpandArray::nameImpl() const { return CA::OPERATION_WRITE_EXPAND_ARRAY; }

unsigned int WriteExpandArray::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteExpandArray::pFilterImpl() const {
    WriteExpandArray* self = const_cast<WriteExpandArray*>(this);
    return Common::shared_ptr<Core::Filter>(new CapabilityFilter([self](DevicePtr array) { return self->getCapabilityPtr(array); }, false, furtherChecks));
}

void WriteExpandArray::IsMaxStripOK(Schema::Array& array, DevicePtr controller, unsigned int added, bool addParityGroups,
                                    Core::OperationReturn& result) {
    const unsigned short d = static_cast<unsigned short>(array.dataDriveList().count());
    const unsigned short n = static_cast<unsigned short>(d + added);
    const std::uint64_t safe = Conversion::toNumber<unsigned long long>(controller->getValueFor(AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE));
    std::uint64_t widest = 0;
    bool exceeded = false;
    for (const DevicePtr& drive : logicalDriveFinder(array.getDevicePtr())) {
        const std::string raid = drive->getValueFor(LD::ATTR_NAME_RAID);
        const std::uint64_t stripe = Common::toDWord(drive->getValueFor(LD::ATTR_NAME_STRIPE_SIZE));
        std::uint64_t full = 0;
        if (isMirror(raid) && n % 2 == 1) {
            full = stripe * Schema::LogicalDrive::CalcFullStripeMultiplier(n, LD::ATTR_VALUE_RAID_5, 0);
        } else if (withoutParity(raid)) {
            continue;
        } else {
            unsigned short groups = drive->hasAttribute(LD::ATTR_NAME_PARITY_GROUP_COUNT)
                                        ? Common::toWord(drive->getValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT))
                                        : 0;
            if (addParityGroups && groups >= 2 && d / groups != 0)
                groups = static_cast<unsigned short>(groups + added / (d / groups));
            full = stripe * Schema::LogicalDrive::CalcFullStripeMultiplier(n, raid, groups);
        }
        widest = full > widest ? full : widest;
        exceeded = exceeded || full > safe;
    }
    if (!exceeded)
        return;
    result = failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_MAX_STRIP_SIZE_EXCEEDED);
    publishNumber(result, CA::ATTR_NAME_OPERATION_FAILURE_REASON_MAX_DISKS, static_cast<std::uint32_t>(safe / widest));
}

Core::OperationReturn WriteExpandArray::visit(Schema::Array& array) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Without a kind the drives are still checked; nothing is committed.
    if (!hasArgument(CA::ATTR_NAME_EXPAND_TYPE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CA::ATTR_NAME_EXPAND_TYPE, result);
    DevicePtr device = array.getDevicePtr();
    const std::string type = getArgValue(CA::ATTR_NAME_EXPAND_TYPE);
    DevicePtr controller = arrayControllerFinder(device);
    PhysicalDriveMap added = emptyMapFor(array);
    Common::vector<DevicePtr> accepted;
    std::uint32_t alignment = Conversion::toNumber<unsigned int>(array.getValueFor(AR::ATTR_NAME_ALIGNMENT_SIZE));
    const std::string smr = array.getValueFor(AR::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT);
    bool refused = false;
    for (auto a = beginArgument(); a != endArgument(); ++a) {
        if (a->first != ACTION_SET || a->second.first != Dev::ATTR_NAME_UNIQUE_ID)
            continue;
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Core::Attribute(Dev::ATTR_NAME_UNIQUE_ID, a->second.second));
        DevicePtr drive = finder.find(Core::DeviceFinder::DOWN);
        const Schema::PhysicalDrive* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
        if (physical == nullptr) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
            continue;
        }
        if (drive->getValueFor(PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT) != smr) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
            result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                           Core::AttributeValue(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_SMR_DISK_TYPE_MISMATCH)));
            continue;
        }
        alignment = static_cast<std::uint32_t>(lcm(alignment, Conversion::toNumber<unsigned int>(drive->getValueFor(PD::ATTR_NAME_NATIVE_BLOCK_SIZE))));
        added.set(physical->physicalDriveNumber());
        accepted.push_back(drive);
        refused = refused || heldOrFailed(drive, device.get(), true);
    }
    if (beyondMaximum(*controller, array.dataDriveList().count() + added.count()))
        result = failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY);
    const bool addParityGroups = type == CA::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS;
    if (result)
        IsMaxStripOK(array, controller, added.count(), addParityGroups, result);
    refuseChosen(refused, result);
    if (!result)
        return result;
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(device);
    model->Expand(added, addParityGroups, alignment);
    result = model->save(false);
    VirtualArrayFactory::dispose(model);
    if (result && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        for (const DevicePtr& drive : accepted)
            WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeListbyPhysicalDrive(controller, drive);
    return result;
}

} // namespace Operations
