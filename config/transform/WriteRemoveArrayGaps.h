#ifndef VEK_CONFIG_TRANSFORM_WRITEREMOVEARRAYGAPS_H
#define VEK_CONFIG_TRANSFORM_WRITEREMOVEARRAYGAPS_H

// Packs an array's logical drives together so that the free space between
// them collects at the array's end. Offered only while the array reports
// logical drives that are not contiguous.

#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteRemoveArrayGaps : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    WriteRemoveArrayGaps();
    ~WriteRemoveArrayGaps() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
