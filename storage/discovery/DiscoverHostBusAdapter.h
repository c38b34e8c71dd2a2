#ifndef VEK_STORAGE_DISCOVERY_DISCOVERHOSTBUSADAPTER_H
#define VEK_STORAGE_DISCOVERY_DISCOVERHOSTBUSADAPTER_H

// The root's host bus adapters: CSMI adapters, NVMe devices and other
// non-RAID adapters of the host, each with its PCI location, slot,
// identifiers, product name and versions. An adapter whose handle carries
// no complete PCI address is left out.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/ModRoot.h"

namespace Operations {

class DiscoverHostBusAdapter : public Schema::VisitorModRoot, public Core::DeviceOperation {
public:
    DiscoverHostBusAdapter();
    ~DiscoverHostBusAdapter() override;

    // Always succeeds; its effect is the children handed to the root.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
    using Core::DeviceOperation::visit;

    // Publishes every attribute of one adapter from its handle; true only
    // when the handle's PCI address has exactly 10 characters.
    static bool SetHBAProperties(Core::Device* hba, const std::string& handle);
    // The code name of the adapter's model, when the model table knows it.
    static void PublishHBAName(Core::Device* hba);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

// The product name of the adapter's model, or "Host Bus Adapter".
std::string HBAMarketingNameFor(Core::Device* hba);

#endif
