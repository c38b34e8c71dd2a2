// One logical drive of the model: built from its device, compared with its
// original geometry, aligned, and checked before a commit.

#include "config/transform/VirtualArray.h"

#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/StorageModNames.h"

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace A = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

using Transformation::numberOf;

PhysicalDriveMap mapSizedFrom(const Common::shared_ptr<Core::Device>& device) {
    const BMICDevice* access = dynamic_cast<const BMICDevice*>(device.get());
    return access != nullptr ? PhysicalDriveMap(*access) : PhysicalDriveMap();
}

using Transformation::isParityGroupLevel;

bool isParityLevel(const std::string& raid) {
    return raid == LD::ATTR_VALUE_RAID_5 || raid == LD::ATTR_VALUE_RAID_6 || isParityGroupLevel(raid);
}

std::uint64_t atLeastOne(std::uint64_t n) { return n == 0 ? 1 : n; }

std::uint64_t leastCommonMultiple(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a, y = b;
    while (x != y) {
        if (x < y) x += a;
        else y += b;
    }
    return x;
}

bool fails(bool rule, const char* message) {
    if (!rule) Common::DebugLogger::LogCommand("%s", message);
    return !rule;
}

} // namespace

namespace Transformation {

bool isParityGroupLevel(const std::string& raid) { return raid == LD::ATTR_VALUE_RAID_50 || raid == LD::ATTR_VALUE_RAID_60; }

std::uint64_t numberOf(const Core::Device& device, const char* name) {
    unsigned long long value = 0;
    Conversion::toNumber<unsigned long long>(value, device.getValueFor(name));
    return value;
}

void orInto(DriveMap& target, const DriveMap& source) {
    const unsigned int bits = target.size() < source.size() ? target.size() : source.size();
    for (unsigned int i = 0; i < bits; ++i)
        if (source.isSet(i)) target.set(i);
}

void setTo(DriveMap& target, const DriveMap& source) {
    for (unsigned int i = 0; i < target.size(); ++i)
        target.clear(i);
    orInto(target, source);
}

void removeFrom(DriveMap& target, const DriveMap& removed) {
    const unsigned int bits = target.size() < removed.size() ? target.size() : removed.size();
    for (unsigned int i = 0; i < bits; ++i)
        if (removed.isSet(i)) target.clear(i);
}

unsigned short dataDrivesFor(const std::string& raid, unsigned short n, unsigned short g) {
    unsigned short d = 0;
    Schema::LogicalDrive::isDriveCountValidFor(raid, n, g, d);
    // A count too small for the level leaves a wrapped-around value.
    return d <= n ? d : 0;
}

std::uint64_t stripeGranularBlocks(std::uint64_t u, std::uint64_t s, std::uint64_t d) {
    if (s == 0 || d == 0) return 0;
    const std::uint64_t strips = u / s;
    if (strips % d == 0) return (u / (d * s)) * s + u % s;
    return (u / (d * s) + 1) * s;
}

} // namespace Transformation

bool VirtualGeometry::operator==(const VirtualGeometry& other) const {
    return parityGroups == other.parityGroups && blockSize == other.blockSize &&
           blocksPerDrive == other.blocksPerDrive && dataOffset == other.dataOffset &&
           faultToleranceDrives == other.faultToleranceDrives && stripeSize == other.stripeSize &&
           usableBlocks == other.usableBlocks && raid == other.raid && driveMap.identical(other.driveMap) &&
           parityDistribution == other.parityDistribution && parityShift == other.parityShift &&
           ioBypass == other.ioBypass && alignment == other.alignment;
}

VirtualLogicalDrive::VirtualLogicalDrive(Common::shared_ptr<Core::Device> logicalDrive) : m_device(logicalDrive) {
    const Core::Device& d = *logicalDrive;
    VirtualGeometry& g = m_original;
    g.driveMap = mapSizedFrom(logicalDrive);
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(logicalDrive);
    m_predictiveSpareRebuild = controller.get() != nullptr &&
                               controller->getValueFor(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD) ==
                                   AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED;
    m_driveNumber = numberOf<unsigned short>(d, LD::ATTR_NAME_DRIVE_NUMBER);
    m_sectors = numberOf<unsigned char>(d, LD::ATTR_NAME_SECTORS);
    if (m_sectors == 0) m_sectors = 32;
    const Common::shared_ptr<Core::Device> array = Schema::findUp(logicalDrive, TYPE, A::ATTR_VALUE_TYPE_ARRAY);
    if (array.get() != nullptr) g.alignment = numberOf<std::uint64_t>(*array, A::ATTR_NAME_ALIGNMENT_SIZE);
    if (d.hasAttribute(LD::ATTR_NAME_PARITY_GROUP_COUNT))
        g.parityGroups = numberOf<unsigned char>(d, LD::ATTR_NAME_PARITY_GROUP_COUNT);
    g.blockSize = numberOf<unsigned short>(d, LD::ATTR_NAME_BLOCK_SIZE);
    g.blocksPerDrive = numberOf<std::uint64_t>(d, LD::ATTR_NAME_BLOCKS_PER_DRIVE);
    g.dataOffset = numberOf<std::uint64_t>(d, LD::ATTR_NAME_DATA_OFFSET);
    g.faultToleranceDrives = numberOf<unsigned char>(d, LD::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE);
    g.stripeSize = numberOf<unsigned short>(d, LD::ATTR_NAME_STRIPE_SIZE);
    g.usableBlocks = numberOf<std::uint64_t>(d, LD::ATTR_NAME_USEABLE_BLOCKS);
    g.parityDistribution = d.getValueFor(LD::ATTR_NAME_PARITY_DISTRIBUTION);
    g.parityShift = d.getValueFor(LD::ATTR_NAME_PARITY_SHIFT);
    g.raid = d.getValueFor(LD::ATTR_NAME_RAID);
    g.ioBypass = d.getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR) == LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS;
    m_working = m_original;
}

void VirtualLogicalDrive::UpdateVirtualLogicalDriveInfo(const PhysicalDriveMap& drives, unsigned short physicalDriveCount) {
    Transformation::orInto(m_working.driveMap, drives);
    Transformation::orInto(m_original.driveMap, drives);
    m_physicalDriveCount = physicalDriveCount;
}

void VirtualLogicalDrive::alignDataOffset(std::uint64_t& offset, std::uint64_t alignment, unsigned short blockSize) {
    if (blockSize == 0) return;
    std::uint64_t step = 0;
    if (alignment <= m_original.alignment) {
        step = m_original.alignment / blockSize;
    } else {
        step = alignment / blockSize;
        m_working.alignment = alignment;
    }
    if (step != 0 && offset % step != 0) offset += step - offset % step;
}

bool VirtualLogicalDrive::hasOverlapWithOriginalConfiguration() const {
    const std::uint64_t ws = m_working.dataOffset, we = m_working.lastBlock();
    const std::uint64_t os = m_original.dataOffset, oe = m_original.lastBlock();
    const bool startInside = ws >= os && ws <= oe;
    const bool endInside = we >= os && we <= oe;
    const bool encloses = ws <= os && we >= oe;
    return startInside || endInside || encloses;
}

bool VirtualLogicalDrive::isValidIncreaseInOffsetToData() const {
    if (m_working.dataOffset <= m_original.dataOffset || !hasOverlapWithOriginalConfiguration()) return true;
    const unsigned short before = Transformation::dataDrivesFor(
        m_original.raid, static_cast<unsigned short>(m_original.driveMap.count()), m_original.parityGroups);
    const unsigned short after = Transformation::dataDrivesFor(
        m_working.raid, static_cast<unsigned short>(m_working.driveMap.count()), m_working.parityGroups);
    return after <= before;
}

bool VirtualLogicalDrive::isValid(bool heal) const {
    Core::DeviceList controllers;
    Schema::findDown(storageSystemFinder(m_device), TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, controllers);
    const Common::shared_ptr<Core::Device> controller = controllers.empty() ? Common::shared_ptr<Core::Device>()
                                                                            : controllers.front();
    const VirtualGeometry& w = m_working;
    const unsigned short n = static_cast<unsigned short>(w.driveMap.count());

    if (isParityGroupLevel(w.raid)) {
        unsigned short d = 0;
        const bool valid = w.parityGroups != 0 && Schema::LogicalDrive::isDriveCountValidFor(w.raid, n, w.parityGroups, d);
        if (fails(valid, "The parity group count is not valid for this volume")) return false;
    }
    if (isParityLevel(w.raid)) {
        const std::uint64_t full = std::uint64_t{w.stripeSize} *
                                   Schema::LogicalDrive::CalcFullStripeMultiplier(n, w.raid, w.parityGroups);
        const std::uint64_t limit =
            controller.get() != nullptr ? numberOf<unsigned short>(*controller, AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE) : 0;
        if (fails(full <= limit, "Transformation not possible due to required full stripe-size limit")) return false;
    }
    const bool healedFailure = heal && m_device->getValueFor(LD::ATTR_NAME_STATUS) == LD::ATTR_VALUE_STATUS_FAILED;
    if (!healedFailure) {
        const std::uint64_t available =
            controller.get() != nullptr ? numberOf<std::uint64_t>(*controller, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) : 0;
        const std::uint64_t multiplier = Schema::LogicalDrive::CalcTransformationStripeMultiplier(n, w.raid, w.parityGroups);
        std::uint64_t needed = w.stripeSize * multiplier;
        if (w.stripeSize != m_original.stripeSize) {
            const std::uint64_t before = Schema::LogicalDrive::CalcTransformationStripeMultiplier(
                static_cast<unsigned short>(m_original.driveMap.count()), m_original.raid, m_original.parityGroups);
            needed = leastCommonMultiple(atLeastOne(multiplier * w.stripeSize), atLeastOne(before * m_original.stripeSize));
        }
        if (fails(needed <= available, "Transformation not possible due to cache size")) return false;
    }
    return !fails(isValidIncreaseInOffsetToData(), "Not a valid increase in offset");
}
