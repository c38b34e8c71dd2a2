#ifndef VEK_DIAGNOSTICS_OPERATIONS_WRITEREFRESHLOGICALDRIVES_H
#define VEK_DIAGNOSTICS_OPERATIONS_WRITEREFRESHLOGICALDRIVES_H

// Writes back each logical drive configuration of an array that reports a
// failed physical drive while none of its data drives does: unchanged, with
// set configuration for a failed logical drive, else change configuration
// and bypass volume state.

#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteRefreshLogicalDrives : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    WriteRefreshLogicalDrives();
    ~WriteRefreshLogicalDrives() override;

    Core::OperationReturn visit(Schema::Array& device) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
