// The performance monitoring record (A8h) of the scenario's structure
// version. Every 32-bit word holds a pattern of where it lies: 1000 plus
// its offset in the header, (unit + 1) x 100000 plus its offset in a
// logical drive's entry, (device index + 1) x 1000000 plus its offset in a
// physical drive's entry; the scenario's words override the pattern. The
// stated length covers every entry unless the scenario gives one. The
// reply is as much of the record as the caller's buffer holds. A controller
// without a record refuses the command.

#include <algorithm>
#include <cstring>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;
typedef L::_PMS_RECORD R;

const std::uint32_t kFixedBytes = 104;
const std::uint32_t kLogicalUnits = 64;   // as identify reports them
const std::uint32_t kPhysicalStride = L::_PMS_PHYSICAL_DATA::structureSize;

// The distance between two logical drive entries of a structure version.
std::uint32_t VolumeStride(std::uint32_t version) {
    if (version >= 110) return L::_PMS_VOLUME_DATA::structureSize;
    return version >= 108 ? 96 : 64;
}

void PutWord(std::vector<std::uint8_t>& record, std::uint64_t at, std::uint32_t value) {
    if (at + 4 > record.size()) return;
    for (unsigned i = 0; i < 4; ++i) record[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutEntry(std::vector<std::uint8_t>& record, std::uint64_t start, std::uint32_t stride, std::uint32_t base) {
    for (std::uint32_t k = 0; k + 4 <= stride; k += 4) PutWord(record, start + k, base + k);
}

std::vector<std::uint8_t> Record(const Controller& c) {
    const PerformanceRecord& p = *c.performanceRecord;
    const std::uint32_t stride = VolumeStride(p.version);
    const bool own = p.version >= 105;
    const std::uint32_t volumeAt = own ? p.volumeOffset.value_or(kFixedBytes) : 88;
    const std::uint64_t physicalAt =
        own && p.physicalOffset ? *p.physicalOffset : static_cast<std::uint64_t>(kLogicalUnits) * stride + volumeAt;
    // Unless the scenario states one, the length covers every entry.
    const std::uint64_t whole = physicalAt + static_cast<std::uint64_t>(MaximumPhysicalUnits(c)) * kPhysicalStride;
    const std::uint32_t stated =
        p.length.value_or(static_cast<std::uint32_t>(std::min<std::uint64_t>(
            std::max<std::uint64_t>(whole, R::structureSize), kMaxPerformanceRecordBytes)));
    std::vector<std::uint8_t> record(
        std::min<std::size_t>(std::max<std::uint32_t>(stated, kFixedBytes), kMaxPerformanceRecordBytes), 0);
    for (const Array& array : c.arrays)
        for (const LogicalDrive& ld : array.logicalDrives) {
            const std::uint32_t unit = static_cast<std::uint32_t>(ld.number - 1);
            PutEntry(record, volumeAt + static_cast<std::uint64_t>(unit) * stride, stride, (unit + 1) * 100000u);
        }
    for (std::size_t d = 0; d < c.drives.size(); ++d) {
        const std::uint32_t index = c.DriveIndex(d);
        PutEntry(record, physicalAt + static_cast<std::uint64_t>(index) * kPhysicalStride, kPhysicalStride,
                 (index + 1) * 1000000u);
    }
    for (std::uint32_t at = 0; at < kFixedBytes; at += 4) PutWord(record, at, 1000 + at);
    Payload::Typed<R> header(record.data(), record.size());
    header.set(R::dwStructureVersion, p.version);
    header.set(R::dwTotalStructureLength, stated);
    header.set(R::dwOffsetToVolumeData, volumeAt);
    header.set(R::dwOffsetToPhysicalData, static_cast<std::uint32_t>(physicalAt));
    for (const RecordWord& w : p.words) PutWord(record, w.at, w.value);
    return record;
}

void SamplePerformance(Request& r, Answer& a) {
    const Command& c = r.command;
    if (!r.controller.performanceRecord) {
        InvalidCommand(a);
        return;
    }
    if (c.data == nullptr || c.dataLength == 0) {
        InvalidField(a);
        return;
    }
    const std::vector<std::uint8_t> record = Record(r.controller);
    const std::size_t n = std::min<std::size_t>(record.size(), c.dataLength);
    std::memset(c.data, 0, c.dataLength);
    std::memcpy(c.data, record.data(), n);
    Good(a, static_cast<std::uint32_t>(n));
}

} // namespace

void InstallPerformanceSample(Host& host) { host.Controllers().RegisterBmic(false, 0xA8, SamplePerformance); }

} // namespace Sim
