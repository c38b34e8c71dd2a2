#ifndef VEK_CONFIG_CHANGE_WRITEDELETEARRAYDRIVE_H
#define VEK_CONFIG_CHANGE_WRITEDELETEARRAYDRIVE_H

// Takes physical drives, named by unique id, out of an array's data drives
// and rewrites the array's logical drives on the remaining ones.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteDeleteArrayDrive : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteDeleteArrayDrive();
    ~WriteDeleteArrayDrive() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> array) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
