// The SATA and SAS identity readers of directly attached drives, and the
// publishing step the three readers share.

#include <cstdint>
#include <cstring>

#include "command/ATACommand.h"
#include "command/InquiryCommands.h"
#include "command/ModeLogCommands.h"
#include "foundation/Conversion.h"
#include "storage/schema/StoragePresPhysicalDrive.h"
#include "storage/discovery/DirectDriveReaders.h"
#include "storage/discovery/DiscoverNonDravinPhysicalDrive.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Operations {

namespace PD = Interface::StorageMod::PhysicalDrive;

namespace DirectDrive {

void publishField(Core::Device& device, const char* name, const std::string& text) { Discovery::publishText(device, name, text); }

std::string hexBytes(const unsigned char* bytes, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i)
        out += Conversion::hexToString<std::uint8_t>(bytes[i]);
    return out;
}

std::string trimmedField(const unsigned char* bytes, std::size_t size) {
    return Common::Trim(Discovery::fieldText(bytes, size));
}

void publishCapacity(Core::Device& drive, std::uint64_t blocks, std::uint32_t blockSize) {
    publishField(drive, PD::ATTR_NAME_TOTAL_BLOCKS, std::to_string(blocks));
    publishField(drive, PD::ATTR_NAME_BLOCK_SIZE, std::to_string(blockSize));
    Discovery::publishValue(drive, PD::ATTR_NAME_TOTAL_KB,
                            Core::AttributeValue(static_cast<unsigned long long>((blocks * blockSize) >> 10)));
}

void publishMarketingBlocks(Core::Device& drive) {
    publishField(drive, PD::ATTR_NAME_MARKETING_BLOCKS, StoragePres::PhysicalDrive::marketingBlocksFor(drive));
}

} // namespace DirectDrive

namespace {

using namespace DirectDrive;

const std::size_t kScsiTimeout = 15;

// SATA interface by medium and sector size.
const struct {
    bool ssd;
    bool fourK;
    const char* value;
} kSataInterfaces[] = {
    {true, true, PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K},
    {true, false, PD::ATTR_VALUE_INTERFACE_SATA_SSD},
    {false, true, PD::ATTR_VALUE_INTERFACE_SATA_4K},
    {false, false, PD::ATTR_VALUE_INTERFACE_SATA},
};

// SCSI interface, protocol and media type by NVMe flag, rotation rate 1 and
// a listed page 89h (a SATA drive behind a translation layer); the NVMe
// rows whatever the page list.
const struct {
    bool nvme;
    bool ssd;
    bool translated;
    const char* interface;
    const char* protocol;
    const char* media;
} kScsiKinds[] = {
    {true, true, false, PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_PROTOCOL_NVME, PD::ATTR_VALUE_MEDIA_TYPE_SSD},
    {true, false, false, PD::ATTR_VALUE_INTERFACE_NVME_HDD, PD::ATTR_VALUE_PROTOCOL_NVME, PD::ATTR_VALUE_MEDIA_TYPE_HDD},
    {false, true, true, PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_PROTOCOL_SATA, PD::ATTR_VALUE_MEDIA_TYPE_SSD},
    {false, true, false, PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_MEDIA_TYPE_SSD},
    {false, false, true, PD::ATTR_VALUE_INTERFACE_SATA, PD::ATTR_VALUE_PROTOCOL_SATA, PD::ATTR_VALUE_MEDIA_TYPE_HDD},
    {false, false, false, PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_PROTOCOL_SAS, PD::ATTR_VALUE_MEDIA_TYPE_HDD},
};

template <class Command>
bool sendScsi(Command& command, SCSIDevice& device) {
    command.PassThrough(true);
    command.SetTimeout(kScsiTimeout);
    return command(device);
}

struct SupportedPages {
    bool listed = false;   // page 00h answered with a non-empty list
    bool serial = false;
    bool identification = false;
    bool ataInformation = false;
    bool blockCharacteristics = false;
};

SupportedPages readSupportedPages(SCSIDevice& scsi) {
    SupportedPages pages;
    unsigned char list[96] = {};
    SCSIReadVPDPage page00(list, sizeof list, 0x00);
    if (!sendScsi(page00, scsi))
        return pages;
    const unsigned int length = (static_cast<unsigned int>(list[2]) << 8) | list[3];
    pages.listed = length != 0;
    const struct {
        unsigned char code;
        bool SupportedPages::*flag;
    } wanted[] = {{0x80, &SupportedPages::serial},
                  {0x83, &SupportedPages::identification},
                  {0x89, &SupportedPages::ataInformation},
                  {0xB1, &SupportedPages::blockCharacteristics}};
    for (unsigned int i = 0; i < length && i <= 91; ++i)
        for (const auto& w : wanted)
            if (list[4 + i] == w.code)
                pages.*(w.flag) = true;
    return pages;
}

// The second binary NAA designator, else the only one; else the first SCSI
// name string or EUI-64.
std::string wwidOf(SCSIDevice& scsi) {
    VPDPage83 page;
    if (!sendScsi(page, scsi))
        return std::string();
    std::string wwid;
    unsigned int naa = 0;
    for (const VPDPage83::IdentificationDescriptor& d : page) {
        if (d.codeSet != 1 || d.designatorType != 3)
            continue;
        wwid = d.designatorText;
        if (++naa == 2)
            break;
    }
    if (naa != 0)
        return wwid;
    for (const VPDPage83::IdentificationDescriptor& d : page) {
        if ((d.codeSet == 2 || d.codeSet == 3) && d.designatorType == 8)
            return Discovery::fieldText(reinterpret_cast<const unsigned char*>(d.designator.data()), d.designator.size());
        if (d.codeSet == 1 && d.designatorType == 2)
            return d.designatorText;
    }
    return std::string();
}

std::string serialOf(SCSIDevice& scsi) {
    _VPD_PAGE_80 page;
    std::memset(&page, 0, sizeof page);
    VPDPage80 serial(page);
    if (!sendScsi(serial, scsi))
        return std::string();
    const std::size_t length = page.bPageLength < sizeof page.sSerialNumber ? page.bPageLength : sizeof page.sSerialNumber;
    return trimmedField(reinterpret_cast<const unsigned char*>(page.sSerialNumber), length);
}

unsigned int rotationRateOf(SCSIDevice& scsi, const SupportedPages& pages) {
    if (pages.listed && pages.blockCharacteristics) {
        unsigned char page[64] = {};
        SCSIReadVPDPage b1(page, sizeof page, 0xB1);
        return sendScsi(b1, scsi) ? (static_cast<unsigned int>(page[4]) << 8) | page[5] : 0;
    }
    unsigned char mode[32] = {};
    SCSIModeSense geometry(mode, sizeof mode, 0x04, 0);
    if (!sendScsi(geometry, scsi) || (mode[8] & 0x3F) != 0x04)
        return 0;
    return (static_cast<unsigned int>(mode[28]) << 8) | mode[29];
}

} // namespace

bool DiscoverNonDravinPhysicalDrive::ReadSATADeviceInfo(DevicePtr drive) {
    Schema::NonDravinPhysicalDrive* d = dynamic_cast<Schema::NonDravinPhysicalDrive*>(drive.get());
    if (d == nullptr)
        return false;
    ATAIdentify identify;
    if (!identify(*d))
        return false;
    unsigned char data[ATAIdentify::IDENTIFY_SIZE];
    std::memcpy(data, identify.m_identify->bytes, sizeof data);

    const std::string wwid = hexBytes(data + 216, 8);
    if (wwid != "0000000000000000")
        publishField(*d, PD::ATTR_NAME_WWID, wwid);
    const bool fourK = (data[213] & 0x10) != 0;
    const bool ssd = (data[434] | (data[435] << 8)) == 1;
    for (const auto& row : kSataInterfaces)
        if (row.ssd == ssd && row.fourK == fourK)
            publishField(*d, PD::ATTR_NAME_INTERFACE, row.value);
    publishField(*d, PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SATA);
    publishField(*d, PD::ATTR_NAME_MEDIA_TYPE, ssd ? PD::ATTR_VALUE_MEDIA_TYPE_SSD : PD::ATTR_VALUE_MEDIA_TYPE_HDD);

    std::uint64_t blocks = 0;
    for (int i = 7; i >= 0; --i)
        blocks = (blocks << 8) | data[200 + i];
    publishCapacity(*d, blocks, fourK ? 4096 : 512);
    publishMarketingBlocks(*d);

    publishField(*d, PD::ATTR_NAME_DRIVE_MODEL, trimmedField(data + 54, 40));
    publishField(*d, PD::ATTR_NAME_SERIAL_NUMBER, trimmedField(data + 20, 20));
    std::string firmware = Common::TrimRight(Discovery::fieldText(data + 46, 8));
    if (firmware.size() == 8)
        firmware = firmware.substr(4);
    publishField(*d, PD::ATTR_NAME_FIRMWARE_REVISION, firmware);
    return true;
}

bool DiscoverNonDravinPhysicalDrive::ReadSASDeviceInfo(DevicePtr drive, bool nvme, bool skip) {
    Schema::NonDravinPhysicalDrive* d = dynamic_cast<Schema::NonDravinPhysicalDrive*>(drive.get());
    if (skip || d == nullptr)
        return false;
    SCSIDevice& scsi = *d;
    unsigned char inquiry[96] = {};
    SCSIIdentify identify(inquiry, sizeof inquiry);
    if (!sendScsi(identify, scsi))
        return false;

    bool result = false;
    std::string interface;
    if (inquiry[0] == 0) {
        const std::string model = trimmedField(inquiry + 8, 24);
        const std::string firmware = trimmedField(inquiry + 32, 4);
        const SupportedPages pages = readSupportedPages(scsi);
        const std::string wwid = pages.identification ? wwidOf(scsi) : std::string();
        const std::string serial = pages.serial ? serialOf(scsi) : std::string();
        const unsigned int rotation = rotationRateOf(scsi, pages);
        if (!wwid.empty()) {
            publishField(*d, PD::ATTR_NAME_WWID, wwid);
            for (const auto& row : kScsiKinds)
                if (row.nvme == nvme && row.ssd == (rotation == 1) && (row.nvme || row.translated == pages.ataInformation)) {
                    interface = row.interface;
                    publishField(*d, PD::ATTR_NAME_PROTOCOL, row.protocol);
                    publishField(*d, PD::ATTR_NAME_MEDIA_TYPE, row.media);
                }
            publishField(*d, PD::ATTR_NAME_DRIVE_MODEL, model);
            publishField(*d, PD::ATTR_NAME_SERIAL_NUMBER, serial);
            publishField(*d, PD::ATTR_NAME_FIRMWARE_REVISION, firmware);
            result = true;
        }
    }

    std::uint64_t blocks = 0;
    std::uint32_t blockSize = 512;
    READ_CAPACITY_10 capacity10 = {};
    SCSIReadCapacity10 read10(0, capacity10);
    if (sendScsi(read10, scsi)) {
        result = true;
        if (capacity10.dwLastBlockAddress == 0xFFFFFFFFu) {
            READ_CAPACITY_16 capacity16 = {};
            SCSIReadCapacity16 read16(0, capacity16);
            if (sendScsi(read16, scsi)) {
                blocks = capacity16.qwLastBlockAddress + 1;
                blockSize = capacity16.dwBlockLength & 0xFFFF;
            }
        } else {
            blocks = static_cast<std::uint64_t>(capacity10.dwLastBlockAddress) + 1;
            blockSize = capacity10.dwBlockLength & 0xFFFF;
        }
    }
    publishCapacity(*d, blocks, blockSize);
    if (!interface.empty())
        publishField(*d, PD::ATTR_NAME_INTERFACE, blockSize == 4096 ? interface + "_4K" : interface);
    publishMarketingBlocks(*d);
    return result;
}

} // namespace Operations
