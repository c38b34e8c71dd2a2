#ifndef VEK_STORAGE_DISCOVERY_ASSOCIATIONPHYSICALDRIVEPHYSICALDRIVE_H
#define VEK_STORAGE_DISCOVERY_ASSOCIATIONPHYSICALDRIVEPHYSICALDRIVE_H

// Links every active spare with the data drive it stands in for, both ways,
// as the status of the controller's logical drives reports them.

#include <string>

#include "foundation/Containers.h"
#include "storage/discovery/DeviceAssociationOperation.h"

namespace Operations {

class AssociationPhysicalDrivePhysicalDrive : public Core::DeviceAssociationOperation {
public:
    AssociationPhysicalDrivePhysicalDrive();
    Core::OperationReturn visit(Core::Device& device) override;

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Active spare -> the drive it replaces, for one logical drive; empty when
// its status cannot be read.
Common::map<unsigned short, unsigned short> GetActiveSpareForList(Common::shared_ptr<Core::Device> logicalDrive);

} // namespace Operations

#endif
