#ifndef VEK_CONFIG_SETTINGS_WRITESETSPLITREADCACHE_H
#define VEK_CONFIG_SETTINGS_WRITESETSPLITREADCACHE_H

// The split read cache size, kept in the server firmware's variable rather
// than on the controller; offered only offline.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteSetSplitReadCache : public Schema::VisitorArrayController,
                          public Core::DeviceOperation,
                          public Core::CapabilityPublisher {
public:
    WriteSetSplitReadCache();
    ~WriteSetSplitReadCache() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
