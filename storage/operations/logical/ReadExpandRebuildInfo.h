#ifndef VEK_STORAGE_OPERATIONS_LOGICAL_READEXPANDREBUILDINFO_H
#define VEK_STORAGE_OPERATIONS_LOGICAL_READEXPANDREBUILDINFO_H

// The expansion and rebuild progress of one logical drive, refreshed when a
// caller performs it by name: one status sense, the refreshed status, and
// the progress figures on the drive and in the operation return.

#include <string>
#include <utility>
#include <vector>

#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class ReadExpandRebuildInfo : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    ReadExpandRebuildInfo();
    ~ReadExpandRebuildInfo() override;

    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
