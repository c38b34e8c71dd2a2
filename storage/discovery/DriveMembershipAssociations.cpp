#include "storage/discovery/DriveMembershipAssociations.h"

#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Array.h"
#include "storage/schema/MirrorGroup.h"
#include "storage/schema/ParityGroup.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace SM = Interface::StorageMod;
typedef Core::DeviceAssociationOperation::AssociationPredicate Predicate;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const Core::OperationReturn success() {
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

// A drive whose number is in one of the array's maps.
class ArrayMapPredicate : public Predicate {
public:
    typedef const PhysicalDriveMap& (Schema::Array::*Map)() const;
    ArrayMapPredicate(const char* name, Map map) : Predicate(name, BOTH), m_map(map) {}
    bool operator()(DevicePtr first, DevicePtr second) const override {
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(first.get());
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(second.get());
        return array != nullptr && drive != nullptr && (array->*m_map)().isSet(drive->physicalDriveNumber());
    }

private:
    Map m_map;
};

// A drive whose number is in the group's list.
template <class Group>
class GroupPredicate : public Predicate {
public:
    GroupPredicate() : Predicate(SM::Array::ASSOCIATION_DATA_DRIVE, TO_CANDIDATE) {}
    bool operator()(DevicePtr first, DevicePtr second) const override {
        const Group* group = dynamic_cast<const Group*>(first.get());
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(second.get());
        if (group == nullptr || drive == nullptr)
            return false;
        for (Schema::DriveNumberList::const_iterator n = group->groupList().begin(); n != group->groupList().end(); ++n)
            if (*n == drive->physicalDriveNumber())
                return true;
        return false;
    }
};

class UnassignedDrivePredicate : public Predicate {
public:
    UnassignedDrivePredicate() : Predicate(SM::ArrayController::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE, TO_CANDIDATE) {}
    bool operator()(DevicePtr, DevicePtr second) const override {
        return second->hasAttributeAndIs(SM::PhysicalDrive::ATTR_NAME_DRIVE_TYPE, SM::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    }
};

template <class Group>
Core::OperationReturn linkGroup(Core::DeviceAssociationOperation& op, Core::Device& device) {
    GroupPredicate<Group> data;
    Core::DeviceAssociationOperation::PredicateList predicates;
    predicates.push_back(&data);
    DevicePtr self = device.getDevicePtr();
    op.buildAssociations(self, predicates, storageSystemFinder(self));
    return success();
}

} // namespace

AssociationArrayPhysicalDrive::AssociationArrayPhysicalDrive()
    : Core::DeviceAssociationOperation(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {}

std::string AssociationArrayPhysicalDrive::nameImpl() const { return SM::Array::OPERATION_ASSOCIATION_ARRAY_PHYSICAL_DRIVE; }

Core::OperationReturn AssociationArrayPhysicalDrive::visit(Core::Device& device) {
    ArrayMapPredicate data(SM::Array::ASSOCIATION_DATA_DRIVE, &Schema::Array::dataDriveList);
    ArrayMapPredicate spare(SM::Array::ASSOCIATION_SPARE_DRIVE, &Schema::Array::spareDriveList);
    ArrayMapPredicate transient(SM::Array::ASSOCIATION_TRANSIENT_DATA_DRIVE, &Schema::Array::transientDataDriveList);
    PredicateList predicates;
    predicates.push_back(&data);
    predicates.push_back(&spare);
    predicates.push_back(&transient);
    DevicePtr self = device.getDevicePtr();
    buildAssociations(self, predicates, storageSystemFinder(self));
    return success();
}

AssociationArrayControllerPhysicalDrive::AssociationArrayControllerPhysicalDrive()
    : Core::DeviceAssociationOperation(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {}

std::string AssociationArrayControllerPhysicalDrive::nameImpl() const {
    return SM::ArrayController::OPERATION_ASSOCIATION_ARRAY_CONTROLLER_PHYSICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> AssociationArrayControllerPhysicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new FilterControllerStatusNoEncryptionLockoutCheck());
}

Core::OperationReturn AssociationArrayControllerPhysicalDrive::visit(Core::Device& device) {
    UnassignedDrivePredicate unassigned;
    DevicePtr self = device.getDevicePtr();
    buildAssociation(self, &unassigned, storageSystemFinder(self));
    return success();
}

AssociationParityGroupPhysicalDrive::AssociationParityGroupPhysicalDrive()
    : Core::DeviceAssociationOperation(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {}

std::string AssociationParityGroupPhysicalDrive::nameImpl() const {
    return SM::ParityGroup::OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE;
}

Core::OperationReturn AssociationParityGroupPhysicalDrive::visit(Core::Device& device) {
    return linkGroup<Schema::ParityGroup>(*this, device);
}

AssociationMirrorGroupPhysicalDrive::AssociationMirrorGroupPhysicalDrive()
    : Core::DeviceAssociationOperation(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {}

std::string AssociationMirrorGroupPhysicalDrive::nameImpl() const {
    return SM::MirrorGroup::OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE;
}

Core::OperationReturn AssociationMirrorGroupPhysicalDrive::visit(Core::Device& device) {
    return linkGroup<Schema::MirrorGroup>(*this, device);
}

} // namespace Operations
