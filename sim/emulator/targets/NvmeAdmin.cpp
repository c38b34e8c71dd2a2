#include "sim/emulator/targets/NvmeAdmin.h"

#include <cstring>

#include "system/LittleEndian.h"

namespace Sim {

namespace {

using Core::SysMod::PutLE16;
using Core::SysMod::PutLE32;

const std::uint16_t kInvalidField = 0x02 << 1;
const std::uint16_t kInvalidNamespace = 0x0B << 1;
const std::uint16_t kInternalError = 0x06 << 1;

void PutLE64(std::uint8_t* p, std::uint64_t value) {
    PutLE32(p, static_cast<std::uint32_t>(value));
    PutLE32(p + 4, static_cast<std::uint32_t>(value >> 32));
}

std::uint32_t Dword(const std::uint8_t* record, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, record + at, 4);
    return v;
}

std::uint8_t Log2(std::uint32_t value) {
    std::uint8_t n = 0;
    while (value > 1) {
        value >>= 1;
        ++n;
    }
    return n;
}

std::uint16_t IdentifyNamespace(const Controller& c, std::uint32_t id, std::uint8_t* data) {
    for (const NvmeNamespace& ns : c.namespaces) {
        if (ns.id != id) continue;
        PutLE64(data, ns.blocks);        // NSZE
        PutLE64(data + 8, ns.blocks);    // NCAP
        PutLE64(data + 16, ns.blocks);   // NUSE
        data[25] = 0;                    // one LBA format, the one in use
        data[26] = 0;
        std::uint64_t eui = 0x00A0B7C000000000ull | (static_cast<std::uint64_t>(c.pci.device) << 16) | id;
        for (int i = 0; i < 8; ++i) data[120 + i] = static_cast<std::uint8_t>(eui >> (8 * (7 - i)));
        data[128 + 2] = Log2(ns.blockSize);
        return 0;
    }
    return kInvalidNamespace;
}

std::uint16_t HealthLog(const Controller& c, std::uint8_t* data) {
    const NvmeDetails& n = c.nvme;
    if (n.healthFails) return kInternalError;
    data[0] = n.criticalWarning;
    PutLE16(data + 1, n.temperature);
    data[3] = 100;   // available spare
    data[4] = 10;
    data[5] = n.percentageUsed;
    PutLE64(data + 128, n.powerOnHours);
    return 0;
}

} // namespace

bool NvmeAdminAnswer(const Controller& c, const std::uint8_t* record, std::uint8_t* data, std::uint32_t length,
                     std::uint16_t& completion) {
    const std::uint8_t opcode = record[0];
    const std::uint32_t cdw10 = Dword(record, 40);
    if (opcode == 0x06 && (cdw10 & 0xFF) == 0) {
        if (!data || length < 4096) {
            completion = kInvalidField;
            return true;
        }
        std::memset(data, 0, 4096);
        completion = IdentifyNamespace(c, Dword(record, 4), data);
        return true;
    }
    if (opcode == 0x02 && (cdw10 & 0xFF) == 0x02) {
        if (!data || length < 512) {
            completion = kInvalidField;
            return true;
        }
        std::memset(data, 0, 512);
        completion = HealthLog(c, data);
        return true;
    }
    return false;
}

void NvmeIdentifyExtras(const Controller& c, std::uint8_t* data) {
    data[260] = c.nvme.firmwareUpdates;
    const std::uint32_t count = c.nvme.namespaceCount ? *c.nvme.namespaceCount
                                                      : static_cast<std::uint32_t>(c.namespaces.size());
    PutLE32(data + 516, count);
}

} // namespace Sim
