#ifndef VEK_CONFIG_ERASE_WRITECLEARRIS_H
#define VEK_CONFIG_ERASE_WRITECLEARRIS_H

// Clears reserved information sectors: a drive's own, or on a controller
// those of every drive it keeps hidden from the host for carrying one.

#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class WriteClearRIS : public Schema::VisitorArrayController,
                      public Schema::VisitorPhysicalDrive,
                      public Core::DeviceOperation {
public:
    WriteClearRIS();
    ~WriteClearRIS() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;

    // Clear Controller Config with action bits 2 for the drive's sector.
    static Core::OperationReturn clearDriveSector(Schema::PhysicalDrive& drive);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The controller a clear is tested on (a drive's own controller), its status,
// its activation and its support of Clear Controller Config, with the comment
// a lacking support is refused with.
Core::FilterReturn clearCommandVerdict(Common::shared_ptr<Core::Device> device, bool checkStatus, const char* comment);

} // namespace Operations

#endif
