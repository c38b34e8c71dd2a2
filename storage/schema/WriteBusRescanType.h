#ifndef VEK_STORAGE_SCHEMA_WRITEBUSRESCANTYPE_H
#define VEK_STORAGE_SCHEMA_WRITEBUSRESCANTYPE_H

// The process-wide switches that allow bus rescans after configuration
// changes and during discovery, and the root operation that sets them.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ModRoot.h"

namespace Operations {

extern bool s_allowBusScans;
extern bool s_allowDiscoveryBusScans;

class WriteBusRescanType : public Schema::VisitorModRoot, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteBusRescanType();
    ~WriteBusRescanType() override;

    Core::OperationReturn visit(Schema::ModRoot& root) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    static bool isBusScanAllowed();
    static bool isDiscoveryBusScanAllowed();

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

#endif
