// The layouts computed on the model: drives added, removed or exchanged,
// logical drives grown, migrated, moved in or deleted, gaps closed and
// offsets aligned. Only working values change.

#include "config/transform/VirtualArray.h"

#include "storage/schema/LogicalDrive.h"
#include "storage/schema/StorageModNames.h"

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
using Transformation::dataDrivesFor;
using Transformation::stripeGranularBlocks;

using Transformation::isParityGroupLevel;

unsigned short countOf(const DriveMap& map) { return static_cast<unsigned short>(map.count()); }

// Offset rounded up to a multiple of the alignment in blocks.
std::uint64_t roundUp(std::uint64_t offset, std::uint64_t alignment, unsigned short blockSize) {
    const std::uint64_t step = blockSize != 0 ? alignment / blockSize : 0;
    if (step == 0 || offset % step == 0) return offset;
    return offset + step - offset % step;
}

// Parity groups a change of `changed` drives adds or removes.
unsigned int groupChange(const VirtualGeometry& g, const DriveMap& changed) {
    const unsigned int perGroup = g.parityGroups != 0 ? g.driveMap.count() / g.parityGroups : 0;
    return perGroup != 0 ? changed.count() / perGroup : 0;
}

} // namespace

void VirtualArray::pack(iterator from, std::uint64_t running) {
    for (iterator d = from; d != m_logicalDrives.end(); ++d) {
        VirtualGeometry& w = d->working();
        running = roundUp(running, w.alignment, m_physicalDriveBlockSize);
        w.dataOffset = running;
        running += w.blocksPerDrive;
    }
}

void VirtualArray::placeFrom(iterator from, std::uint64_t running) {
    for (iterator d = from; d != m_logicalDrives.end(); ++d) {
        d->alignDataOffset(running, m_alignmentSize, m_physicalDriveBlockSize);
        d->working().dataOffset = running;
        running += d->working().blocksPerDrive;
    }
}

void VirtualArray::Expand(const PhysicalDriveMap& addedDrives, const bool& addParityGroups, unsigned int alignmentSize) {
    Transformation::orInto(m_dataDrives, addedDrives);
    m_alignmentSize = alignmentSize;
    if (m_dataDrives.count() == 0 || m_originalDataDrives.count() == 0) return;
    const unsigned short n = countOf(m_dataDrives);
    std::uint64_t running = 0;
    for (iterator d = m_logicalDrives.begin(); d != m_logicalDrives.end(); ++d) {
        VirtualGeometry& w = d->working();
        if (addParityGroups && isParityGroupLevel(w.raid))
            w.parityGroups = static_cast<unsigned char>(w.parityGroups + groupChange(w, addedDrives));
        unsigned short data = dataDrivesFor(w.raid, n, w.parityGroups);
        w.faultToleranceDrives = static_cast<unsigned char>(n - data);
        if (data != 0) {
            Transformation::setTo(w.driveMap, m_dataDrives);
            const bool mirror = w.raid == LD::ATTR_VALUE_RAID_1 || w.raid == LD::ATTR_VALUE_RAID_10;
            if (mirror && n % 2 == 1) {
                if (n >= 4 && m_raid6Supported) {
                    w.raid = LD::ATTR_VALUE_RAID_6;
                    w.stripeSize = m_raid6DefaultStripe;
                } else if (m_raid5Supported) {
                    w.raid = LD::ATTR_VALUE_RAID_5;
                    w.stripeSize = m_raid5DefaultStripe;
                }
                data = dataDrivesFor(w.raid, n, w.parityGroups);
                w.faultToleranceDrives = static_cast<unsigned char>(n - data);
            }
            w.blocksPerDrive = stripeGranularBlocks(w.usableBlocks, w.stripeSize, data);
        }
        d->alignDataOffset(running, m_alignmentSize, m_physicalDriveBlockSize);
        w.dataOffset = running;
        running += w.blocksPerDrive;
    }
}

void VirtualArray::Shrink(const PhysicalDriveMap& removedDrives, const bool& removeParityGroups, unsigned int alignmentSize) {
    Transformation::removeFrom(m_dataDrives, removedDrives);
    m_alignmentSize = alignmentSize;
    const unsigned short n = countOf(m_dataDrives);
    std::uint64_t running = 0;
    for (iterator d = m_logicalDrives.begin(); d != m_logicalDrives.end(); ++d) {
        VirtualGeometry& w = d->working();
        unsigned short data = 0;
        bool valid = false;
        if (removeParityGroups && isParityGroupLevel(w.raid)) {
            w.parityGroups = static_cast<unsigned char>(w.parityGroups - groupChange(w, removedDrives));
            valid = Schema::LogicalDrive::isDriveCountValidFor(w.raid, n, w.parityGroups, data);
            w.faultToleranceDrives = static_cast<unsigned char>(n - data);
        } else {
            if (w.raid == LD::ATTR_VALUE_RAID_10 && n == 2) w.raid = LD::ATTR_VALUE_RAID_1;
            if (w.raid == LD::ATTR_VALUE_RAID_10ZUR && n == 3) w.raid = LD::ATTR_VALUE_RAID_1ZUR;
            valid = Schema::LogicalDrive::isDriveCountValidFor(w.raid, n, w.parityGroups, data);
            if (w.raid == LD::ATTR_VALUE_RAID_1ZUR || w.raid == LD::ATTR_VALUE_RAID_10ZUR)
                w.faultToleranceDrives = static_cast<unsigned char>(n - data);
        }
        // A logical drive that cannot be recomputed keeps its place; the
        // packing goes on past it so that no later one lands on it.
        if (!valid || data == 0) {
            if (w.dataOffset + w.blocksPerDrive > running) running = w.dataOffset + w.blocksPerDrive;
            continue;
        }
        Transformation::setTo(w.driveMap, m_dataDrives);
        w.blocksPerDrive = stripeGranularBlocks(w.usableBlocks, w.stripeSize, data);
        d->alignDataOffset(running, m_alignmentSize, m_physicalDriveBlockSize);
        w.dataOffset = running;
        running += w.blocksPerDrive;
    }
}

void VirtualArray::Replace(const PhysicalDriveMap& dataDrives, const PhysicalDriveMap& spareDrives, std::uint64_t) {
    Transformation::setTo(m_dataDrives, dataDrives);
    Transformation::setTo(m_spareDrives, spareDrives);
    for (iterator d = m_logicalDrives.begin(); d != m_logicalDrives.end(); ++d) {
        Transformation::setTo(d->working().driveMap, m_dataDrives);
        d->drivesChanged(true);
    }
}

void VirtualArray::Extend(const unsigned short& driveNumber, const std::uint64_t& usableBlocks) {
    const unsigned short n = countOf(m_dataDrives);
    bool resized = false;
    for (iterator d = m_logicalDrives.begin(); d != m_logicalDrives.end(); ++d) {
        VirtualGeometry& w = d->working();
        if (d->driveNumber() == driveNumber) {
            w.usableBlocks = usableBlocks;
            const bool boot32 = d->sectors() == 32 && usableBlocks < Schema::LogicalDrive::MAX_BOOT_BOUNDARY_32;
            const bool boot63 = d->sectors() == 63 && usableBlocks < Schema::LogicalDrive::MAX_BOOT_BOUNDARY_63;
            if (boot32 || boot63) {
                const std::uint64_t cylinder = std::uint64_t{d->sectors()} * d->heads();
                w.usableBlocks = usableBlocks / cylinder * cylinder;
            }
            const unsigned short data = dataDrivesFor(w.raid, n, w.parityGroups);
            resized = data != 0;
            if (resized) {
                w.blocksPerDrive = stripeGranularBlocks(w.usableBlocks, w.stripeSize, data);
                w.alignment = m_alignmentSize;
            }
        } else if (resized) {
            w.alignment = m_alignmentSize;
        }
    }
    pack(m_logicalDrives.begin(), 0);
}

void VirtualArray::Migrate(const unsigned short& driveNumber, const std::string& raid, const unsigned char& parityGroups,
                           const unsigned short& stripeSize, const std::string& parityShift,
                           const std::string& parityDistribution) {
    const unsigned short n = countOf(m_dataDrives);
    bool migrated = false;
    for (iterator d = m_logicalDrives.begin(); d != m_logicalDrives.end(); ++d) {
        VirtualGeometry& w = d->working();
        if (d->driveNumber() == driveNumber) {
            w.parityGroups = parityGroups;
            w.stripeSize = stripeSize;
            w.raid = raid;
            w.parityShift = parityShift;
            w.parityDistribution = parityDistribution;
            const unsigned short data = dataDrivesFor(raid, n, parityGroups);
            w.faultToleranceDrives = static_cast<unsigned char>(n - data);
            if (data != 0) w.blocksPerDrive = stripeGranularBlocks(w.usableBlocks, stripeSize, data);
            migrated = true;
        }
        if (migrated) w.alignment = m_alignmentSize;
    }
    pack(m_logicalDrives.begin(), 0);
}

void VirtualArray::MoveLogicalDrive(VirtualLogicalDrive& logicalDrive, bool align) {
    VirtualGeometry& w = logicalDrive.working();
    std::uint64_t offset = 0;
    if (m_logicalDrives.empty()) {
        const bool accelerated = logicalDrive.original().ioBypass && m_originalAcceleratedIOPath;
        m_acceleratedIOPath = accelerated;
        w.ioBypass = accelerated;
        w.alignment = m_physicalDriveBlockSize;
    } else {
        const VirtualGeometry& last = m_logicalDrives.back().working();
        offset = last.dataOffset + last.blocksPerDrive;
        w.ioBypass = m_acceleratedIOPath;
        if (align) {
            w.alignment = m_alignmentSize;
            logicalDrive.alignDataOffset(offset, m_alignmentSize, m_physicalDriveBlockSize);
        } else {
            w.alignment = m_physicalDriveBlockSize;
        }
    }
    Transformation::setTo(w.driveMap, m_dataDrives);
    logicalDrive.drivesChanged(true);
    w.dataOffset = offset;
    m_logicalDrives.push_back(logicalDrive);
}

void VirtualArray::RemoveGaps() {
    std::uint64_t end = 0;
    iterator start = m_logicalDrives.begin();
    bool gap = false;
    for (; start != m_logicalDrives.end(); ++start) {
        const VirtualGeometry& o = start->original();
        const std::uint64_t step = m_physicalDriveBlockSize != 0 ? o.alignment / m_physicalDriveBlockSize : 0;
        if (step != 0 && o.dataOffset >= end && o.dataOffset - end >= step) {
            gap = true;
            break;
        }
        end = o.dataOffset + o.blocksPerDrive;
    }
    if (!gap) {
        start = m_logicalDrives.begin();
        end = 0;
    }
    placeFrom(start, end);
    const VirtualGeometry& last = m_logicalDrives.empty() ? VirtualGeometry() : m_logicalDrives.back().working();
    if (m_logicalDrives.empty() || last.dataOffset + last.blocksPerDrive <= availableBlocks()) return;
    for (iterator d = start; d != m_logicalDrives.end(); ++d)
        d->working().alignment = d->original().alignment;
    pack(start, end);
}

void VirtualArray::AlignLogicalDrives() { placeFrom(m_logicalDrives.begin(), 0); }

void VirtualArray::Delete(const unsigned short& driveNumber) {
    iterator d = find(driveNumber);
    if (d != m_logicalDrives.end()) m_logicalDrives.erase(d);
    RemoveGaps();
}

std::uint64_t VirtualArray::GetAlignedLogicalDriveBlocksUsed(std::uint64_t alignmentSize) const {
    std::uint64_t step = m_physicalDriveBlockSize != 0 ? alignmentSize / m_physicalDriveBlockSize : 0;
    if (step == 0) step = 1;
    std::uint64_t total = 0;
    for (LogicalDriveList::const_iterator d = m_logicalDrives.begin(); d != m_logicalDrives.end(); ++d) {
        if (d->working().dataOffset != 0 && total % step != 0) total += step - total % step;
        total += d->working().blocksPerDrive;
    }
    return total;
}
