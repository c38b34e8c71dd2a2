#ifndef VEK_CONFIG_CHANGE_WRITEDELETEARRAY_H
#define VEK_CONFIG_CHANGE_WRITEDELETEARRAY_H

// Deletes an array with all its logical drives, highest data offset first;
// a lone caching array beside it goes first, and the controller's defaults
// come back when it is the controller's only array.

#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteDeleteArray : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    WriteDeleteArray();
    ~WriteDeleteArray() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
