#ifndef VEK_STORAGE_OPERATIONS_PHYSICAL_READDEVICELEDINFO_H
#define VEK_STORAGE_OPERATIONS_PHYSICAL_READDEVICELEDINFO_H

// Which drives of a controller have a maintenance flag set (their identify
// LED blinks) and how long the identify period lasts: answered in the
// operation's return only, when a caller performs it by name.

#include <string>

#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadDeviceLEDInfo : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    ReadDeviceLEDInfo();
    ~ReadDeviceLEDInfo() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;

    // The LED attributes of a sense maintenance answer of `length` bytes
    // on a controller of `units` drives. Flag bytes beyond the answer
    // count as not flagged.
    static void publishLEDs(const unsigned char* payload, unsigned int length, unsigned int units, Core::OperationReturn& result);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
