#ifndef VEK_STORAGE_OPERATIONS_READEXTENDEDINFO_H
#define VEK_STORAGE_OPERATIONS_READEXTENDEDINFO_H

// What the readers of a drive's extended information share: the wear-out
// estimate from an SSD's used endurance and its power-on hours, and the two
// readers of the ATA device statistics log. The visits of the operation
// come with the extended-information reader.

#include "command/ATADevice.h"
#include "core/Device.h"

namespace Operations {

class ReadExtendedInfo {
public:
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
};

} // namespace Operations

#endif
