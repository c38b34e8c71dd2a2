#ifndef VEK_CONFIG_MIRROR_WRITEHEALARRAY_H
#define VEK_CONFIG_MIRROR_WRITEHEALARRAY_H

// Puts named drives in the places of an array's failed and missing data
// drives in one change committed through the array's virtual model, with
// the rules the heal shares: the size window of a replacement, the count
// the controller verifies, the transitions a heal waits for, the offered
// drives and the heal's availability.

#include <cstdint>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"

namespace Operations {

class WriteHealArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    typedef Common::shared_ptr<Core::Device> DevicePtr;

    WriteHealArray();
    ~WriteHealArray() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(DevicePtr device) override;

    // The end, in blocks, of the last logical drive on each drive; 0 without one.
    static std::uint64_t minimumDriveSize(DevicePtr array);
    // The smallest non-zero total of the array's spares; all ones without.
    static std::uint64_t maximumDriveSize(DevicePtr array);
    // minimum <= total - reserved blocks of the drive <= maximum.
    static bool hasGoodSize(DevicePtr drive, DevicePtr array);
    // The missing drives every logical drive of the array reports alike; 0
    // when unsupported or when they differ.
    static unsigned short getVerifiedMissingDriveCount(Schema::Array* array);
    // False while a logical drive is in a transition a heal waits for.
    static bool CheckVolumeStatusAcceptable(Schema::Array* array);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
