/*
 * Asks a drive which logs it has, reads the ones of interest and posts the figures as attributes
 * on the drive object, not in the returned result. Both visit overloads go through read, which
 * chooses the SATA or SAS routine by the protocol attribute. Each routine works in two stages:
 * first the vendor workload figures, with firmware of the maker's prefix allowed past some of the
 * listing checks, then the INDUSTRY_STANDARD figures. The vendor page of either kind ends in
 * publishWorkload, so names and formats agree.
 */
#include "diagnostics/operations/ReadPhysicalDriveExtInfo.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "command/ATACommand.h"
#include "command/ModeLogCommands.h"
#include "command/ScsiPages.h"
#include "core/Filter.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Containers.h"
#include "foundation/Conversion.h"
#include "storage/operations/physical/ReadExtendedInfo.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/PublishedNames.h"

namespace Operations {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace DP = Interface::DiagnosticMod::PhysicalDrive;

// ATA log addresses 00h, 04h and B6h, with 01h being a page inside log 04h. The next three
// constants are SCSI log page codes and belong only to the SAS routine.
const unsigned char kLogDirectory = 0x00;
const unsigned char kDeviceStatistics = 0x04;
const unsigned char kGeneralStatistics = 0x01;
const unsigned char kVendorWorkloadLog = 0xB6;
const unsigned char kWorkloadPage = 0x36;
const unsigned char kMediaPage = 0x11;
const unsigned char kScanPage = 0x15;
const unsigned int kLogBytes = 512;
const unsigned int kPassThroughTimeout = 15;
// The maker's own drive firmware starts with these characters.
const char kMakerFirmwarePrefix[] = "QR";

// Drive models whose rated workload the drive does not report.
struct WorkloadModel {
    // Searched for anywhere inside the drive's model text, so prefixes and suffixes around it do
    // not matter.
    const char* model;
    unsigned short terabytesPerYear;
};
// The first row that matches wins, so a longer model name must stand before a shorter one it
// contains. A drive model of "ST3000DM001-XYZ" gives 55.
const WorkloadModel kWorkloadModels[] = {
    {"ST3000NC002", 180},
    {"ST3000DM001", 55},
};

class ReadPhysicalDriveExtInfoFilter : public Core::Filter {
protected:
    // Gives the default verdict for every device. Drives with another protocol are sorted out in
    // read, where they get success and no new attributes.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override { return Core::FilterReturn(); }
};

void post(Core::Device& drive, const char* name, const std::string& text) {
    if (!text.empty())
        drive.Receive(Core::Attribute(name, Core::AttributeValue(text)));
}

// Always six decimals: 12.5 becomes "12.500000".
std::string fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// First byte is the most significant: 01 02 gives 258. The width may be at most 8, or the leading
// bytes are shifted out.
std::uint64_t bigEndian(const unsigned char* bytes, unsigned int width) {
    std::uint64_t value = 0;
    for (unsigned int i = 0; i < width; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Last byte is the most significant: 01 02 gives 513. The same limit of 8 bytes applies.
std::uint64_t littleEndian(const unsigned char* bytes, unsigned int width) {
    std::uint64_t value = 0;
    for (unsigned int i = width; i > 0; --i)
        value = value << 8 | bytes[i - 1];
    return value;
}

bool makerFirmware(const Core::Device& drive) {
    // The attribute is tested first so that its value is fetched only when present. A revision
    // shorter than two characters does not match.
    return drive.hasAttribute(PD::ATTR_NAME_FIRMWARE_REVISION) &&
           drive.getValueFor(PD::ATTR_NAME_FIRMWARE_REVISION).compare(0, 2, kMakerFirmwarePrefix) == 0;
}

bool readLog(ATADevice& device, unsigned char log, unsigned char page, unsigned char (&buffer)[kLogBytes]) {
    // Cleared because PublishLogInfoSATA consults the directory even after its read has failed; in
    // a buffer left at zero every log counts as having no pages.
    std::memset(buffer, 0, sizeof buffer);
    ATAReadLogExt read(log, page, 1, buffer, kLogBytes);
    return read(device);
}

template <class Command>
bool sendPassThrough(Command& command, SCSIDevice& device) {
    // Both settings must be made before the command is run. Only the supported-pages and workload
    // reads use this route; the media and scan pages are sent without it.
    command.PassThrough(true);
    command.SetTimeout(kPassThroughTimeout);
    return command(device);
}

unsigned short ratedWorkload(Core::Device& drive, unsigned int reported) {
    unsigned short rated = static_cast<unsigned short>(reported);
    // Zero means the drive reported no rating, so the model table is tried. With no matching row
    // the result is still 0, and that 0 is published.
    if (rated == 0)
        ReadPhysicalDriveExtInfo::GetMaxWorkloadForDevice(drive, rated);
    return rated;
}

// The vendor workload page, laid out alike in ATA log B6h and SCSI page 36h
// once the SCSI command has put its wide fields in host order.
struct Workload {
    unsigned int hours;
    unsigned int utilization;   // hundredths of a percent
    unsigned int rated;
    std::uint64_t read;
    std::uint64_t written;
};

void publishWorkload(Core::Device& drive, const Workload& w) {
    post(drive, DP::ATTR_NAME_WLL_POWER_ON_HOURS, Conversion::toString(w.hours));
    // Hundredths become percent: 1250 is posted as "12.500000".
    post(drive, DP::ATTR_NAME_WLL_SSD_UTILIZATION, fixed(w.utilization / 100.0));
    post(drive, DP::ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR,
            Conversion::toString(static_cast<unsigned int>(ratedWorkload(drive, w.rated))));
    post(drive, DP::ATTR_NAME_WLL_TOTAL_LBA_READ, Conversion::toString(w.read));
    post(drive, DP::ATTR_NAME_WLL_TOTAL_LBA_WRITTEN, Conversion::toString(w.written));
}

} // namespace

ReadPhysicalDriveExtInfo::ReadPhysicalDriveExtInfo() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadPhysicalDriveExtInfo::~ReadPhysicalDriveExtInfo() {}

std::string ReadPhysicalDriveExtInfo::nameImpl() const { return DP::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO; }

unsigned int ReadPhysicalDriveExtInfo::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> ReadPhysicalDriveExtInfo::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadPhysicalDriveExtInfoFilter());
}

void ReadPhysicalDriveExtInfo::GetMaxWorkloadForDevice(Core::Device& drive, unsigned short& out) {
    out = 0;
    if (!drive.hasAttribute(PD::ATTR_NAME_DRIVE_MODEL))
        return;
    const std::string model = drive.getValueFor(PD::ATTR_NAME_DRIVE_MODEL);
    for (const WorkloadModel& row : kWorkloadModels)
        if (model.find(row.model) != std::string::npos) {
            out = row.terabytesPerYear;
            return;
        }
}

// The drive is passed twice because it plays two roles: the object that receives attributes and
// the device that executes commands. Being a template lets both drive types use it without a
// common base for the two roles.
template <class Drive>
Core::OperationReturn ReadPhysicalDriveExtInfo::read(Drive& drive) {
    if (drive.hasAttributeAndIs(PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SAS))
        PublishLogInfoSAS(drive, drive);
    else if (drive.hasAttributeAndIs(PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SATA))
        PublishLogInfoSATA(drive, drive);
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

Core::OperationReturn ReadPhysicalDriveExtInfo::visit(Schema::PhysicalDrive& drive) { return read(drive); }

Core::OperationReturn ReadPhysicalDriveExtInfo::visit(Schema::NonDravinPhysicalDrive& drive) { return read(drive); }

void ReadPhysicalDriveExtInfo::PublishLogInfoSATA(Core::Device& drive, ATADevice& device) {
    const bool maker = makerFirmware(drive);
    unsigned char directory[kLogBytes];
    const bool listed = readLog(device, kLogDirectory, 0, directory);
    // The directory holds one little-endian 16-bit page count per log, at twice the log address:
    // bytes 8 and 9 for log 04h, bytes 364 and 365 for log B6h. Zero means the log is absent.
    const auto pagesOf = [&](unsigned int log) { return littleEndian(directory + 2 * log, 2); };
    if (listed || maker) {
        unsigned char log[kLogBytes];
        // The vendor log is preferred. Once it is listed, a failed read of it does not fall back
        // to the device statistics.
        if (pagesOf(kVendorWorkloadLog) != 0) {
            if (readLog(device, kVendorWorkloadLog, 0, log))
                publishWorkload(drive, {static_cast<unsigned int>(bigEndian(log + 18, 2)),
                                        static_cast<unsigned int>(bigEndian(log + 26, 2)),
                                        static_cast<unsigned int>(bigEndian(log + 21, 2)), bigEndian(log + 36, 8),
                                        bigEndian(log + 44, 8)});
        } else if (pagesOf(kDeviceStatistics) == 0 && !maker) {
            // Leaving here loses nothing further, since the second stage needs the same log 04h
            // that is not listed.
            return;
        } else if (readLog(device, kDeviceStatistics, kGeneralStatistics, log)) {
            // This page supplies hours and sector totals but no utilization and no rating, so
            // ratedWorkload gets 0 and answers from the model table alone.
            post(drive, DP::ATTR_NAME_WLL_POWER_ON_HOURS,
                    Conversion::toString(static_cast<unsigned int>(littleEndian(log + 16, 4))));
            post(drive, DP::ATTR_NAME_WLL_TOTAL_LBA_WRITTEN, Conversion::toString(littleEndian(log + 24, 6)));
            post(drive, DP::ATTR_NAME_WLL_TOTAL_LBA_READ, Conversion::toString(littleEndian(log + 40, 6)));
            post(drive, DP::ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR,
                    Conversion::toString(static_cast<unsigned int>(ratedWorkload(drive, 0))));
        }
    }
    // Reached with an unlisted log also when the directory could not be read; the maker's firmware
    // gets no exception at this stage.
    if (pagesOf(kDeviceStatistics) == 0)
        return;
    const unsigned int hours = ReadExtendedInfo::ReadStandardPagePowerOnHours(device);
    const unsigned int used = ReadExtendedInfo::ReadStandardPageUsage(device);
    post(drive, DP::ATTR_NAME_INDUSTRY_STANDARD_POWER_ON_HOURS, Conversion::toString(hours));
    post(drive, DP::ATTR_NAME_INDUSTRY_STANDARD_SSD_UTILIZATION, Conversion::toString(used));
}

void ReadPhysicalDriveExtInfo::PublishLogInfoSAS(Core::Device& drive, SCSIDevice& device) {
    const bool maker = makerFirmware(drive);
    // Starts with no page listed.
    Common::bitset<256> pages;
    ReadSupportedLogPages supported(pages);
    // Without the page list the SAS routine stops for every drive, even with the maker's firmware,
    // whereas the SATA routine carries on for that firmware.
    if (!sendPassThrough(supported, device))
        return;
    if (pages.test(kWorkloadPage) || maker) {
        _WLL_PAGE_36 page;
        std::memset(&page, 0, sizeof page);
        ReadWLLPage readPage(page);
        if (sendPassThrough(readPage, device)) {
            const unsigned char* raw = reinterpret_cast<const unsigned char*>(&page);
            // The offsets equal those of the ATA branch, but only hours and utilization are read
            // high byte first here; the rating and the two totals are read low byte first.
            publishWorkload(drive, {static_cast<unsigned int>(bigEndian(raw + 18, 2)),
                                    static_cast<unsigned int>(bigEndian(raw + 26, 2)),
                                    static_cast<unsigned int>(littleEndian(raw + 21, 2)), littleEndian(raw + 36, 8),
                                    littleEndian(raw + 44, 8)});
        }
    }
    // Both pages must be listed: a drive that has just one of them gets neither figure.
    if (!pages.test(kMediaPage) || !pages.test(kScanPage))
        return;
    _SSMLOG_PAGE_11 media = {};
    ReadSSMLogPage readMedia(media);
    if (readMedia(device))
        post(drive, DP::ATTR_NAME_INDUSTRY_STANDARD_SSD_UTILIZATION,
                Conversion::toString(static_cast<unsigned int>(media.bPercentageUsedEndurance)));
    _PDLOG_PAGE_15 scan = {};
    ReadPDLogPage readScan(scan);
    // Dividing by 60 turns the count into hours, so 90 is posted as "1.500000". The SATA routine
    // posts this attribute as a whole number.
    if (readScan(device))
        post(drive, DP::ATTR_NAME_INDUSTRY_STANDARD_POWER_ON_HOURS, fixed(scan.dwValue8 / 60.0));
}

} // namespace Operations
