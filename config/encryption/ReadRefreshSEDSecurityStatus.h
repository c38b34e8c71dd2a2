#ifndef VEK_CONFIG_ENCRYPTION_READREFRESHSEDSECURITYSTATUS_H
#define VEK_CONFIG_ENCRYPTION_READREFRESHSEDSECURITYSTATUS_H

// Asks a controller to refresh the security state of its self-encrypting
// drives: all of them at once, the locked ones, those of an array or one
// drive. The refreshed state shows at the next enumeration.

#include <string>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/PhysicalDrive.h"

// The refresh request of one drive number, FFFFh for every drive; never
// answered from the command cache.
class SEDSecurityStatusRefresh : public PhysicalDriveCommandOf<SenseControllerCommand<RefreshSEDSecurityStatusTrait> > {
public:
    static const unsigned short EVERY_DRIVE = 0xFFFF;
    explicit SEDSecurityStatusRefresh(unsigned short driveIndex);

protected:
    void PostProcessCommand() override {}
};

namespace Operations {

class ReadRefreshSEDSecurityStatus : public Schema::VisitorArrayController,
                                     public Schema::VisitorArray,
                                     public Schema::VisitorPhysicalDrive,
                                     public Core::DeviceOperation,
                                     public Core::CapabilityPublisher {
public:
    ReadRefreshSEDSecurityStatus();
    ~ReadRefreshSEDSecurityStatus() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    void RefreshSEDAllPhysicalDrives(Schema::ArrayController& controller, Core::OperationReturn& result);
    // Refreshes the drive when it is a self-encrypting drive (and, for the
    // locked-only refresh, a locked one).
    void RefreshSEDPhysicalDrive(Schema::PhysicalDrive& drive, Core::OperationReturn& result);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    bool lockedOnly() const;
};

} // namespace Operations

#endif
