#ifndef VEK_STORAGE_DISCOVERY_DISCOVERMIRRORGROUP_H
#define VEK_STORAGE_DISCOVERY_DISCOVERMIRRORGROUP_H

// The mirror groups of a mirrored logical drive: primaries and partners of
// RAID 1 and 10, the three groups of the triple mirrors.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class DiscoverMirrorGroup : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    DiscoverMirrorGroup();
    ~DiscoverMirrorGroup() override;

    // Always succeeds; a level without mirror groups, a missing array or a
    // failed command leave the logical drive without groups.
    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

#endif
