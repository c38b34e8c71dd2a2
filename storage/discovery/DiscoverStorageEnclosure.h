#ifndef VEK_STORAGE_DISCOVERY_DISCOVERSTORAGEENCLOSURE_H
#define VEK_STORAGE_DISCOVERY_DISCOVERSTORAGEENCLOSURE_H

// The storage enclosures behind an array controller, one per box the
// controller reports (boxes whose identifiers coincide merged into one),
// with their statuses, port, paths and identity and the drive-cage
// location of each box. Enclosures no box produced are removed. Behind a
// CSMI host bus adapter they come from its SAS topology instead.

#include <string>

#include "command/BMICDevice.h"
#include "core/DeviceOperation.h"
#include "foundation/Containers.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/HostBusAdapter.h"

namespace Operations {

class DiscoverStorageEnclosure : public Schema::VisitorArrayController,
                                 public Schema::VisitorHostBusAdapter,
                                 public Core::DeviceOperation {
public:
    DiscoverStorageEnclosure();
    ~DiscoverStorageEnclosure() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The enclosures of a CSMI adapter's SAS topology: one per expander
    // whose enclosure processor answers, carrying that processor and the
    // handles of the drives at the expander. Always succeeds.
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
    using Core::DeviceOperation::visit;

    // One box: true when it counts as one of the controller's enclosures.
    bool discover(Core::Device& parent, BMICDevice& access, unsigned char& boxLow, unsigned char& boxHigh,
                  Common::list<std::string>& seen, Core::DeviceList& existing, Common::shared_ptr<Core::Device> controller);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
