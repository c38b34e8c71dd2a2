#include "command/EnclosureCommands.h"

#include <cstdio>
#include <cstring>

#include "command/CdbFields.h"
#include "command/InquiryCommands.h"
#include "foundation/Conversion.h"
#include "foundation/Thread.h"

using namespace Interface::SysMod::Command;
using namespace CdbFields;

namespace {
const std::uint8_t READ_BUFFER = 0x3C;
const std::uint8_t WRITE_BUFFER = 0x3B;

void readBufferCdb(std::uint8_t* cdb, std::uint8_t mode, std::uint8_t bufferId, std::uint32_t length) {
    std::memset(cdb, 0, 10);
    cdb[0] = READ_BUFFER;
    cdb[1] = mode;
    cdb[2] = bufferId;
    put24(cdb + 6, length);
}

// Appends "(n) version" to a version list, n counting from 1.
void appendVersion(std::string& list, unsigned int& count, const std::string& version) {
    if (version.empty())
        return;
    if (count != 0)
        list += ", ";
    char number[16];
    std::snprintf(number, sizeof number, "%u", count + 1);
    list += "(";
    list += number;
    list += ") ";
    list += version;
    ++count;
}

// Waits until a TEST UNIT READY succeeds or the attempts are spent.
void waitReady(SCSIDevice& device, unsigned int attempts, unsigned int pauseMs) {
    for (unsigned int i = 0; i < attempts; ++i) {
        TestUnitReady ready;
        if (ready(device))
            return;
        if (i + 1 < attempts)
            Common::Synchronization::Sleep(pauseMs);
    }
}
} // namespace

bool ReadEnclosureConfigurationDiagnosticPage::sendCommand(SCSIDevice& device) {
    VEK_CDB(6);
    cdb[0] = 0x1C;
    cdb[1] = 0x01;
    cdb[2] = 0x01;
    cdb[3] = 0x04;
    cdb[4] = 0x0C;
    if (!sendCdb(device, cdb, 6, TRANSFER_IN, bytesOf(&m_page), sizeof m_page))
        return false;
    toHostOrder(bytesOf(&m_page) + 2, 2);
    toHostOrder(bytesOf(&m_page) + 4, 4);
    return true;
}

std::string ReadEnclosureConfigurationDiagnosticPage::getSEPRevisionLevel() const {
    const std::uint8_t* raw = reinterpret_cast<const std::uint8_t*>(&m_page);
    return Conversion::hexToVersion(raw + 44, 4);
}

bool ReadEnclosureSubcomponentVersions2::sendCommand(SCSIDevice& device) {
    VEK_CDB(6);
    cdb[0] = 0x1C;
    cdb[1] = 0x01;
    cdb[2] = 0x07;
    cdb[3] = 0x04;
    cdb[4] = 0x08;
    if (!sendCdb(device, cdb, 6, TRANSFER_IN, bytesOf(&m_page), sizeof m_page))
        return false;
    toHostOrder(bytesOf(&m_page) + 2, 2);
    toHostOrder(bytesOf(&m_page) + 4, 4);
    return true;
}

bool ReadEnclosureSubcomponentVersions2::getEnclosureSubcomponentVersions(
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& configuration) {
    // Offset of the version inside the descriptor text, by type position.
    static const unsigned int versionOffset[TYPE_POSITIONS] = {0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 4,
                                                               0, 4, 0, 0, 0, 4, 0, 4, 4, 0, 0};
    const std::uint8_t* cfg = bytesOf(&configuration);
    const std::uint8_t* page = bytesOf(&m_page);
    const unsigned long long pageSize = sizeof m_page;
    // Bytes past the page read as 0.
    auto at = [&](unsigned long long k) -> std::uint8_t { return k < pageSize ? page[k] : 0; };
    auto version = [&](unsigned long long k) {
        std::uint8_t v[4] = {at(k), at(k + 1), at(k + 2), at(k + 3)};
        return Conversion::hexToVersion(v, 4);
    };

    unsigned long long header = 12ull + cfg[11];
    unsigned long long o = 0;
    for (unsigned int t = 0; t < TYPE_POSITIONS; ++t) {
        unsigned long long h = header + 4ull * t;
        unsigned int count = h + 1 < sizeof configuration ? cfg[h + 1] : 0;
        unsigned int length = at(8 + o + 3);
        unsigned long long first = o + length + 4;
        unsigned int elementLength = at(8 + first + 3);
        unsigned int v = versionOffset[t];
        // A type without elements has no version, whatever its overall text.
        if (v > 0 && count > 0) {
            if (length > 0) {
                appendVersion(versions[t], m_counts[t], version(8 + o + v));
            } else if (elementLength > 0) {
                unsigned long long e = first;
                for (unsigned int i = 0; i < count && 8 + e < pageSize; ++i) {
                    appendVersion(versions[t], m_counts[t], version(8 + e + v));
                    e += elementLength + 4ull;
                }
            }
        }
        o = first + (elementLength + 4ull) * count;
    }
    if (versions[6].empty())
        versions[6] = versions[12];
    else if (versions[12].empty())
        versions[12] = versions[6];
    return true;
}

bool ReadEnclosureSubcomponentVersions::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    readBufferCdb(cdb, 0x01, 0xD0, 0xA4);
    if (!sendCdb(device, cdb, 10, TRANSFER_IN, bytesOf(&m_page), sizeof m_page))
        return false;
    toHostOrder(bytesOf(&m_page) + 2, 2);
    return true;
}

bool ReadEnclosureSubcomponentVersions::getEnclosureSubcomponentVersions() {
    for (unsigned int i = 0; i < 20; ++i) {
        const MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_ENTRY& e = m_page.entries[i];
        if (e.bValid != 16)
            break;
        std::string v = Conversion::hexToVersion(e.bVersion, 4);
        if (!v.empty() && e.bSubcomponentType < SUBCOMPONENT_TYPES)
            appendVersion(versions[e.bSubcomponentType], m_counts[e.bSubcomponentType], v);
    }
    return true;
}

bool ReadExpanderAsicRevision::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    readBufferCdb(cdb, 0x01, 0xD0, 0x18);
    if (!sendCdb(device, cdb, 10, TRANSFER_IN, bytesOf(&m_page), sizeof m_page))
        return false;
    toHostOrder(bytesOf(&m_page) + 20, 4);
    return true;
}

bool ReadSEPSubComponentNVRAM::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    readBufferCdb(cdb, 0x01, m_bufferId, m_length);
    return sendCdb(device, cdb, 10, TRANSFER_IN, m_buffer, m_length);
}

bool ReadSwitchConfiguration::sendCommand(SCSIDevice& device) {
    std::uint8_t cdb[10];
    readBufferCdb(cdb, 0x01, 0x01, 0x160);
    if (!sendCdb(device, cdb, 10, TRANSFER_IN, bytesOf(&m_page), sizeof m_page))
        return false;
    toHostOrder(bytesOf(&m_page) + 2, 2);
    toHostOrder(bytesOf(&m_page) + 16, 2);
    return true;
}

bool WriteSwitchConfiguration::sendCommand(SCSIDevice& device) {
    SWITCH_CONFIGURATION_PAGE out = m_page;
    toHostOrder(bytesOf(&out) + 2, 2);
    toHostOrder(bytesOf(&out) + 16, 2);
    std::uint8_t cdb[10];
    readBufferCdb(cdb, 0x01, 0x01, 0x160);
    cdb[0] = WRITE_BUFFER;
    if (!sendCdb(device, cdb, 10, TRANSFER_OUT, bytesOf(&out), sizeof out))
        return false;
    waitReady(device, 120, 2000);
    return true;
}

bool ReadSEPZoning::sendCommand(SCSIDevice& device) {
    VEK_CDB(10);
    cdb[0] = 0x26;
    cdb[6] = 0x11;
    put16(cdb + 7, sizeof m_buffer);
    return sendCdb(device, cdb, 10, TRANSFER_IN, bytesOf(&m_buffer), sizeof m_buffer);
}

bool WriteSEPZoning::sendCommand(SCSIDevice& device) {
    VEK_CDB(10);
    cdb[0] = 0x27;
    cdb[2] = m_enable ? 0x02 : 0x00;
    cdb[6] = 0x10;
    return sendCdb(device, cdb, 10, TRANSFER_OUT, nullptr, 0);
}

bool ReadSEPConfigurationMode::sendCommand(SCSIDevice& device) {
    VEK_CDB(10);
    cdb[0] = 0x26;
    cdb[6] = 0x11;
    put16(cdb + 7, sizeof m_buffer);
    return sendCdb(device, cdb, 10, TRANSFER_IN, bytesOf(&m_buffer), sizeof m_buffer);
}

bool WriteSEPConfigurationMode::sendCommand(SCSIDevice& device) {
    VEK_CDB(10);
    cdb[0] = 0x27;
    cdb[2] = m_mode;
    cdb[6] = 0x10;
    return sendCdb(device, cdb, 10, TRANSFER_OUT, nullptr, 0);
}

bool ReadChassisSerialNumber::sendCommand(SCSIDevice& device) {
    VEK_CDB(6);
    cdb[0] = 0x08;
    cdb[3] = 0x93;
    cdb[4] = 0x20;
    return sendCdb(device, cdb, 6, TRANSFER_IN, bytesOf(&m_page), sizeof m_page);
}

bool WriteChassisSerialNumber::sendCommand(SCSIDevice& device) {
    _CHASSIS_SERIAL_NUMBER_PAGE out = m_page;
    VEK_CDB(6);
    cdb[0] = 0x0A;
    cdb[1] = 0xE0;
    cdb[3] = 0x93;
    cdb[4] = 0x20;
    if (!sendCdb(device, cdb, 6, TRANSFER_OUT, bytesOf(&out), sizeof out))
        return false;
    Common::Synchronization::Sleep(500);
    waitReady(device, 59, 500);
    Common::Synchronization::Sleep(500);
    return true;
}

bool ReadAutoRevNumber::sendCommand(SCSIDevice& device) {
    std::uint8_t result[256];
    std::memset(result, 0, sizeof result);
    for (unsigned int offset = 0; offset < 256; offset += 4) {
        std::uint8_t window[512];
        std::memset(window, 0, sizeof window);
        window[0] = 0x90;
        window[1] = 0x02;
        window[2] = 0xAC;
        window[3] = static_cast<std::uint8_t>(offset);
        std::uint8_t write[6] = {0x0A, 0xE0, 0x00, 0x90, 0x08, 0x00};
        if (!sendCdb(device, write, 6, TRANSFER_OUT, window, sizeof window))
            return false;
        std::uint8_t answer[8];
        std::memset(answer, 0, sizeof answer);
        std::uint8_t read[6] = {0x08, 0x00, 0x00, 0x90, 0x08, 0x00};
        if (!sendCdb(device, read, 6, TRANSFER_IN, answer, sizeof answer))
            return false;
        std::memcpy(result + offset, answer + 3, 4);
    }
    for (unsigned int i = 0; i + 3 < sizeof result; ++i) {
        if (result[i] == 's') {
            m_answer.bRevision = result[i + 3];
            break;
        }
    }
    return true;
}

bool ReadSOB::sendCommand(SCSIDevice& device, unsigned char* buffer, const unsigned int& size) {
    std::uint8_t cdb[10];
    readBufferCdb(cdb, 0x05, 0x00, size);
    if (!sendCdb(device, cdb, 10, TRANSFER_IN, buffer, size))
        return false;
    if (size < 8)
        return true;
    std::uint32_t second;
    std::memcpy(&second, buffer + 4, 4);
    if (second == 0x5A5AA5A5u) {
        std::uint32_t first = get32(buffer);
        unsigned int words = size / 4;
        if (first != 0 && first != 1 && words > 256)
            words = 256;
        for (unsigned int i = 0; i < words; ++i)
            toHostOrder(buffer + 4 * i, 4);
    }
    return true;
}

bool ReadSOB::sendCommand(SCSIDevice& device) {
    m_buffer.clear();
    std::vector<unsigned char> buffer(FIRST_READ, 0);
    unsigned int size = FIRST_READ;
    for (unsigned int reads = 0; reads < MAX_READS; ++reads) {
        if (!sendCommand(device, buffer.data(), size))
            return false;
        std::uint32_t reported;
        std::memcpy(&reported, buffer.data() + 8, 4);
        if (reads > 0 && reported == size) {
            m_buffer.swap(buffer);
            return true;
        }
        // A size below the header or beyond what a READ BUFFER can carry is no answer.
        if (reported < 12 || reported > MAX_SIZE)
            return false;
        size = reported;
        buffer.assign(size, 0);
    }
    return false;
}

bool CISSScan::sendCommand(SCSIDevice& device) {
    VEK_CDB(16);
    cdb[0] = 0x02;
    return sendCdb(device, cdb, 16, static_cast<EnTransferType>(3), nullptr, 0);
}
