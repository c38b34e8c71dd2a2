#ifndef VEK_STORAGE_DISCOVERY_DISCOVERSEP_H
#define VEK_STORAGE_DISCOVERY_DISCOVERSEP_H

// The enclosure processors an array controller reports: under the
// controller those of no box, under each enclosure those of its box; the
// processor an enclosure behind a host bus adapter holds is attached to it.

#include <string>

#include "command/BMICDevice.h"
#include "command/SCSIDevice.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/SEP.h"
#include "storage/schema/StorageEnclosure.h"

namespace Operations {

class DiscoverSEP : public Schema::VisitorArrayController,
                    public Schema::VisitorStorageEnclosure,
                    public Core::DeviceOperation {
public:
    DiscoverSEP();
    ~DiscoverSEP() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    using Core::DeviceOperation::visit;

    // `sepNumbers` holds `sepCount` device numbers, or is null.
    Core::OperationReturn discover(Core::Device& parent, ConcreteBMICDevice& bmic, ConcreteSCSIDevice& scsi,
                                   unsigned char const& box, unsigned char sepCount, unsigned short* sepNumbers);
    // Owns `sep`: it is added to the parent or destroyed.
    Core::OperationReturn publishSepInfo(Core::Device& parent, Common::shared_ptr<Core::Device> storageSystem,
                                         ConcreteBMICDevice& bmic, Schema::SEP* sep, unsigned char const& box,
                                         bool matchBox);
    static void publishSepMarketingName(Core::Device& sep);
    static void publishSubcomponentVersionInfo(Common::shared_ptr<Core::Device> sep);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
