#ifndef VEK_STORAGE_OPERATIONS_PHYSICAL_READSTORAGEENCLOSUREINFO_H
#define VEK_STORAGE_OPERATIONS_PHYSICAL_READSTORAGEENCLOSUREINFO_H

// A storage enclosure's identity, status, location, paths and backplane,
// read with one sense bus parameters command to its box. The publishers
// are static: enclosure discovery calls the backplane and marketing-name
// ones on the enclosures it builds.

#include <string>

#include "command/payload/Structures.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "foundation/CopyPtr.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/StorageEnclosure.h"

namespace Operations {

class ReadStorageEnclosureInfo : public Schema::VisitorStorageEnclosure,
                                 public Core::DeviceOperation,
                                 public Core::CapabilityPublisher {
public:
    ReadStorageEnclosureInfo();
    ~ReadStorageEnclosureInfo() override;

    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController& controller, Schema::StorageEnclosure& enclosure);
    Core::OperationReturn visit(Schema::HostBusAdapter& adapter, Schema::StorageEnclosure& enclosure);

    typedef Common::copy_ptr<_SENSE_BUS_PARAMETERS> Payload_t;
    static void publishStatus(Core::Device& enclosure, const Payload_t& payload);
    // Port, box and location; the port of an active path numbered 8 or more
    // is the physical port.
    static void publishLocation(Core::Device& enclosure, const Payload_t& payload);
    static void publishPathInfo(Core::Device& enclosure, const Payload_t& payload);
    static void publishProductInfo(Core::Device& enclosure, const Payload_t& payload);
    static void publishBackplaneInfo(Core::Device& enclosure, const Payload_t& payload);
    // The name the model table gives the product id or its family's, else
    // "Storage Enclosure".
    static void publishMarketingName(Common::shared_ptr<Core::Device> enclosure);

    // The model table: product id to marketing name, built on first use.
    static const Common::map<std::string, std::string>& marketingNames();

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
