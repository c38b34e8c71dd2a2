#include "command/ModeLogCommands.h"

#include <cstring>
#include <vector>

#include "command/CdbFields.h"

using namespace Interface::SysMod::Command;
using namespace CdbFields;

namespace {
const std::uint8_t LOG_SENSE = 0x4D;

// The LOG SENSE of one page: byte 2 page control and code, bytes 5-6 the
// parameter pointer, bytes 7-8 the allocation length.
void logSenseCdb(std::uint8_t* cdb, std::uint8_t page, std::uint16_t parameter, std::uint16_t allocation) {
    std::memset(cdb, 0, 10);
    cdb[0] = LOG_SENSE;
    cdb[2] = page;
    put16(cdb + 5, parameter);
    put16(cdb + 7, allocation);
}

// The page's buffer holds every code its length byte can list.
template <class Bits>
void markListed(Bits& bits, const std::uint8_t* page) {
    std::uint32_t n = page[3];
    for (std::uint32_t i = 0; i < n; ++i)
        bits.set(page[4 + i]);
}
} // namespace

bool SCSIModeSense::sendCommand(SCSIDevice& device) {
    VEK_CDB(10);
    cdb[0] = 0x5A;
    cdb[1] = 0x08;
    cdb[2] = m_page;
    cdb[3] = m_subpage;
    put16(cdb + 7, m_length);
    return sendCdb(device, cdb, 10, TRANSFER_IN, m_buffer, m_length);
}

bool ModeSense10::sendCommand(SCSIDevice& device) {
    m_header.clear();
    m_pages.clear();
    std::vector<std::uint8_t> buffer(BUFFER_SIZE, 0);
    VEK_CDB(10);
    cdb[0] = 0x5A;
    cdb[2] = 0x3F;
    put16(cdb + 7, BUFFER_SIZE);
    if (!sendCdb(device, cdb, 10, TRANSFER_IN, buffer.data(), BUFFER_SIZE))
        return false;
    const std::uint8_t* b = buffer.data();
    if (b[0] == 0 && b[1] == 0 && b[6] == 0 && b[7] == 0)
        return false;
    std::uint32_t total = get16(b) + 2u;
    std::uint32_t headerSize = get16(b + 6) + 8u;
    if (total <= headerSize)
        return false;
    // Never past the buffer.
    if (total > BUFFER_SIZE)
        total = BUFFER_SIZE;
    if (headerSize > total)
        return false;
    m_header.assign(reinterpret_cast<const char*>(b), headerSize);
    std::uint32_t at = headerSize;
    while (at + 2 <= total) {
        std::uint32_t size = b[at + 1] + 2u;
        if (at + size > total)
            break;
        m_pages[static_cast<unsigned char>(b[at] & 0x3F)] = std::string(reinterpret_cast<const char*>(b + at), size);
        at += size;
    }
    return true;
}

bool ModeSelect6::sendCommand(SCSIDevice& device) {
    VEK_CDB(6);
    cdb[0] = 0x15;
    cdb[4] = m_length;
    return sendCdb(device, cdb, 6, TRANSFER_OUT, const_cast<std::uint8_t*>(m_data), m_length);
}

bool SCSIModeSelect::sendCommand(SCSIDevice& device) {
    VEK_CDB(10);
    cdb[0] = 0x55;
    cdb[1] = static_cast<std::uint8_t>(((m_pf << 4) & 0x10) | (m_sp & 1));
    put16(cdb + 7, m_length);
    return sendCdb(device, cdb, 10, TRANSFER_OUT, m_buffer, m_length);
}

bool SCSILogSelect::sendCommand(SCSIDevice& device) {
    VEK_CDB(10);
    cdb[0] = 0x4C;
    cdb[1] = static_cast<std::uint8_t>(((m_option << 1) & 0x20) | (m_sp & 1));
    cdb[2] = static_cast<std::uint8_t>((m_pageCode & 0x3F) | (m_pageControl << 6));
    cdb[3] = m_subpageCode;
    if (m_pageCode == 0 && m_subpageCode == 0)
        put16(cdb + 7, m_length);
    return sendCdb(device, cdb, 10, TRANSFER_OUT, m_buffer, m_length);
}

bool ReadSupportedLogPages::sendCommand(SCSIDevice& device) {
    std::uint8_t page[260];
    std::memset(page, 0, sizeof page);
    std::uint8_t cdb[10];
    logSenseCdb(cdb, 0x00, 0, 0x0100);
    if (!sendCdb(device, cdb, 10, TRANSFER_IN, page, sizeof page))
        return false;
    markListed(m_pages, page);
    return true;
}

bool ReadNVMESupportedLogPages::sendCommand(SCSIDevice& device) {
    std::uint8_t page[512];
    std::memset(page, 0, sizeof page);
    std::uint8_t cdb[10];
    logSenseCdb(cdb, 0x40, 0, 0x0200);
    if (!sendCdb(device, cdb, 10, TRANSFER_IN, page, sizeof page))
        return false;
    markListed(m_pages, page);
    return true;
}

bool ReadSSMLogPage::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    logSenseCdb(cdb, 0x51, 0, 0x0100);
    return sendCdb(device, cdb, 10, TRANSFER_IN, bytesOf(&m_page), sizeof m_page);
}

bool ReadPDLogPage::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    logSenseCdb(cdb, 0x55, 0, 0x0014);
    if (!sendCdb(device, cdb, 10, TRANSFER_IN, bytesOf(&m_page), sizeof m_page))
        return false;
    std::uint8_t* raw = bytesOf(&m_page);
    toHostOrder(raw + 8, 4);
    toHostOrder(raw + 14, 2);
    toHostOrder(raw + 16, 2);
    toHostOrder(raw + 18, 2);
    return true;
}

bool ReadWLLPage::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    logSenseCdb(cdb, 0x76, 0, 0x1000);
    if (!sendCdb(device, cdb, 10, TRANSFER_IN, bytesOf(&m_page), sizeof m_page))
        return false;
    std::uint8_t* raw = bytesOf(&m_page);
    toHostOrder(raw + 21, 2);
    toHostOrder(raw + 36, 8);
    toHostOrder(raw + 44, 8);
    return true;
}

bool ReadWLLSmartPageParam0::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    logSenseCdb(cdb, 0x6F, 0, 0x0010);
    return sendCdb(device, cdb, 10, TRANSFER_IN, bytesOf(&m_page), sizeof m_page);
}

bool ReadWLLSmartPageParam4::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    logSenseCdb(cdb, 0x6F, 0x0004, 0x0100);
    return sendCdb(device, cdb, 10, TRANSFER_IN, bytesOf(&m_page), sizeof m_page);
}
