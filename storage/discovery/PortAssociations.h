#ifndef VEK_STORAGE_DISCOVERY_PORTASSOCIATIONS_H
#define VEK_STORAGE_DISCOVERY_PORTASSOCIATIONS_H

// Links between the ports of an array controller and what is cabled to
// them: each port with its physical drives, each storage enclosure with
// the ports it is reached through; both stored in both directions.

#include <string>

#include "storage/discovery/DeviceAssociationOperation.h"

namespace Operations {

class AssociationPortDevice : public Core::DeviceAssociationOperation {
public:
    AssociationPortDevice();
    Core::OperationReturn visit(Core::Device& port) override;

protected:
    std::string nameImpl() const override;
};

class AssociationStorageEnclosurePort : public Core::DeviceAssociationOperation {
public:
    AssociationStorageEnclosurePort();
    Core::OperationReturn visit(Core::Device& enclosure) override;

protected:
    std::string nameImpl() const override;
};

} // namespace Operations

#endif
