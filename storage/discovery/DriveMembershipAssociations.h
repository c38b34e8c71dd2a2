#ifndef VEK_STORAGE_DISCOVERY_DRIVEMEMBERSHIPASSOCIATIONS_H
#define VEK_STORAGE_DISCOVERY_DRIVEMEMBERSHIPASSOCIATIONS_H

// Links from the configuration objects of a controller to their physical
// drives: an array to its data, spare and transient data drives (and each
// drive back to its array), a parity or mirror group to its data drives,
// and the controller to its unassigned drives.

#include <string>

#include "storage/discovery/DeviceAssociationOperation.h"

namespace Operations {

class AssociationArrayPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    AssociationArrayPhysicalDrive();
    Core::OperationReturn visit(Core::Device& device) override;

protected:
    std::string nameImpl() const override;
};

class AssociationArrayControllerPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    AssociationArrayControllerPhysicalDrive();
    Core::OperationReturn visit(Core::Device& device) override;

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

class AssociationParityGroupPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    AssociationParityGroupPhysicalDrive();
    Core::OperationReturn visit(Core::Device& device) override;

protected:
    std::string nameImpl() const override;
};

class AssociationMirrorGroupPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    AssociationMirrorGroupPhysicalDrive();
    Core::OperationReturn visit(Core::Device& device) override;

protected:
    std::string nameImpl() const override;
};

} // namespace Operations

#endif
