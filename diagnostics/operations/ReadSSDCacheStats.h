#ifndef VEK_DIAGNOSTICS_OPERATIONS_READSSDCACHESTATS_H
#define VEK_DIAGNOSTICS_OPERATIONS_READSSDCACHESTATS_H

// Reads the hit and miss counters of an SSD caching pair, asked with the
// caching logical drive's number from either member, and returns them with
// the miss totals and hit rates. A failed read returns success without figures.

#include "core/DeviceOperation.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

class ReadSSDCacheStats : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    ReadSSDCacheStats();
    ~ReadSSDCacheStats() override;

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
