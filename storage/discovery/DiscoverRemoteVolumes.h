#ifndef VEK_STORAGE_DISCOVERY_DISCOVERREMOTEVOLUMES_H
#define VEK_STORAGE_DISCOVERY_DISCOVERREMOTEVOLUMES_H

// The external logical devices an array controller presents, one remote
// volume each, in the controller's report order.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class DiscoverRemoteVolumes : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    DiscoverRemoteVolumes();
    ~DiscoverRemoteVolumes() override;

    // Never fails: no report means no volume.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
