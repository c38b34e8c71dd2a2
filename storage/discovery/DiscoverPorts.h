#ifndef VEK_STORAGE_DISCOVERY_DISCOVERPORTS_H
#define VEK_STORAGE_DISCOVERY_DISCOVERPORTS_H

// The connectors of an array controller: internal ports numbered from 0,
// external ones after them, each group handed over in the order of its
// names. The publishers serve the port reader as well.

#include <string>

#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "command/payload/Structures.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Port.h"

namespace Operations {

class DiscoverPorts : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    DiscoverPorts();
    ~DiscoverPorts() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

    Core::OperationReturn discover(Schema::ArrayController& controller, BMICDevice& access, ConcreteSCSIDevice& scsi);

    // Each table holds 8 ports per group: an index of 8 or more publishes
    // nothing.
    static std::string ConvertPhyLimit(unsigned char code);
    static void PublishPhyRateLimit(Schema::Port* port, const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>& subsystem,
                                    bool internal, unsigned int index);
    static void PublishPhyCount(Schema::Port* port, const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>& subsystem,
                                unsigned int index, bool internal);
    static void PublishPortInfo(Schema::ArrayController& controller, Schema::Port* port,
                                const _ADDITIONAL_PHYSICAL_PORT_INFO& info,
                                const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify,
                                const Common::copy_ptr<_CONTROLLER_PARAMETERS>& parameters, unsigned char portNumber);
    static void PublishExternalCableInfo(Core::Device& controller, Schema::Port* port,
                                         const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>& subsystem, unsigned int index);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// Byte-wise order of the port names; a missing name reads as empty.
bool portSortPredicate(Common::shared_ptr<Core::Device> a, Common::shared_ptr<Core::Device> b);

} // namespace Operations

#endif
