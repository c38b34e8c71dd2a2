#include "command/LunReportCommands.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "command/CdbFields.h"
#include "foundation/DebugLogger.h"

using namespace Interface::SysMod::Command;
using namespace CdbFields;

namespace {
void putKey(std::uint8_t* at, const std::string& key) {
    std::memset(at, 0, 8);
    std::memcpy(at, key.data(), std::min<std::size_t>(key.size(), 8));
}

void reportCdb(std::uint8_t* cdb, std::uint8_t opcode, std::uint8_t format, std::uint32_t allocation) {
    std::memset(cdb, 0, 12);
    cdb[0] = opcode;
    cdb[1] = format;
    put32(cdb + 6, allocation);
}

void hostCdb(std::uint8_t* cdb, std::uint8_t opcode, std::uint8_t page, const std::string& key, std::uint32_t size) {
    std::memset(cdb, 0, 16);
    cdb[0] = opcode;
    cdb[1] = page;
    if (!key.empty())
        putKey(cdb + 2, key);
    put32(cdb + 10, size);
}
} // namespace

// Two reads: the header with the list length, then the list. Each entry of
// the list goes to add; a list the host cannot hold, or whose entries it
// cannot hold, fails the report; the entries added before it stay.
template <class Send, class Add>
static bool twoStepReport(Send send, std::uint8_t opcode, std::uint8_t format, std::uint32_t entrySize, Add add) {
    std::uint8_t header[8] = {};
    std::uint8_t cdb[12];
    reportCdb(cdb, opcode, format, sizeof header);
    if (!send(cdb, header, static_cast<std::uint32_t>(sizeof header)) || header[4] != format)
        return false;
    const std::uint32_t listLength = get32(header);
    try {
        std::vector<std::uint8_t> list(static_cast<std::size_t>(listLength) + 8u, 0);
        reportCdb(cdb, opcode, format, listLength + 8u);
        if (send(cdb, list.data(), listLength + 8u)) {
            for (std::uint32_t i = 0; i < listLength / entrySize; ++i)
                add(list.data() + 8 + static_cast<std::size_t>(i) * entrySize);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ReportLogicalLuns::AddItem(void* entry) {
    LunEntry8 e;
    std::memcpy(e.data(), entry, e.size());
    m_entries.push_back(e);
}

void ReportLogicalLunsEx::AddItem(void* entry) {
    LunEntry24 e;
    std::memcpy(e.data(), entry, e.size());
    m_extendedEntries.push_back(e);
}

bool ReportLogicalLuns::sendCommand(SCSIDevice& device) {
    auto send = [&](std::uint8_t* cdb, std::uint8_t* buffer, std::uint32_t length) {
        return sendCdb(device, cdb, 12, TRANSFER_IN, buffer, length);
    };
    return twoStepReport(send, 0xC2, m_extended ? 1 : 0, m_extended ? 24 : 8,
                         [&](std::uint8_t* entry) { AddItem(entry); });
}

bool ReportPhysicalLunsType2::sendCommand(SCSIDevice& device) {
    auto send = [&](std::uint8_t* cdb, std::uint8_t* buffer, std::uint32_t length) {
        return sendCdb(device, cdb, 12, TRANSFER_IN, buffer, length);
    };
    return twoStepReport(send, 0xC3, 2, 24, [&](std::uint8_t* entry) {
        LunEntry24 e;
        std::memcpy(e.data(), entry, e.size());
        m_entries.push_back(e);
    });
}

bool ReportHostModes::sendCommand(SCSIDevice& device) {
    const std::uint32_t size = 0xA1C;
    if (m_modes != nullptr)
        m_modes->clear();
    std::vector<std::uint8_t> page(size, 0);
    std::uint8_t cdb[16];
    hostCdb(cdb, 0x86, 0x18, m_key, size);
    if (!sendCdb(device, cdb, 16, TRANSFER_IN, page.data(), size))
        return false;
    if (m_value != nullptr)
        std::memcpy(m_value, page.data() + 4, 4);
    std::uint32_t length = get32(page.data());
    std::uint32_t n = length >= 4 ? (length - 4) / 20 : 0;
    // Entries are read only within the page.
    n = std::min(n, (size - 8) / 20);
    for (std::uint32_t i = 0; i < n && m_modes != nullptr; ++i) {
        const std::uint8_t* e = page.data() + 8 + 20 * i;
        std::size_t nameLength = 0;
        while (nameLength < 16 && e[4 + nameLength] != 0)
            ++nameLength;
        (*m_modes)[e[0]] = std::string(reinterpret_cast<const char*>(e + 4), nameLength);
    }
    return true;
}

bool ReportHostAttributes::sendCommand(SCSIDevice& device) {
    const std::uint32_t size = 0x13E0;
    if (m_attributes != nullptr)
        m_attributes->clear();
    std::vector<std::uint8_t> page(size, 0);
    std::uint8_t cdb[16];
    hostCdb(cdb, 0x86, 0x19, m_key, size);
    if (!sendCdb(device, cdb, 16, TRANSFER_IN, page.data(), size))
        return false;
    if (m_value != nullptr)
        std::memcpy(m_value, page.data() + 4, 4);
    std::uint32_t length = get32(page.data());
    std::uint32_t n = length >= 4 ? (length - 4) / 40 : 0;
    // Entries are read only within the page.
    n = std::min<std::uint32_t>({n, (size - 8) / 40, MAX_ATTRIBUTES});
    for (std::uint32_t i = 0; i < n && m_attributes != nullptr; ++i) {
        const std::uint8_t* e = page.data() + 8 + 40 * i;
        HOST_MODE_ATTRIBUTE a;
        a.mode = e[0];
        a.flags = e[1];
        std::memcpy(a.hostIdentifier, e + 8, 8);
        std::memcpy(a.hostName, e + 16, 16);
        std::memcpy(a.value, e + 32, 4);
        a.flag = false;
        m_attributes->push_back(a);
    }
    return true;
}

bool SSP1ReportACL::sendCommand(SCSIDevice& device) {
    const std::uint32_t size = 0xA08;
    if (m_entries != nullptr)
        m_entries->clear();
    std::vector<std::uint8_t> page(size, 0);
    std::uint8_t cdb[16];
    hostCdb(cdb, 0x86, 0x00, m_key, size);
    if (!sendCdb(device, cdb, 16, TRANSFER_IN, page.data(), size))
        return false;
    Common::DebugLogger::LogCommand("Data Buffer: ");
    Common::DebugLogger::LogDataBuffer(Common::DebugLogger::LevelCommand, page.data(), static_cast<int>(size));
    if (m_enabled != nullptr)
        *m_enabled = (page[0] & 1) != 0;
    std::uint32_t n = get16(page.data() + 1);
    // Entries are read only within the page.
    for (std::uint32_t i = 0; i < n && m_entries != nullptr && 40 * i + 48 <= size; ++i) {
        SSP1_ACLENTRY e;
        std::memcpy(e.firstIdentifier, page.data() + 40 * i + 40, 8);
        std::memcpy(e.secondIdentifier, page.data() + 40 * i + 32, 8);
        e.flag = false;
        m_entries->push_back(e);
    }
    return true;
}

bool MaintainHostAttributes::sendCommand(SCSIDevice& device) {
    const std::uint64_t elements = m_attributes != nullptr ? m_attributes->size() : 0;
    // The page is sized for every element; a size past 32 bits would wrap
    // and the records would be written past the page.
    const std::uint64_t wide = 28 + 40 * elements;
    if (wide > 0xFFFFFFFFu)
        return false;
    const std::uint32_t size = static_cast<std::uint32_t>(wide);
    const std::uint64_t count = std::min<std::uint64_t>(elements, MAX_ATTRIBUTES);
    std::vector<std::uint8_t> page(size, 0);
    putKey(page.data() + 4, m_key);
    putKey(page.data() + 12, m_name);
    put32(page.data() + 24, m_value);
    if (m_attributes != nullptr) {
        std::uint64_t i = 0;
        for (Common::list<HOST_MODE_ATTRIBUTE>::iterator a = m_attributes->begin();
             a != m_attributes->end() && i < count; ++a, ++i) {
            std::uint8_t* r = page.data() + 28 + 40 * i;
            r[0] = a->mode;
            r[1] = a->flag ? 0x80 : 0x00;
            std::memcpy(r + 8, a->hostIdentifier, 8);
            std::memcpy(r + 16, a->hostName, 16);
        }
    }
    std::uint8_t cdb[16];
    std::memset(cdb, 0, sizeof cdb);
    cdb[0] = 0x87;
    cdb[1] = 0x19;
    put32(cdb + 10, size);
    return sendCdb(device, cdb, 16, TRANSFER_OUT, page.data(), size);
}
