#include "config/create/WriteAutoConfigureStorage.h"

#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/create/WriteConfigureUnassignedPhysicalDrive.h"
#include "config/create/WriteConfigureUnusedSpace.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"

namespace {

using LogicalDriveChange::DevicePtr;

namespace LD = Interface::StorageMod::LogicalDrive;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CA = Interface::ConfigMod::Array;
namespace Status = Interface::ZELTMod::OperationReturn;

// Named by this operation alone: no RAID level, so the default one.
const char* const kAnyLevel = "Any";

Core::OperationReturn performThenReenumerate(const DevicePtr& device, const char* operation, const DevicePtr& system,
                                             std::initializer_list<std::pair<const char*, std::string> > arguments) {
    Common::shared_ptr<Core::DeviceOperation> op = device->getOperation(operation);
    for (const auto& a : arguments)
        LogicalDriveChange::replaceArgument(*op, a.first, a.second);
    Core::OperationReturn result = device->perform(op);
    if (result)
        result = LogicalDriveChange::afterReenumerate(result, system->Reenumerate(Core::Device::ReenumeratePredicate()));
    return result;
}

class WriteAutoConfigureStorageFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict = FilterConfigureUnusedSpace().apply(device);
        return verdict ? verdict : FilterConfigureUnassignedPhysicalDrive().apply(device);
    }
};

} // namespace

namespace AutoConfigure {

Core::OperationReturn ConsumeUnassignedPhysicalDrives(DevicePtr system, const std::string& raidLevel, const std::string& assignSpare) {
    if (!system->hasOperation(CAC::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE))
        return LogicalDriveChange::bare(Status::ATTR_VALUE_STATUS_SUCCESS);
    return performThenReenumerate(system, CAC::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE, system,
                                  {{LD::ATTR_NAME_RAID, raidLevel}, {CAC::ATTR_NAME_ASSIGN_SPARE, assignSpare}});
}

Core::OperationReturn ConsumeAllUnusedSpace(DevicePtr system, const std::string& raidLevel, bool anyLevel) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    Core::DeviceList arrays = arrayFinder(system);
    for (Core::DeviceList::iterator a = arrays.begin(); result && a != arrays.end(); ++a)
        if ((*a)->hasOperation(CA::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE))
            result = performThenReenumerate(*a, CA::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE, system,
                                            {{LD::ATTR_NAME_RAID, anyLevel ? std::string(kAnyLevel) : raidLevel}});
    return result;
}

} // namespace AutoConfigure

namespace Operations {

WriteAutoConfigureStorage::WriteAutoConfigureStorage() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteAutoConfigureStorage::~WriteAutoConfigureStorage() {}

std::string WriteAutoConfigureStorage::nameImpl() const { return CAC::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE; }

unsigned int WriteAutoConfigureStorage::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteAutoConfigureStorage::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteAutoConfigureStorageFilter());
}

Core::OperationReturn WriteAutoConfigureStorage::visit(Schema::ArrayController& controller) { return visit(static_cast<Core::Device&>(controller)); }

Core::OperationReturn WriteAutoConfigureStorage::visit(Core::Device& controller) {
    const std::string raid = getArgValue(LD::ATTR_NAME_RAID);
    const std::string spare = hasArgument(CAC::ATTR_NAME_ASSIGN_SPARE) ? getArgValue(CAC::ATTR_NAME_ASSIGN_SPARE)
                                                                         : std::string(CAC::ATTR_VALUE_ASSIGN_SPARE_FALSE);
    DevicePtr system = storageSystemFinder(controller.getDevicePtr());
    Core::OperationReturn result = AutoConfigure::ConsumeUnassignedPhysicalDrives(system, raid, spare);
    if (!result)
        return result;
    const bool arraysStillPossible = FilterConfigureUnassignedPhysicalDrive().apply(system);
    return AutoConfigure::ConsumeAllUnusedSpace(system, raid, arraysStillPossible);
}

Common::shared_ptr<Core::Capability> WriteAutoConfigureStorage::getCapabilityPtr(DevicePtr device) {
    if (device->hasOperation(CAC::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE))
        return device->getOperation(CAC::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE)->getCapabilityPtr(device);
    // The first array with data drives that offers configure-unused-space.
    Core::DeviceList arrays = arrayFinder(device);
    for (const DevicePtr& array : arrays) {
        const Schema::Array* a = dynamic_cast<const Schema::Array*>(array.get());
        if (a != nullptr && a->dataDriveList().count() != 0 && array->hasOperation(CA::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE))
            return array->getOperation(CA::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE)->getCapabilityPtr(array);
    }
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

} // namespace Operations
