#ifndef VEK_STORAGE_DISCOVERY_DISCOVEREXPANDER_H
#define VEK_STORAGE_DISCOVERY_DISCOVEREXPANDER_H

// The SAS expanders an array controller reports: under the controller
// those of no box, under each enclosure those its bus parameters list, or
// without a list those of its box.

#include <string>

#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/StorageEnclosure.h"

namespace Operations {

class DiscoverExpander : public Schema::VisitorArrayController,
                         public Schema::VisitorStorageEnclosure,
                         public Core::DeviceOperation {
public:
    DiscoverExpander();
    ~DiscoverExpander() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    using Core::DeviceOperation::visit;

    // `numbers` holds `count` device numbers, or is null when it is 0.
    Core::OperationReturn discover(Core::Device& parent, ConcreteBMICDevice& bmic, ConcreteSCSIDevice& scsi,
                                   unsigned char const& box, unsigned char count, const unsigned short* numbers);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
