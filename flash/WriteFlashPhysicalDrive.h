#ifndef VEK_FLASH_WRITEFLASHPHYSICALDRIVE_H
#define VEK_FLASH_WRITEFLASHPHYSICALDRIVE_H

// Flashes one physical drive, behind a controller or seen directly: SCSI
// WRITE BUFFER, ATA DOWNLOAD MICROCODE in ATA PASS-THROUGH(16) when the ATA
// subcommand is given, or the NVMe Firmware Image Download and Commit on a
// directly seen NVMe drive. The image stays the caller's.

#include <cstdint>

#include "command/NVMEFirmwareCommands.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

// The commit-action values in the order they are offered, with their codes.
struct NVMECommitAction {
    const char* name;
    NVMEFirmwareCommit::EnFirmwareCommitAction code;
};
extern const NVMECommitAction gNVMECommitActions[6];

class WriteFlashPhysicalDrive : public Schema::VisitorPhysicalDrive,
                                public Schema::VisitorNonDravinPhysicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher {
public:
    WriteFlashPhysicalDrive();
    ~WriteFlashPhysicalDrive() override;

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::NonDravinPhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    Core::OperationReturn visitSCSI(Common::shared_ptr<Core::Device> device);
    Core::OperationReturn visitNVME(Common::shared_ptr<Core::Device> device);

    // 16777215 for a directly seen drive, 64512 behind a controller.
    static std::uint32_t getMaxPlatformTransferSize(Common::shared_ptr<Core::Device> device);
    static Common::shared_ptr<Core::Capability> getScsiDriveCapabilityPtr(Common::shared_ptr<Core::Device> device);
    static Common::shared_ptr<Core::Capability> getNvmeDriveCapabilityPtr(Common::shared_ptr<Core::Device> device);
    static Common::shared_ptr<Core::Capability> getTransferSizeCapabilityPtr(Common::shared_ptr<Core::Device> device,
                                                                            const char* name);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
