/*
 * Declares a controller operation in three parts: a filter that judges whether a controller
 * qualifies, a capability tree that lists the flag values to choose from, and a visit that sends
 * the command.
 */
#ifndef VEK_CONFIG_CACHE_WRITEFLUSHDISABLECACHE_H
#define VEK_CONFIG_CACHE_WRITEFLUSHDISABLECACHE_H

// Writes the controller's posted-write cache out to the drives and, when
// asked, disables posted writes afterwards.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class WriteFlushDisableCache : public Schema::VisitorArrayController,
                               public Core::DeviceOperation,
                               public Core::CapabilityPublisher {
public:
    WriteFlushDisableCache();
    ~WriteFlushDisableCache() override;

    // Declaring this overload hides the visit overloads inherited from DeviceOperation, so the
    // using declaration beside it has to stay.
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> controller) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
