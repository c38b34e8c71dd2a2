#ifndef VEK_DIAGNOSTICS_OPERATIONS_READPHYSICALDRIVEEXTINFO_H
#define VEK_DIAGNOSTICS_OPERATIONS_READPHYSICALDRIVEEXTINFO_H

// Reads a drive's workload, usage and power-on figures from its own logs
// (ATA logs on SATA drives, LOG SENSE pages on SAS drives) and publishes them
// on the drive. Failed reads are silent: the return is always success.

#include "command/ATADevice.h"
#include "command/SCSIDevice.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class ReadPhysicalDriveExtInfo : public Schema::VisitorPhysicalDrive,
                                 public Schema::VisitorNonDravinPhysicalDrive,
                                 public Core::DeviceOperation {
public:
    ReadPhysicalDriveExtInfo();
    ~ReadPhysicalDriveExtInfo() override;

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::NonDravinPhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;

    void PublishLogInfoSATA(Core::Device& drive, ATADevice& device);
    void PublishLogInfoSAS(Core::Device& drive, SCSIDevice& device);
    // The rated workload of the first model row the drive's model contains; 0 for none.
    static void GetMaxWorkloadForDevice(Core::Device& drive, unsigned short& out);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    template <class Drive>
    Core::OperationReturn read(Drive& drive);
};

} // namespace Operations

#endif
