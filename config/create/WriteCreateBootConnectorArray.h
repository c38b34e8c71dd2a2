#ifndef VEK_CONFIG_CREATE_WRITECREATEBOOTCONNECTORARRAY_H
#define VEK_CONFIG_CREATE_WRITECREATEBOOTCONNECTORARRAY_H

// Array creation from the drives on the controller's boot connector: the
// work of create array with its own filter and drive choice.

#include "config/create/WriteCreateArray.h"

namespace Operations {

class WriteCreateBootConnectorArray : public WriteCreateArray {
public:
    using WriteCreateArray::visit;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(DevicePtr device) override;

protected:
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
