#ifndef VEK_CONFIG_TRANSFORM_WRITEALIGNLOGICALDRIVES_H
#define VEK_CONFIG_TRANSFORM_WRITEALIGNLOGICALDRIVES_H

// Moves an array's logical drives to aligned data offsets. Offered only on
// a healthy data array that reports unaligned logical drives and has free
// blocks to move them into.

#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteAlignLogicalDrives : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    WriteAlignLogicalDrives();
    ~WriteAlignLogicalDrives() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
