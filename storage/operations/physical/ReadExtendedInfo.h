#ifndef VEK_STORAGE_OPERATIONS_PHYSICAL_READEXTENDEDINFO_H
#define VEK_STORAGE_OPERATIONS_PHYSICAL_READEXTENDEDINFO_H

// The extended information of solid-state and NVMe drives, read from the
// drive's own SAS log pages or ATA logs: support, log pages, power-on
// hours, used endurance, wear-out alarm, power cycles and the wear-out
// estimate. The estimate and the ATA device statistics readers serve the
// physical drive reader as well.

#include <string>

#include "command/ATADevice.h"
#include "command/NVMEDevice.h"
#include "command/SCSIDevice.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "storage/schema/NonDravinPhysicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

class ReadExtendedInfo : public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorNonDravinPhysicalDrive,
                         public Core::DeviceOperation {
public:
    ReadExtendedInfo();
    ~ReadExtendedInfo() override;

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::NonDravinPhysicalDrive& drive) override;
    using Core::DeviceOperation::visit;

    void PublishLogInfoSAS(Core::Device& drive, SCSIDevice& device);
    void PublishLogInfoSATA(Core::Device& drive, ATADevice& device);
    void PublishLogInfoNVME(Core::Device& drive, NVMEDevice& nvme, SCSIDevice& scsi);

    // The supported-list text: each listed code as two hexadecimal digits
    // and a blank.
    template <class Listed>
    static std::string supportedList(Listed listed);

    // Remaining days and the two warnings; nothing without hours or with
    // no used endurance.
    static void PublishWearoutValues(double utilization, unsigned long long powerOnHours, Core::Device& drive);
    // The same, except that the two warnings are published with their
    // no-warning values when nothing can be computed.
    void PublishDaysUntilWearout(Core::Device& drive, double utilization, double powerOnHours);

    // Percentage Used Endurance Indicator, 0 to 100; 0 when unread.
    static unsigned char ReadStandardPageUsage(ATADevice& device);
    // Power-on hours of the general statistics; 0 when unread.
    static unsigned int ReadStandardPagePowerOnHours(ATADevice& device);

    // The remaining-days text of an estimate: truncated toward zero,
    // saturating at the 64-bit range, its low 32 bits in decimal.
    static unsigned int remainingDays(double days);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

template <class Listed>
std::string ReadExtendedInfo::supportedList(Listed listed) {
    std::string text;
    static const char digits[] = "0123456789abcdef";
    for (unsigned int n = 0; n < 256; ++n)
        if (listed(n)) {
            text += digits[n >> 4];
            text += digits[n & 15];
            text += ' ';
        }
    return text;
}

} // namespace Operations

#endif
