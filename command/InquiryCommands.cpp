#include "command/InquiryCommands.h"

#include <cstring>

#include "command/CdbFields.h"
#include "foundation/Conversion.h"

using namespace Interface::SysMod::Command;
using namespace CdbFields;

namespace {
const std::uint8_t INQUIRY = 0x12;

// Two hexadecimal digits a byte, no separator.
std::string hexText(const std::uint8_t* bytes, unsigned int length) {
    std::string out;
    for (unsigned int i = 0; i < length; ++i)
        out += Conversion::hexToString<std::uint8_t>(bytes[i]);
    return out;
}

// The INQUIRY of one vital product data page.
void vpdCdb(std::uint8_t* cdb, std::uint8_t page, std::uint8_t allocation) {
    std::memset(cdb, 0, 6);
    cdb[0] = INQUIRY;
    cdb[1] = 0x01;
    cdb[2] = page;
    cdb[4] = allocation;
}

void page83Cdb(std::uint8_t* cdb) { vpdCdb(cdb, 0x83, VPDPage83::PAGE_SIZE); }
// The READ or WRITE of 10 or 16 bytes for length bytes in blocks of
// blockSize; false when there is no block size or the block count does not
// fit its field (the transfer would not be the whole buffer).
bool blockCdb(std::uint8_t* cdb, unsigned int cdbLength, std::uint8_t opcode, std::uint64_t lba,
              std::uint32_t length, std::uint32_t blockSize) {
    if (blockSize == 0)
        return false;
    std::uint32_t blocks = length / blockSize;
    std::memset(cdb, 0, cdbLength);
    cdb[0] = opcode;
    if (cdbLength == 10) {
        if (blocks > 0xFFFF)
            return false;
        put32(cdb + 2, static_cast<std::uint32_t>(lba));
        put16(cdb + 7, blocks);
    } else {
        put64(cdb + 2, lba);
        put32(cdb + 10, blocks);
    }
    return true;
}
} // namespace

bool ReportStandardInquiry::sendCommand(SCSIDevice& device) {
    VEK_CDB(6);
    cdb[0] = INQUIRY;
    cdb[4] = 0x5F;
    return sendCdb(device, cdb, 6, TRANSFER_IN, reinterpret_cast<std::uint8_t*>(&m_page), sizeof m_page);
}

bool SCSIIdentify::sendCommand(SCSIDevice& device) {
    VEK_CDB(6);
    cdb[0] = INQUIRY;
    cdb[4] = static_cast<std::uint8_t>(m_length & 0xFF);
    return sendCdb(device, cdb, 6, TRANSFER_IN, m_buffer, m_length);
}

bool SCSIReadVPDPage::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[6];
    vpdCdb(cdb, m_page, static_cast<std::uint8_t>(m_length & 0xFF));
    return sendCdb(device, cdb, 6, TRANSFER_IN, m_buffer, m_length);
}

bool VPDPage80::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[6];
    vpdCdb(cdb, 0x80, 0xFF);
    return sendCdb(device, cdb, 6, TRANSFER_IN, reinterpret_cast<std::uint8_t*>(&m_page), sizeof m_page);
}

bool VPDPage86::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[6];
    vpdCdb(cdb, 0x86, 0x40);
    return sendCdb(device, cdb, 6, TRANSFER_IN, reinterpret_cast<std::uint8_t*>(&m_page), sizeof m_page);
}

bool VPDPageD0::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[6];
    vpdCdb(cdb, 0xD0, 0x3C);
    return sendCdb(device, cdb, 6, TRANSFER_IN, reinterpret_cast<std::uint8_t*>(&m_page), sizeof m_page);
}

void VPDPage83::ParseDescriptors(const unsigned char* page, unsigned int size, DescriptorList& out) {
    if (size < 4)
        return;
    const unsigned int end = 4u + page[3];
    unsigned int at = 4;
    while (at < end && at + 4 <= size) {
        const unsigned char* d = page + at;
        IdentificationDescriptor r;
        r.codeSet = d[0] & 0x0F;
        r.protocolIdentifier = d[0] >> 4;
        r.designatorType = d[1] & 0x0F;
        r.association = (d[1] >> 4) & 0x03;
        r.piv = d[1] >> 7;
        unsigned int length = d[3];
        // A designator cut short by the buffer keeps the bytes it holds.
        if (at + 4 + length > size)
            length = size - (at + 4);
        r.designatorLength = static_cast<unsigned char>(length);
        r.designator.assign(reinterpret_cast<const char*>(d + 4), length);
        r.designatorText = hexText(d + 4, length);
        out.push_back(r);
        at += 4u + d[3];
    }
}

bool VPDPage83::sendCommand(SCSIDevice& device) {
    m_descriptors.clear();
    std::uint8_t page[PAGE_SIZE];
    std::memset(page, 0, sizeof page);
    std::uint8_t cdb[6];
    page83Cdb(cdb);
    if (!sendCdb(device, cdb, 6, TRANSFER_IN, page, sizeof page))
        return false;
    // Any other page, or a page length below 8, lists nothing.
    if (page[1] == 0x83 && page[3] >= 8)
        ParseDescriptors(page, sizeof page, m_descriptors);
    return true;
}

bool VolumeIdentification::sendCommand(SCSIDevice& device) {
    std::uint8_t page[VPDPage83::PAGE_SIZE];
    std::memset(page, 0, sizeof page);
    std::uint8_t cdb[6];
    page83Cdb(cdb);
    if (sendCdb(device, cdb, 6, TRANSFER_IN, page, sizeof page) && page[1] == 0x83 && page[3] >= 28) {
        VPDPage83::DescriptorList list;
        VPDPage83::ParseDescriptors(page, sizeof page, list);
        for (VPDPage83::iterator i = list.begin(); i != list.end(); ++i) {
            if (i->designatorType == 3 && i->designatorLength == 16 && (i->designator[0] & 0xF0) == 0x60)
                std::memcpy(m_identifier.bNAAIdentifier, i->designator.data(), 16);
            else if (i->designatorType == 0 && i->designatorLength == 4)
                std::memcpy(m_identifier.bVendorSpecific, i->designator.data(), 4);
        }
    }
    for (unsigned int i = 0; i < sizeof m_identifier.bNAAIdentifier; ++i)
        if (m_identifier.bNAAIdentifier[i] != 0)
            return true;
    return false;
}

bool SCSIReadCapacity10::sendCommand(SCSIDevice& device) {
    VEK_CDB(10);
    cdb[0] = 0x25;
    put32(cdb + 2, m_lba);
    // Fields that do not arrive read as zero.
    std::memset(&m_capacity, 0, sizeof m_capacity);
    if (!sendCdb(device, cdb, 10, TRANSFER_IN, reinterpret_cast<std::uint8_t*>(&m_capacity), sizeof m_capacity))
        return false;
    std::uint8_t* raw = reinterpret_cast<std::uint8_t*>(&m_capacity);
    toHostOrder(raw, 4);
    toHostOrder(raw + 4, 4);
    return true;
}

bool SCSIReadCapacity16::sendCommand(SCSIDevice& device) {
    VEK_CDB(16);
    cdb[0] = 0x9E;
    cdb[1] = 0x10;
    put64(cdb + 2, m_lba);
    put32(cdb + 10, 0x20);
    // Fields that do not arrive read as zero.
    std::memset(&m_capacity, 0, sizeof m_capacity);
    if (!sendCdb(device, cdb, 16, TRANSFER_IN, reinterpret_cast<std::uint8_t*>(&m_capacity), sizeof m_capacity))
        return false;
    std::uint8_t* raw = reinterpret_cast<std::uint8_t*>(&m_capacity);
    toHostOrder(raw, 8);
    toHostOrder(raw + 8, 4);
    return true;
}

bool SCSIRead10::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    if (!blockCdb(cdb, sizeof cdb, 0x28, m_lba, m_length, m_blockSize))
        return false;
    return sendCdb(device, cdb, 10, TRANSFER_IN, m_buffer, m_length);
}

bool SCSIWrite10::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    if (!blockCdb(cdb, sizeof cdb, 0x2A, m_lba, m_length, 512))
        return false;
    return sendCdb(device, cdb, 10, TRANSFER_OUT, m_buffer, m_length);
}

bool SCSIRead16::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[16];
    if (!blockCdb(cdb, sizeof cdb, 0x88, m_lba, m_length, m_blockSize))
        return false;
    return sendCdb(device, cdb, 16, TRANSFER_IN, m_buffer, m_length);
}

bool SCSIWrite16::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[16];
    if (!blockCdb(cdb, sizeof cdb, 0x8A, m_lba, m_length, m_blockSize))
        return false;
    return sendCdb(device, cdb, 16, TRANSFER_OUT, m_buffer, m_length);
}

bool TestUnitReady::sendCommand(SCSIDevice& device) {
    VEK_CDB(6);
    return sendCdb(device, cdb, 6, TRANSFER_NONE, nullptr, 0);
}

bool SCSIRequestSense::sendCommand(SCSIDevice& device) {
    PassThrough(true);
    NoCache(true);
    VEK_CDB(6);
    cdb[0] = 0x03;
    cdb[4] = static_cast<std::uint8_t>(m_length & 0xFF);
    return sendCdb(device, cdb, 6, TRANSFER_IN, m_buffer, m_length);
}

bool SCSISanitize::sendCommand(SCSIDevice& device) {
    (void)m_buffer;
    (void)m_length;
    VEK_CDB(10);
    cdb[0] = 0x48;
    cdb[1] = static_cast<std::uint8_t>(0x80 | ((m_ause & 1) << 5) | (m_serviceAction & 0x1F));
    switch (m_serviceAction & 0x1F) {
    case BLOCK_ERASE:
    case CRYPTOGRAPHIC_ERASE:
    case EXIT_FAILURE_MODE:
        return sendCdb(device, cdb, 10, TRANSFER_NONE, nullptr, 0);
    default: {
        // One overwrite pass of a four-byte zero pattern.
        std::uint8_t parameters[8] = {0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
        put16(cdb + 7, sizeof parameters);
        return sendCdb(device, cdb, 10, TRANSFER_OUT, parameters, sizeof parameters);
    }
    }
}

bool SCSIReportSupportedOpCodes::sendCommand(SCSIDevice& device) {
    PassThrough(true);
    NoCache(true);
    VEK_CDB(12);
    cdb[0] = 0xA3;
    cdb[1] = 0x0C;
    cdb[2] = m_reportingOptions & 0x07;
    cdb[3] = m_opcode;
    put16(cdb + 4, m_serviceAction);
    put32(cdb + 6, m_length);
    return sendCdb(device, cdb, 12, TRANSFER_IN, m_buffer, m_length);
}

bool SCSIATAPassThrough::sendCommand(SCSIDevice& device) {
    VEK_CDB(16);
    cdb[0] = 0x85;
    BuildCommandBlock(cdb, m_request);
    m_request.cdb = cdb;
    m_request.cdbLength = 16;
    m_request.buffer = m_buffer;
    m_request.bufferSize = m_length;
    if (m_sense != nullptr && m_senseLength != 0) {
        m_request.senseBuffer = m_sense;
        m_request.senseSize = m_senseLength;
    }
    bool sent = device.sendSCSICommand(*this) && m_request.scsiStatus == 0;
    m_request.cdb = nullptr;
    return sent;
}
