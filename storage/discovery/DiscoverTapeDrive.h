#ifndef VEK_STORAGE_DISCOVERY_DISCOVERTAPEDRIVE_H
#define VEK_STORAGE_DISCOVERY_DISCOVERTAPEDRIVE_H

// The tape, write-once and optical devices behind a controller, made under
// the drive cage of their box or under the controller, with their place,
// paths, identity, Quick Boot Restore mode and status.

#include <string>

#include "command/BMICDevice.h"
#include "core/DeviceOperation.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/DriveCage.h"

namespace Operations {

class DiscoverTapeDrive : public Schema::VisitorArrayController, public Schema::VisitorDriveCage, public Core::DeviceOperation {
public:
    DiscoverTapeDrive();
    ~DiscoverTapeDrive() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    using Core::DeviceOperation::visit;
    Core::OperationReturn discover(Core::Device& parent, BMICDevice& access);
    // Quick Boot Restore mode of a standard inquiry answer (at least 47 bytes).
    static std::string qbrMode(const unsigned char* standardInquiry);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
