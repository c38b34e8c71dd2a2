#include "config/transform/DataDriveChoices.h"

#include "command/DeviceCommandReturn.h"
#include "config/transform/ArrayTransformationFilters.h"
#include "config/transform/DataDriveNames.h"
#include "config/DeviceKindFilters.h"
#include "config/SharedTransformationFilters.h"
#include "config/transform/VirtualArray.h"
#include "config/create/WriteCreateArray.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"

namespace DataDriveChoices {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Why = Interface::ZELTMod::UnavailableOperationReason;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

void put(Core::AttributeSubscriber& target, const char* name, const std::string& value) {
    if (!value.empty())
        target.Receive(Core::Attribute(name, text(value)));
}

std::uint64_t number(const Core::AttributeSource& node, const char* name) {
    return Conversion::toNumber<unsigned long long>(node.getValueFor(name));
}

} // namespace

Core::FilterReturn refused(const char* reason, const char* comment) {
    Core::FilterReturn verdict;
    verdict = reason;
    if (comment != nullptr)
        verdict.Comment(comment);
    return verdict;
}

Core::FilterReturn transformationChecks(const DevicePtr& array, const char* noLogicalDriveReason) {
    Core::FilterReturn verdict = FilterIsDataLogicalDevice(false).apply(array);
    if (verdict)
        verdict = FilterIsNotCaching().apply(array);
    if (!verdict)
        return verdict;
    const Schema::Array* schema = dynamic_cast<const Schema::Array*>(array.get());
    if (schema == nullptr || schema->logicalDriveMap().count() == 0)
        return refused(noLogicalDriveReason);
    DevicePtr controller = arrayControllerFinder(array);
    if (!controller.get())
        return refused(Why::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
    verdict = FilterControllerStatus().apply(controller);
    if (verdict)
        verdict = FilterOFAStatus(1).apply(controller);
    if (verdict)
        verdict = FilterTransformationCapable().apply(array);
    if (verdict)
        verdict = FilterArrayTransformationCapable().apply(array);
    if (verdict)
        verdict = FilterCacheStatus(false).apply(array);
    return verdict;
}

Core::FilterReturn logicalDriveChecks(const DevicePtr& array) {
    Core::FilterReturn verdict = FilterArrayLDStatus().apply(array);
    if (verdict)
        verdict = FilterArrayLDTransformStatus().apply(array);
    return verdict;
}

Core::FilterReturn capabilityVerdict(const CapabilityPtr& root) {
    if (root.get() && root->hasAttribute(Why::ATTR_NAME_UNAVAILABLE_REASON))
        return refused(root->getValueFor(Why::ATTR_NAME_UNAVAILABLE_REASON).c_str());
    return Core::FilterReturn();
}

bool statusAllowsTransformation(const Core::Device& array, bool spareTooSmallToo) {
    return array.hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_OK) ||
           (spareTooSmallToo && array.hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL));
}

CapabilityFilter::CapabilityFilter(CapabilityOf capability, bool spareTooSmallToo, Further further)
    : m_capability(capability), m_spareTooSmallToo(spareTooSmallToo), m_further(further) {}

Core::FilterReturn CapabilityFilter::applyImpl(DevicePtr array) const {
    Core::FilterReturn verdict = transformationChecks(array, Why::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
    if (!verdict)
        return verdict;
    if (!statusAllowsTransformation(*array, m_spareTooSmallToo))
        return refused(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
    verdict = logicalDriveChecks(array);
    if (verdict)
        verdict = capabilityVerdict(m_capability(array));
    if (verdict && m_further)
        verdict = m_further(array);
    return verdict;
}

bool withoutParity(const std::string& raid) {
    const char* const levels[] = {LD::ATTR_VALUE_RAID_0, LD::ATTR_VALUE_RAID_1, LD::ATTR_VALUE_RAID_10, LD::ATTR_VALUE_RAID_1ZUR,
                                  LD::ATTR_VALUE_RAID_10ZUR};
    for (const char* level : levels)
        if (raid == level)
            return true;
    return false;
}

std::uint64_t lastLogicalDriveEnd(const DevicePtr& array) {
    std::uint64_t offset = 0;
    std::uint64_t blocks = 0;
    for (const DevicePtr& drive : logicalDriveFinder(array)) {
        const std::uint64_t o = number(*drive, LD::ATTR_NAME_DATA_OFFSET);
        if (o >= offset) {
            offset = o;
            blocks = number(*drive, LD::ATTR_NAME_BLOCKS_PER_DRIVE);
        }
    }
    return offset + blocks;
}

std::uint64_t usableBlocks(const Core::Device& drive) {
    if (!drive.hasAttribute(PD::ATTR_NAME_TOTAL_BLOCKS) || !drive.hasAttribute(PD::ATTR_NAME_RIS_BLOCKS))
        return 0;
    return Common::toQWord(drive.getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS)) - Common::toQWord(drive.getValueFor(PD::ATTR_NAME_RIS_BLOCKS));
}

std::uint64_t lcm(std::uint64_t a, std::uint64_t b) {
    a = a == 0 ? 1 : a;
    b = b == 0 ? 1 : b;
    std::uint64_t x = a;
    std::uint64_t y = b;
    while (x != y) {
        if (x < y)
            x += a;
        else
            y += b;
    }
    return x;
}

unsigned short dataDriveCount(const DevicePtr& array) {
    const Schema::Array* schema = dynamic_cast<const Schema::Array*>(array.get());
    return schema == nullptr ? 0 : static_cast<unsigned short>(schema->dataDriveList().count());
}

CapabilityPtr newClass(const char* name, const char* instanceType, const char* cardinality) {
    return CapabilityPtr(new CapabilityClass(text(name), text(instanceType), text(cardinality), text(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                             text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

CapabilityPtr newDriveClass() {
    return newClass(Dev::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE, CAP::ATTR_VALUE_CARDINALITY_MULTIPLE);
}

CapabilityPtr newInstance(const std::string& value, bool isDefault, bool isCurrent) {
    return CapabilityPtr(new CapabilityInstance(text(value), isDefault, isCurrent));
}

void publishNumber(Core::AttributeSubscriber& node, const char* name, std::uint64_t value) {
    put(node, name, Conversion::toString<unsigned long long>(static_cast<unsigned long long>(value)));
}

void offerDrive(const CapabilityPtr& driveClass, const Core::Device& drive, bool isCurrent) {
    driveClass->Subscribe(newInstance(drive.getValueFor(Dev::ATTR_NAME_UNIQUE_ID), isCurrent, isCurrent));
}

bool heldOrFailed(const DevicePtr& drive, const Core::Device* array, bool sparesKept) {
    return drive->hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED) ||
           Operations::WriteCreateArray::IsDriveOfAnArray(drive, array, !sparesKept);
}

void refuseChosen(bool refused, Core::OperationReturn& result) {
    if (refused && result)
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
}

Core::OperationReturn invalidArgument(const char* name) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name, result);
    return result;
}

Core::OperationReturn failure(const char* reason) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_FAILURE);
    put(result, Status::ATTR_NAME_OPERATION_FAILURE_REASON, reason);
    return result;
}

PhysicalDriveMap emptyMapFor(const Core::Device& device) {
    const BMICDevice* access = dynamic_cast<const BMICDevice*>(&device);
    return access == nullptr ? PhysicalDriveMap() : PhysicalDriveMap(*access);
}

DevicePtr driveNumbered(const DevicePtr& controller, unsigned int number) {
    Core::DeviceList found = deviceListFinder2(controller, Core::Attribute(Dev::ATTR_NAME_TYPE, text(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)),
                                               Core::Attribute(PD::ATTR_NAME_DEVICE_NUMBER, text(Conversion::toString<unsigned int>(number))));
    return found.empty() ? DevicePtr() : found.front();
}

void clearFromBootVolumes(const DevicePtr& controller, const PhysicalDriveMap& drives) {
    if (!controller.get() || !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        return;
    for (unsigned int n = 0; n < drives.size(); ++n) {
        if (!drives.isSet(n))
            continue;
        DevicePtr drive = driveNumbered(controller, n);
        if (drive.get())
            Operations::WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeListbyPhysicalDrive(controller, drive);
    }
}

DevicePtr addNewArray(const DevicePtr& controller, PhysicalDriveMap& drives, const std::string& driveInterface,
                      Core::OperationReturn& result) {
    const BMICDevice* access = dynamic_cast<const BMICDevice*>(controller.get());
    DevicePtr created;
    if (access == nullptr || driveInterface.empty()) {
        result = invalidArgument(Dev::ATTR_NAME_UNIQUE_ID);
        return DevicePtr();
    }
    result = Operations::WriteCreateArray::CreateArray(false, drives, driveInterface, controller, *access, created);
    if (!result)
        return DevicePtr();
    if (!created.get()) {
        result = invalidArgument(Dev::ATTR_NAME_UNIQUE_ID);
        return DevicePtr();
    }
    controller->receive(created);
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute(Dev::ATTR_NAME_TYPE, text(AR::ATTR_VALUE_TYPE_ARRAY)));
    finder.AddAttribute(Core::Attribute(AR::ATTR_NAME_ARRAY_NUMBER, text(result.getValueFor(AR::ATTR_NAME_ARRAY_NUMBER))));
    DevicePtr target = finder.find(Core::DeviceFinder::DOWN);
    if (!target.get()) {
        result = invalidArgument(Dev::ATTR_NAME_UNIQUE_ID);
        return DevicePtr();
    }
    target->Reenumerate(Core::Device::ReenumeratePredicate());
    return target;
}

Core::OperationReturn moveLogicalDrivesOnto(const DevicePtr& source, const DevicePtr& target) {
    const std::uint32_t alignment = Conversion::toNumber<unsigned int>(target->getValueFor(AR::ATTR_NAME_ALIGNMENT_SIZE));
    const std::uint64_t capacity = Conversion::toNumber<unsigned long long>(target->getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE)) -
                                   Conversion::toNumber<unsigned int>(target->getValueFor(AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE));
    Common::shared_ptr<VirtualArray> from = VirtualArrayFactory::getVirtualArray(source);
    const bool aligned = alignment <= 512 || capacity <= from->GetAlignedLogicalDriveBlocksUsed(alignment);
    Common::shared_ptr<VirtualArray> to = VirtualArrayFactory::getVirtualArray(target);
    for (VirtualArray::iterator d = from->beginLogicalDrive(); d != from->endLogicaldrive(); ++d)
        to->MoveLogicalDrive(*d, aligned);
    Core::OperationReturn result = to->save(false);
    VirtualArrayFactory::dispose(to);
    VirtualArrayFactory::dispose(from);
    return result;
}

} // namespace DataDriveChoices
