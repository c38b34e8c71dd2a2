#ifndef VEK_STORAGE_OPERATIONS_ROOT_WRITECACHESETTINGS_H
#define VEK_STORAGE_OPERATIONS_ROOT_WRITECACHESETTINGS_H

// Switches the read-command cache: on the root the whole cache and the
// caching default of controllers seen later; on an array controller its own
// caching, and the emptying of its cached results.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"

namespace Operations {

class WriteCacheSettings : public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteCacheSettings();
    ~WriteCacheSettings() override;

    Core::OperationReturn visit(Core::Device& device) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // The controller half of visit.
    Core::OperationReturn updateCacheState(std::string handle);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
