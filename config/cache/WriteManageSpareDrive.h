#ifndef VEK_CONFIG_CACHE_WRITEMANAGESPAREDRIVE_H
#define VEK_CONFIG_CACHE_WRITEMANAGESPAREDRIVE_H

// The whole spare set of an array and, where roaming spares are supported,
// its spare rebuild mode: written into every logical drive that carries
// spares, or kept in the model for an array without logical drives.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteManageSpareDrive : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteManageSpareDrive();
    ~WriteManageSpareDrive() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> array) override;

    // Whether getCapabilityPtr would offer the array any drive, without
    // building the offer.
    bool offersSpares(Common::shared_ptr<Core::Device> array);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
