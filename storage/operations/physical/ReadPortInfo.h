#ifndef VEK_STORAGE_OPERATIONS_PHYSICAL_READPORTINFO_H
#define VEK_STORAGE_OPERATIONS_PHYSICAL_READPORTINFO_H

// A controller port read again: the port data of discovery, then its
// backplane discovery protocols.

#include <string>

#include "command/BMICDevice.h"
#include "command/payload/Structures.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Port.h"

namespace Operations {

class ReadPortInfo : public Schema::VisitorPort, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    ReadPortInfo();
    ~ReadPortInfo() override;

    Core::OperationReturn visit(Schema::Port& port) override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn readInfo(Schema::Port& port, Schema::ArrayController& controller, BMICDevice& bmic);

    // The protocols of connector `connector` with the allowed protocols
    // and link widths of the feature page; a connector of 16 or more has
    // no entry and counts as read from no answer.
    static void PublishBPDiscoveryProtocols(Schema::ArrayController& controller, BMICDevice& bmic, Schema::Port& port,
                                            unsigned char connector, Core::OperationReturn& result);

    // The protocol text of a code in a family ("..._DISCOVERY_PROTOCOL_"
    // prefix), and the found-connector text of a code.
    static std::string protocolText(const std::string& prefix, unsigned int code);
    static std::string foundConnectorText(unsigned int code);
    // The allowed-protocol, link-width and target-count attributes from the
    // feature page's allowed byte and width bits.
    static void publishAllowed(Schema::Port& port, unsigned int allowed, unsigned int widthSupport, unsigned int linkWidth,
                               unsigned int nextLinkWidth);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
