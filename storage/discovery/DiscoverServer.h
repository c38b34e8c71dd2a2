#ifndef VEK_STORAGE_DISCOVERY_DISCOVERSERVER_H
#define VEK_STORAGE_DISCOVERY_DISCOVERSERVER_H

// The host itself from its firmware's SMBIOS table: the server below the
// root with its BIOS and system identity, and one slot below the server
// per System Slots structure. Declared only; no start-up list enables them.

#include <string>

#include "core/DeviceOperation.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/Server.h"

namespace Operations {

class DiscoverServer : public Core::DeviceOperation, public Schema::VisitorModRoot {
public:
    DiscoverServer();
    ~DiscoverServer() override;

    // Always succeeds, whatever the table held.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    // Refuses every device: the command is unsupported.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

class DiscoverSlot : public Core::DeviceOperation, public Schema::VisitorServer {
public:
    DiscoverSlot();
    ~DiscoverSlot() override;

    // Always succeeds; slots in table order.
    Core::OperationReturn visit(Schema::Server& server) override;
    using Core::DeviceOperation::visit;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

#endif
