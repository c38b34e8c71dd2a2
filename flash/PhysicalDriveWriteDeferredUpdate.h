#ifndef VEK_FLASH_PHYSICALDRIVEWRITEDEFERREDUPDATE_H
#define VEK_FLASH_PHYSICALDRIVEWRITEDEFERREDUPDATE_H

// Updates a drive behind a controller without writing to the drive: the
// firmware goes to the controller inside a request image (32768-byte
// segments of Write Deferred Update), which Set Deferred Update Status then
// queues for the next reboot. The image stays the caller's.

#include <cstdint>

#include "command/Tramon.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class PhysicalDriveWriteDeferredUpdate : public Schema::VisitorPhysicalDrive,
                                         public Core::DeviceOperation,
                                         public Core::CapabilityPublisher {
public:
    // The request image of one physical drive.
    class PhysicalDriveTramon : public Tramon {
    protected:
        std::string getDeviceModel() const override;
        // Trimmed, then exactly 4 characters, NUL-padded.
        std::string getDeviceFirmwareVersion() const override;
        std::string getDeviceSerialNumber() const override;
        std::string getUpdateEngine() const override;
        // The base sequence, then the resets and waits the drive needs.
        bool buildInstructions(const unsigned char* data, std::uint32_t size, int mode, bool flag,
                               std::uint32_t chunk) override;
    };

    PhysicalDriveWriteDeferredUpdate();
    ~PhysicalDriveWriteDeferredUpdate() override;

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    static Common::shared_ptr<Core::Capability> getTransferSizeCapabilityPtr(Common::shared_ptr<Core::Device> device);

    Core::OperationReturn transfer(Schema::PhysicalDrive& drive, const Tramon& image);
    Core::OperationReturn activate(Schema::PhysicalDrive& drive);
    // Reads the status back into the log; the update itself does not call it.
    Core::OperationReturn verify(Schema::PhysicalDrive& drive);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
