/*
 * Estimates how long an SSD will last from its used endurance and power-on hours, and reads those
 * two figures from the ATA device statistics log. The readers return plain numbers, with 0
 * standing for a failed read; given to either publishing method, a 0 leads to no estimate. Both
 * publishing methods cap the utilisation at 100, compute the days with daysLeft, and derive the
 * stored number and the warnings from that one result. No state is kept between calls.
 */
#include "storage/operations/ReadExtendedInfo.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "command/ATACommand.h"
#include "foundation/Conversion.h"
#include "storage/operations/PhysicalDriveInfoNames.h"

namespace Operations {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;

const unsigned char kDeviceStatisticsLog = 0x04;
const unsigned char kGeneralStatistics = 0x01;
const unsigned char kSolidStateStatistics = 0x07;
const unsigned short kLogPageBytes = 512;

// Stored unless the value's text is empty.
void publishNonEmpty(Core::Device& drive, const char* name, const std::string& text) {
    if (!text.empty())
        drive.Receive(Core::Attribute(name, Core::AttributeValue(text)));
}

// Days of rated endurance left at the pace so far, for a capped
// utilisation above 0 and hours above 0.
double daysLeft(double utilization, double hours) { return (100.0 - utilization) / ((utilization / hours) * 24.0); }

const char* utilizationWarning(double utilization) {
    // The higher threshold is tested first, since 98 also satisfies the lower one. The names speak
    // of what is left: 98 used is 2 percent remaining, 95 used is 5.
    if (utilization >= 98.0)
        return PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT;
    if (utilization >= 95.0)
        return PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT;
    return PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE;
}

const char* dayWarning(double days) {
    return days <= 56.0 ? PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE : PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE;
}

// Taking the array by reference keeps its size in the type, so sizeof gives 512 and not the size
// of a pointer. The buffer is cleared before the read, and callers use it only when the read
// succeeds.
bool readStatisticsPage(ATADevice& device, unsigned char page, unsigned char (&buffer)[kLogPageBytes]) {
    std::memset(buffer, 0, sizeof buffer);
    ATAReadLogExt read(kDeviceStatisticsLog, page, 1, buffer, kLogPageBytes);
    return read(device);
}

} // namespace

unsigned int ReadExtendedInfo::remainingDays(double days) {
    // A tiny utilisation over many hours leaves more days than 64 bits
    // hold; the plain conversion of such a value is undefined.
    const double limit = 9223372036854775808.0;   // 2^63
    std::int64_t whole = 0;
    // NaN is tested first because its comparisons with the limits are all false, and it would
    // otherwise reach the cast.
    if (std::isnan(days))
        whole = 0;
    else if (days >= limit)
        whole = std::numeric_limits<std::int64_t>::max();
    else if (days <= -limit)
        whole = std::numeric_limits<std::int64_t>::min();
    else
        whole = static_cast<std::int64_t>(days);
    // An estimate of 900.7 days gives 900. Larger ones wrap: 4294967301 gives 5, and the saturated
    // maximum gives 4294967295.
    return static_cast<unsigned int>(static_cast<std::uint64_t>(whole) & 0xFFFFFFFFull);
}

void ReadExtendedInfo::PublishWearoutValues(double utilization, unsigned long long powerOnHours, Core::Device& drive) {
    // Zero in either figure would end in a division by zero. Writing the test as a negated
    // comparison also turns away a NaN utilisation.
    if (powerOnHours == 0 || !(utilization > 0.0))
        return;
    if (utilization > 100.0)
        utilization = 100.0;
    // For example, 10 percent used after 2400 hours is 0.1 percent a day, so the remaining 90
    // percent lasts 900 days. The cap above keeps the result from going negative: 120 is treated
    // as 100 and gives 0 days.
    const double days = daysLeft(utilization, static_cast<double>(powerOnHours));
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, Conversion::toString(remainingDays(days)));
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, dayWarning(days));
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, utilizationWarning(utilization));
}

void ReadExtendedInfo::PublishDaysUntilWearout(Core::Device& drive, double utilization, double powerOnHours) {
    // These defaults survive when the figures below are unusable; the remaining days are then not
    // published at all.
    const char* days56 = PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE;
    const char* used = PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE;
    if (powerOnHours > 0.0 && utilization > 0.0) {
        if (utilization > 100.0)
            utilization = 100.0;
        const double days = daysLeft(utilization, powerOnHours);
        publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, Conversion::toString(remainingDays(days)));
        days56 = dayWarning(days);
        used = utilizationWarning(utilization);
    }
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, days56);
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, used);
}

unsigned char ReadExtendedInfo::ReadStandardPageUsage(ATADevice& device) {
    unsigned char buffer[kLogPageBytes];
    if (!readStatisticsPage(device, kSolidStateStatistics, buffer))
        return 0;
    // Values above 100 are capped, so 130 is returned as 100.
    return buffer[8] > 100 ? 100 : buffer[8];
}

unsigned int ReadExtendedInfo::ReadStandardPagePowerOnHours(ATADevice& device) {
    unsigned char buffer[kLogPageBytes];
    if (!readStatisticsPage(device, kGeneralStatistics, buffer))
        return 0;
    // The counter is stored low byte first: 10h 27h 00h 00h reads as 10000 hours. Each byte is
    // widened to unsigned before the shift, so a high top byte does not run into the sign bit of
    // an int.
    return static_cast<unsigned int>(buffer[16]) | static_cast<unsigned int>(buffer[17]) << 8 |
           static_cast<unsigned int>(buffer[18]) << 16 | static_cast<unsigned int>(buffer[19]) << 24;
}

} // namespace Operations
