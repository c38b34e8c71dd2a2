#ifndef VEK_CONFIG_CACHE_WRITEMANAGELOGICALDRIVEACCELERATION_H
#define VEK_CONFIG_CACHE_WRITEMANAGELOGICALDRIVEACCELERATION_H

// The acceleration mode of an SSD array: the SSD I/O bypass for all its
// logical drives, or the independent mode in which each logical drive uses
// the controller cache as its own setting says. Also owns the rewrite of
// the controller's cache-disabled map from the device tree.

#include <string>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "foundation/Containers.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteManageLogicalDriveAcceleration : public Schema::VisitorArray,
                                            public Core::DeviceOperation,
                                            public Core::CapabilityPublisher {
public:
    WriteManageLogicalDriveAcceleration();
    ~WriteManageLogicalDriveAcceleration() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> array) override;

    // The cache-disabled map rebuilt from the logical drives whose array
    // accelerator is on, the listed numbers then marked cached (enable) or
    // not; numbers beyond the map are ignored. A map outside the sensed
    // payload or without bytes fails with nothing sent.
    static Core::OperationReturn UpdateControllerCacheState(Common::shared_ptr<Core::Device> controller, bool enable,
                                                            Common::list<unsigned short>& logicalDrives);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
