/*
 * Reads wear information from a drive's own logs and stores it as attributes on that drive. The
 * visit methods choose the SAS, SATA or NVMe path by interface, and for drives outside the
 * controller family also by the adapter type above them. The SAS and SATA paths first read which
 * logs the drive offers, then prefer the vendor wear log and turn to the standard pages only if
 * that log is not listed. Hours and used endurance then feed the wear-out estimate, whose
 * arithmetic both paths share. Failed reads show up as missing attributes or as the unsupported
 * value, not in the returned status.
 */
#include "storage/operations/physical/ReadExtendedInfo.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <cstdio>

#include "command/ATACommand.h"
#include "command/ModeLogCommands.h"
#include "command/ScsiPages.h"
#include "core/Filter.h"
#include "foundation/Containers.h"
#include "foundation/Conversion.h"
#include "storage/operations/physical/PhysicalReaderNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;

const unsigned char kDeviceStatisticsLog = 0x04;
const unsigned char kGeneralStatistics = 0x01;
const unsigned char kSolidStateStatistics = 0x07;
// Size of one ATA log page. readLogPage asks for exactly one page, so this and the page count of 1
// there must change together.
const unsigned short kLogPageBytes = 512;

// Stored unless the value's text is empty.
void publishNonEmpty(Core::Device& drive, const char* name, const std::string& text) {
    if (!text.empty())
        drive.Receive(Core::Attribute(name, Core::AttributeValue(text)));
}

// Days of rated endurance left at the pace so far, for a capped
// utilisation above 0 and hours above 0.
double daysLeft(double utilization, double hours) { return (100.0 - utilization) / ((utilization / hours) * 24.0); }

// Tested from the highest limit down, or 98 would already match the 95 test. 98.0 gives the
// 2-percent warning, 97.9 the 5-percent one and 94.9 none.
const char* utilizationWarning(double utilization) {
    if (utilization >= 98.0)
        return PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT;
    if (utilization >= 95.0)
        return PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT;
    return PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE;
}

// The limit is inclusive and is tested on the fractional days: 56.0 warns and 56.4 does not,
// although both are published as 56 remaining days.
const char* dayWarning(double days) {
    return days <= 56.0 ? PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE : PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE;
}

// The array reference lets the compiler reject a buffer of another size. Zeroing first keeps stale
// stack bytes out of fields the drive leaves unfilled; the contents count only when the call
// returns true.
bool readLogPage(ATADevice& device, unsigned char log, unsigned char page, unsigned char (&buffer)[kLogPageBytes]) {
    std::memset(buffer, 0, sizeof buffer);
    ATAReadLogExt read(log, page, 1, buffer, kLogPageBytes);
    return read(device);
}

bool readStatisticsPage(ATADevice& device, unsigned char page, unsigned char (&buffer)[kLogPageBytes]) {
    return readLogPage(device, kDeviceStatisticsLog, page, buffer);
}

namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace Reasons = Interface::ZELTMod::UnavailableOperationReason;

const unsigned char kLogDirectory = 0x00;
const unsigned char kVendorWearLog = 0xB6;
const unsigned char kWearLogPage = 0x36;
const unsigned char kMediaPage = 0x11;
const unsigned char kScanPage = 0x15;
const unsigned char kExceptionsPage = 0x2F;

// The interfaces offered the read, in the order they are tested.
const char* const kOffered[] = {PD::ATTR_VALUE_INTERFACE_SAS_SSD,   PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K,
                                PD::ATTR_VALUE_INTERFACE_SATA_SSD,  PD::ATTR_VALUE_INTERFACE_NVME_HDD,
                                PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K, PD::ATTR_VALUE_INTERFACE_NVME_SSD,
                                PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K};
const char* const kNvme[] = {PD::ATTR_VALUE_INTERFACE_NVME_HDD, PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K,
                             PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K};

template <std::size_t N>
bool interfaceIsOneOf(Core::Device& drive, const char* const (&values)[N]) {
    for (const char* value : values)
        if (drive.hasAttributeAndIs(PD::ATTR_NAME_INTERFACE, value))
            return true;
    return false;
}

// The format must fit T, because the compiler cannot check a format passed as a variable. Text
// beyond 63 characters is cut off by snprintf. With "%f", 12.34 becomes "12.340000".
template <class T>
std::string formatted(const char* format, T value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Width must be at most 4, as further bytes would push the first ones out of the 32-bit value. The
// bytes 12h 34h give 1234h, which is 4660.
unsigned int bigEndian(const unsigned char* bytes, unsigned int width) {
    unsigned int value = 0;
    for (unsigned int i = 0; i < width; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// The three vendor wear-log fields, the same in SCSI page 36h and ATA log B6h.
struct WearLog {
    unsigned short hours;
    double utilization;
    bool full;
};
// The page must hold at least 30 bytes. Utilisation is stored in hundredths of a percent: 04D2h is
// 1234 and becomes 12.34. The log counts as full only when the word at 28 is FFFFh.
WearLog wearLog(const unsigned char* page) {
    return {static_cast<unsigned short>(bigEndian(page + 18, 2)), bigEndian(page + 26, 2) / 100.0, bigEndian(page + 28, 2) == 0xFFFF};
}

void publishLogFull(Core::Device& drive, bool full) {
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_LOG_FULL, full ? PD::ATTR_VALUE_EXINFO_LOG_FULL_TRUE : PD::ATTR_VALUE_EXINFO_LOG_FULL_FALSE);
}

// Flag and timeout have to be set before the call operator, which is what sends the command. The
// result says whether the page behind the command may be used.
template <class Command>
bool sendPassThrough(Command& command, SCSIDevice& device) {
    command.PassThrough(true);
    command.SetTimeout(15);
    return command(device);
}


class ReadExtendedInfoFilter : public Core::Filter {
protected:
    // An offered interface leaves the verdict at its default; only a drive matching none of
    // kOffered gets the not-applicable reason.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        if (!interfaceIsOneOf(*device, kOffered))
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};


} // namespace

unsigned int ReadExtendedInfo::remainingDays(double days) {
    // A tiny utilisation over many hours leaves more days than 64 bits
    // hold; the plain conversion of such a value is undefined.
    const double limit = 9223372036854775808.0;   // 2^63
    // NaN and values outside the range are sorted out before the cast, so the cast sees only
    // numbers that 64 bits can hold. 100.9 gives 100 and NaN gives 0.
    std::int64_t whole = 0;
    if (std::isnan(days))
        whole = 0;
    else if (days >= limit)
        whole = std::numeric_limits<std::int64_t>::max();
    else if (days <= -limit)
        whole = std::numeric_limits<std::int64_t>::min();
    else
        whole = static_cast<std::int64_t>(days);
    // Going through the unsigned type makes the masking well defined for negative values too.
    // 4294967301 days, which is 2^32 + 5, come out as 5, and the saturated maximum comes out as
    // 4294967295.
    return static_cast<unsigned int>(static_cast<std::uint64_t>(whole) & 0xFFFFFFFFull);
}

void ReadExtendedInfo::PublishWearoutValues(double utilization, unsigned long long powerOnHours, Core::Device& drive) {
    // daysLeft divides by both figures, so neither may be zero. The negated comparison also turns
    // away NaN, which a test for <= 0.0 would let through. Returning here leaves earlier estimate
    // attributes on the drive as they were.
    if (powerOnHours == 0 || !(utilization > 0.0))
        return;
    // Drives may report more than 100 percent used. Without the cap the estimate would turn
    // negative; with it a worn-out drive has 0 days left.
    if (utilization > 100.0)
        utilization = 100.0;
    // 50 percent used in 2400 hours is 0.5 percent a day, so the remaining 50 percent last 100
    // days.
    const double days = daysLeft(utilization, static_cast<double>(powerOnHours));
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, Conversion::toString(remainingDays(days)));
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, dayWarning(days));
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, utilizationWarning(utilization));
}

void ReadExtendedInfo::PublishDaysUntilWearout(Core::Device& drive, double utilization, double powerOnHours) {
    const char* days56 = PD::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE;
    const char* used = PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE;
    // The defaults above stand unless both figures are positive. 97 percent after 10000 hours is
    // 0.2328 percent a day: the 3 percent left give 12 days, the 56-day warning and the 5-percent
    // warning. The remaining days have no default and are published only in here.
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

// A failed read and an unused drive both answer 0, which the caller cannot tell apart.
// PublishWearoutValues makes no estimate from either.
unsigned char ReadExtendedInfo::ReadStandardPageUsage(ATADevice& device) {
    unsigned char buffer[kLogPageBytes];
    if (!readStatisticsPage(device, kSolidStateStatistics, buffer))
        return 0;
    return buffer[8] > 100 ? 100 : buffer[8];
}

unsigned int ReadExtendedInfo::ReadStandardPagePowerOnHours(ATADevice& device) {
    unsigned char buffer[kLogPageBytes];
    if (!readStatisticsPage(device, kGeneralStatistics, buffer))
        return 0;
    // The count is stored low byte first: 10h 27h 00h 00h is 2710h, or 10000 hours. The casts come
    // before the shifts because a byte would otherwise widen to signed int, and a top byte of 80h
    // or more would not fit after a shift by 24.
    return static_cast<unsigned int>(buffer[16]) | static_cast<unsigned int>(buffer[17]) << 8 |
           static_cast<unsigned int>(buffer[18]) << 16 | static_cast<unsigned int>(buffer[19]) << 24;
}

ReadExtendedInfo::ReadExtendedInfo() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadExtendedInfo::~ReadExtendedInfo() {}

std::string ReadExtendedInfo::nameImpl() const { return PD::OPERATION_READ_EXTENDED_INFO; }

unsigned int ReadExtendedInfo::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Filter> ReadExtendedInfo::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadExtendedInfoFilter());
}

// The drive is passed twice, once to hold the attributes and once as the device that receives the
// commands. Success is returned even when the log reads fail, so callers have to look at the
// attributes.
Core::OperationReturn ReadExtendedInfo::visit(Schema::PhysicalDrive& drive) {
    if (drive.hasAttributeAndIs(PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS_SSD))
        PublishLogInfoSAS(drive, drive);
    else if (drive.hasAttributeAndIs(PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA_SSD))
        PublishLogInfoSATA(drive, drive);
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

Core::OperationReturn ReadExtendedInfo::visit(Schema::NonDravinPhysicalDrive& drive) {
    Common::shared_ptr<Core::Device> system = storageSystemFinder(drive.getDevicePtr());
    // The adapter type is a second way to recognise NVMe, for drives whose own interface attribute
    // does not say so. NVMe is tested first so that such a drive is not sent the SAS or ATA log
    // commands. The finder's result is checked before use, as there may be no storage system above
    // the drive.
    const bool nvme = interfaceIsOneOf(drive, kNvme) ||
                      (system && system->hasAttributeAndIs(HBA::ATTR_NAME_ADAPTER_TYPE, HBA::ATTR_VALUE_ADAPTER_TYPE_NVME));
    if (nvme)
        PublishLogInfoNVME(drive, drive, drive);
    else if (drive.hasAttributeAndIs(PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS) ||
             drive.hasAttributeAndIs(PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS_SSD))
        PublishLogInfoSAS(drive, drive);
    else if (drive.hasAttributeAndIs(PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA) ||
             drive.hasAttributeAndIs(PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SATA_SSD))
        PublishLogInfoSATA(drive, drive);
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

// Sends no command: support is stated from the interface alone, and no hours, endurance or
// estimate accompany it.
void ReadExtendedInfo::PublishLogInfoNVME(Core::Device& drive, NVMEDevice&, SCSIDevice&) {
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_SUPPORTED, PD::ATTR_VALUE_EXINFO_SUPPORTED_TRUE);
}

void ReadExtendedInfo::PublishLogInfoSAS(Core::Device& drive, SCSIDevice& device) {
    Common::bitset<256> pages;
    ReadSupportedLogPages supported(pages);
    // The page list decides what else may be asked. If it cannot be read nothing is published, not
    // even the unsupported value.
    if (!sendPassThrough(supported, device))
        return;
    drive.Receive(Core::Attribute(PD::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST,
                                  Core::AttributeValue(supportedList([&](unsigned int n) { return pages.test(n); }))));
    double utilization = 0.0;
    unsigned short hours = 0;
    bool isSupported = false;
    // The choice depends on the page being listed, not on its read succeeding. When page 36h is
    // listed but cannot be read, the standard pages are not tried and the drive is published as
    // unsupported.
    if (pages.test(kWearLogPage)) {
        _WLL_PAGE_36 page;
        std::memset(&page, 0, sizeof page);
        ReadWLLPage read(page);
        if (sendPassThrough(read, device)) {
            const WearLog log = wearLog(reinterpret_cast<const unsigned char*>(&page));
            hours = log.hours;
            utilization = log.utilization;
            publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, Conversion::toString(static_cast<unsigned int>(hours)));
            publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, formatted("%f", utilization));
            publishLogFull(drive, log.full);
            isSupported = true;
        }
    } else if (pages.test(kMediaPage) && pages.test(kScanPage)) {
        // Both pages have to be listed because each supplies half of the estimate: 11h the used
        // endurance and 15h the power-on time. Support hangs on the first read alone.
        _SSMLOG_PAGE_11 media = {};
        ReadSSMLogPage readMedia(media);
        if (readMedia(device)) {
            utilization = media.bPercentageUsedEndurance > 100 ? 100 : media.bPercentageUsedEndurance;
            publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, formatted("%f", utilization));
            isSupported = true;
        }
        _PDLOG_PAGE_15 scan = {};
        ReadPDLogPage readScan(scan);
        if (readScan(device)) {
            // The counter is in minutes: 90059 gives 1500 whole hours. If this read fails, hours
            // stays 0 and the estimate below falls back to its no-warning values.
            hours = static_cast<unsigned short>(scan.dwValue8 / 60);
            publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, Conversion::toString(static_cast<unsigned int>(hours)));
        }
    }
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_SUPPORTED,
            isSupported ? PD::ATTR_VALUE_EXINFO_SUPPORTED_TRUE : PD::ATTR_VALUE_EXINFO_SUPPORTED_FALSE);
    bool alarm = false;
    if (pages.test(kExceptionsPage)) {
        _WLL_PAGE_2F_PARAM_0 exceptions;
        std::memset(&exceptions, 0, sizeof exceptions);
        ReadWLLSmartPageParam0 readExceptions(exceptions);
        if (sendPassThrough(readExceptions, device)) {
            // Both bytes must match, so 5Dh followed by another code is no alarm. After a failed
            // read alarm stays false and the trip attribute is not published.
            alarm = exceptions.bData[0] == 0x5D && exceptions.bData[1] == 0x73;
            publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT,
                    alarm ? PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE : PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE);
        }
        _WLL_PAGE_2F_PARAM_4 cycles;
        std::memset(&cycles, 0, sizeof cycles);
        ReadWLLSmartPageParam4 readCycles(cycles);
        // The four bytes are a big-endian signed number: 00h 00h 01h 2Ch is published as 300, and
        // four FFh bytes as -1.
        if (sendPassThrough(readCycles, device))
            publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_POWER_CYCLES,
                    formatted("%ld", static_cast<long>(static_cast<std::int32_t>(bigEndian(cycles.bData, 4)))));
    }
    // An alarm from the drive itself replaces the estimate: the remaining days and the two
    // warnings are then not written, and values from an earlier read stay.
    if (isSupported && !alarm)
        PublishDaysUntilWearout(drive, utilization, static_cast<double>(hours));
}

void ReadExtendedInfo::PublishLogInfoSATA(Core::Device& drive, ATADevice& device) {
    unsigned char directory[kLogPageBytes];
    // The log directory plays the part of the SAS page list: without it the method leaves before
    // publishing anything.
    if (!readLogPage(device, kLogDirectory, 0, directory))
        return;
    // The directory has a 16-bit page count for each log number, low byte first: log 04h is at
    // bytes 8 and 9, log B6h at 364 and 365. A count of 0 means the drive does not have that log,
    // so it must not be read.
    const auto pagesOf = [&](unsigned int log) { return static_cast<unsigned int>(directory[2 * log] | directory[2 * log + 1] << 8); };
    drive.Receive(Core::Attribute(PD::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST,
                                  Core::AttributeValue(supportedList([&](unsigned int n) { return pagesOf(n) != 0; }))));
    const char* supported = PD::ATTR_VALUE_EXINFO_SUPPORTED_FALSE;
    // As on the SAS path, a listed vendor log that cannot be read is not replaced by the standard
    // statistics; supported then stays at its false value.
    if (pagesOf(kVendorWearLog) != 0) {
        unsigned char log[kLogPageBytes];
        if (readLogPage(device, kVendorWearLog, 0, log)) {
            const WearLog wear = wearLog(log);
            publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, Conversion::toString(static_cast<unsigned int>(wear.hours)));
            publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, formatted("%f", wear.utilization));
            // Unlike the SAS path, this one publishes no warnings at all when hours or utilisation
            // are 0.
            PublishWearoutValues(wear.utilization, wear.hours, drive);
            publishLogFull(drive, wear.full);
            supported = PD::ATTR_VALUE_EXINFO_SUPPORTED_TRUE;
        }
    } else if (pagesOf(kDeviceStatisticsLog) != 0) {
        // Each reader fetches its own statistics page and answers 0 if that fails; a 0 from either
        // keeps PublishWearoutValues from making an estimate.
        const unsigned int hours = ReadStandardPagePowerOnHours(device);
        const unsigned int usage = ReadStandardPageUsage(device);
        publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, Conversion::toString(hours));
        // Whole percent here, against six decimals in the vendor branch: 12 is published as "12"
        // here and as "12.000000" there. Code that reads the attribute must accept both.
        publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, Conversion::toString(usage));
        PublishWearoutValues(usage, hours, drive);
        supported = PD::ATTR_VALUE_EXINFO_SUPPORTED_TRUE;
    }
    publishNonEmpty(drive, PD::ATTR_NAME_EXINFO_SUPPORTED, supported);
}


} // namespace Operations
