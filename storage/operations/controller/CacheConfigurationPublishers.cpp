// Split cache and backup-status support, the cache sizes and the read/write
// cache ratio, and the drive write-cache policies of the parameters.

#include <cstdlib>

#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace L = Payload::Layout;
typedef L::_CACHE_CONFIG_STATUS CS;
using namespace ControllerInfo;

// A size member in KiB: the member shifted by the status's factor as an
// unsigned 32-bit number (the bits shifted past 32 are lost).
std::uint32_t shifted(const Payload::Typed<CS>& status, const Payload::Field<CS, Payload::Kind::WORD>& member) {
    const std::uint64_t value = status.value(member);
    const std::uint64_t shift = status.value(CS::bMemorySizeShiftFactor);
    return shift >= 32 ? 0u : static_cast<std::uint32_t>(value << shift);
}

struct Sizes {
    std::uint32_t total, read, write, nonBacked, backed;
};

// A non-battery-backed size above the total leaves no battery-backed part,
// rather than a difference wrapped past 32 bits.
Sizes sizesOf(const Payload::Typed<CS>& status) {
    Sizes s;
    s.total = shifted(status, CS::wTotalMemorySize);
    s.read = shifted(status, CS::wReadCacheSize);
    s.write = shifted(status, CS::wWriteCacheSize);
    s.nonBacked = shifted(status, CS::wNonBatteryBackedMemorySize);
    s.backed = s.nonBacked > s.total ? 0 : s.total - s.nonBacked;
    return s;
}

void sizePair(Core::AttributeSubscriber& c, const std::string& name, std::uint32_t kib) {
    decimal(c, name, 2ull * kib);
    decimal(c, name + "_KB", kib);
}

std::string ratio(unsigned int readPercent, unsigned int writePercent) {
    return "ATTR_VALUE_CACHE_RATIO_" + Conversion::toString(readPercent) + "_" + Conversion::toString(writePercent);
}

unsigned int downToFive(unsigned int x) { return (x / 5) * 5; }

// Unsigned: a write share above 100 wraps the read share.
unsigned int readShare(unsigned int w) { return 100 - w; }

struct SurfaceBound {
    const char* name;
    float below;
};
const SurfaceBound kSurfaceBounds[] = {
    {AC::ATTR_VALUE_CONTROLLER_NAME_MDL031, 1.74f}, {AC::ATTR_VALUE_CONTROLLER_NAME_MDL026, 1.74f},
    {AC::ATTR_VALUE_CONTROLLER_NAME_MDL015, 5.18f}, {AC::ATTR_VALUE_CONTROLLER_NAME_MDL030, 5.18f},
    {AC::ATTR_VALUE_CONTROLLER_NAME_MDL008, 5.18f}, {AC::ATTR_VALUE_CONTROLLER_NAME_MDL025, 2.02f},
    {AC::ATTR_VALUE_CONTROLLER_NAME_MDL028, 5.18f},
};

} // namespace

void ReadArrayControllerInfo::publishCacheInfo(Schema::ArrayController& c, const Identify& id, const Features& sf,
                                               bool flag) {
    typedef L::_SENSE_FEATURE_PAGE_1_CACHE_SUB_PAGE_1 P;
    bool split = false, backup = false, error = false;
    if (flag) {
        Page page(sf, 1, 1);
        if (page.counts()) {
            const std::uint64_t f = page.data<P>().value(P::bFlags);
            backup = bit(f, 4);
            split = bit(f, 1);
            error = split && bit(f, 0);
        }
    } else if (isEvenMoreControllerFlagsValid(id)) {
        const std::uint64_t evenMore = identifyOf(id).value(ID::dwEvenMoreControllerFlags);
        split = bit(evenMore, 13);
        error = split && bit(evenMore, 26);
    }
    if (error)
        store(c, AC::ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR,
              Core::AttributeValue(std::string(AC::ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE)));
    if (c.isDravinMode())
        ControllerInfo::flag(c, AC::ATTR_NAME_HAS_SPLITCACHE, split);
    ControllerInfo::flag(c, AC::ATTR_NAME_BACKUP_POWER_AND_GREEN_BACKUP_STATUS_SUPPORTED, backup);
}

void ReadArrayControllerInfo::publishCacheSizeInfo(Schema::ArrayController& c, const CacheStatus& cacheStatus,
                                                   const Identify& id, const Features& sf, bool flag,
                                                   bool splitCache) {
    if (!c.isDravinMode() && !(c.hasTransformationMemory() && c.getPowerlessTransformSupport()))
        return;
    Payload::Typed<CS> status = Payload::typed(cacheStatus);
    const bool applies = c.hasAttributeAndIs(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, AC::ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE) &&
                         (c.hasAttributeAndIs(AC::ATTR_NAME_IS_SOFTWARE_RAID, AC::ATTR_VALUE_IS_SOFTWARE_RAID_FALSE) ||
                          c.hasAttributeAndIs(AC::ATTR_NAME_CACHE_BOARD_PRESENT, AC::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE));
    if (applies) {
        decimal(c, AC::ATTR_NAME_CACHE_PARITY_READ_ERRORS, status.value(CS::wParityReadErrors));
        decimal(c, AC::ATTR_NAME_CACHE_PARITY_WRITE_ERRORS, status.value(CS::wParityWriteErrors));
    }
    const Sizes s = sizesOf(status);
    const bool showSplit = splitCache || (status.value(CS::bPercentReadCache) + status.value(CS::bPercentWriteCache) <= 98 &&
                                          (s.read != 0 || s.write != 0));
    if (!splitCache)
        sizePair(c, AC::ATTR_NAME_CACHE_SIZE_TOTAL, s.total);
    if (showSplit) {
        sizePair(c, AC::ATTR_NAME_CACHE_SIZE_READ, s.read);
        sizePair(c, AC::ATTR_NAME_CACHE_SIZE_WRITE, s.write);
    }
    sizePair(c, AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, s.nonBacked);
    sizePair(c, AC::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, s.backed);
    ControllerInfo::flag(c, AC::ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED, s.nonBacked > 0 && s.nonBacked < s.total);

    std::uint32_t x = 0;
    if (status.value(CS::wBatteryCount) != 0) {
        if (c.hasAttributeAndIs(AC::ATTR_NAME_BATTERY_STATUS, AC::ATTR_VALUE_BATTERY_STATUS_OK))
            x = c.hasTransformationMemory() ? c.getTransformationMemorySize() : s.backed;
    } else if (c.getPowerlessTransformSupport()) {
        x = c.getTransformationMemorySize();
    }

    bool surface = false, expandFix = false;
    if (c.hasAttribute(AC::ATTR_NAME_FIRMWARE_VERSION) && c.hasAttribute(AC::ATTR_NAME_CONTROLLER_NAME)) {
        const float v = static_cast<float>(std::strtod(c.getValueFor(AC::ATTR_NAME_FIRMWARE_VERSION).c_str(), nullptr));
        const std::string name = c.getValueFor(AC::ATTR_NAME_CONTROLLER_NAME);
        if (flag) {
            typedef L::_SENSE_FEATURE_PAGE_C_MISC_SUB_PAGE_1 M;
            Page misc(sf, 0x0C, 1);
            expandFix = misc.counts() && bit(misc.data<M>().value(M::bFlags1), 1);
        } else {
            if (bit(identifyOf(id).value(ID::bControllerFlags), 2))
                expandFix = c.hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED) ||
                            c.getPowerlessTransformSupport();
            if (name == AC::ATTR_VALUE_CONTROLLER_NAME_MDL025 && v < 1.22f)
                expandFix = false;
        }
        for (const SurfaceBound& b : kSurfaceBounds)
            if (name == b.name && v < b.below)
                surface = true;
    }
    ControllerInfo::flag(c, AC::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE, surface);
    std::uint64_t t = 2ull * x;
    if (t > 65535 && !expandFix)
        t = 65535;
    decimal(c, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, t);
    decimal(c, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB, t / 2);
    ControllerInfo::flag(c, AC::ATTR_NAME_CACHE_HAS_BBWC, s.backed != 0);
    const std::string name = c.getValueFor(AC::ATTR_NAME_CONTROLLER_NAME);
    if (name != AC::ATTR_VALUE_CONTROLLER_NAME_MDL037 && name != AC::ATTR_VALUE_CONTROLLER_NAME_MDL038)
        publishCacheRatioInfo(c, id, cacheStatus);
    if (c.hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED)) {
        const double m = Schema::ArrayController::calculateMaxWritePercent(c.getDevicePtr(), Schema::ArrayController::NBWC_NOT_ALLOWED);
        store(c, AC::ATTR_NAME_CACHE_RATIO_MAX_WRITE_PERCENT, Core::AttributeValue(m));
    }
}

void ReadArrayControllerInfo::publishCacheRatioInfo(Core::Device& device, const Identify& id,
                                                    const CacheStatus& cacheStatus) {
    Payload::Typed<CS> status = Payload::typed(cacheStatus);
    const Sizes s = sizesOf(status);
    std::string defaultRatio = AC::ATTR_VALUE_CACHE_RATIO_50_50;
    if (device.hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED)) {
        const double m = Schema::ArrayController::calculateMaxWritePercent(device.getDevicePtr(), Schema::ArrayController::NBWC_NOT_ALLOWED);
        const unsigned int w = downToFive(m > 0 ? static_cast<unsigned int>(m) : 0u);
        defaultRatio = ratio(readShare(w), w);
    }
    const unsigned int defaultRead = static_cast<unsigned int>(status.value(CS::bDefaultPercentReadCache));
    const unsigned int defaultWrite = static_cast<unsigned int>(status.value(CS::bDefaultPercentWriteCache));
    if (s.total == s.nonBacked) {
        defaultRatio = AC::ATTR_VALUE_CACHE_RATIO_100_0;
    } else if (defaultRead != 0 || defaultWrite != 0) {
        const unsigned int w = downToFive(defaultWrite);
        defaultRatio = ratio(readShare(w), w);
    }
    store(device, AC::ATTR_NAME_DEFAULT_CACHE_RATIO, Core::AttributeValue(defaultRatio));
    Payload::Typed<ID> identify = identifyOf(id);
    std::uint64_t n = identify.value(ID::bConfiguredLogicalDrives);
    if (n == 0xFF)
        n = identify.value(ID::wExtendedLogicalUnitCount);
    std::string current = defaultRatio;
    if (n != 0) {
        unsigned char r = 0, w = 0;
        GetReadWriteCachePercent(cacheStatus, r, w);
        if (w % 5 != 0) {
            w = static_cast<unsigned char>(downToFive(w));
            r = static_cast<unsigned char>(100 - w);
        }
        current = ratio(r, w);
    }
    store(device, AC::ATTR_NAME_CACHE_RATIO, Core::AttributeValue(current));
}

// With no total to share out, the whole cache counts as read cache.
void ReadArrayControllerInfo::GetReadWriteCachePercent(const CacheStatus& cacheStatus, unsigned char& readPercent,
                                                       unsigned char& writePercent) {
    Payload::Typed<CS> status = Payload::typed(cacheStatus);
    const std::uint64_t r = status.value(CS::bPercentReadCache), w = status.value(CS::bPercentWriteCache);
    if (r + w == 100) {
        readPercent = static_cast<unsigned char>(r);
        writePercent = static_cast<unsigned char>(w);
        return;
    }
    const Sizes s = sizesOf(status);
    if ((s.read == 0 && s.write == 0) || s.total == 0) {
        readPercent = 100;
        writePercent = 0;
        return;
    }
    readPercent = Conversion::clampPercentage(static_cast<unsigned char>((static_cast<std::uint64_t>(s.read) * 100) / s.total));
    writePercent = Conversion::clampPercentage(static_cast<unsigned char>((static_cast<std::uint64_t>(s.write) * 100) / s.total));
}

std::string ReadArrayControllerInfo::DecodeDWCPolicy(const std::string& attributeName, const unsigned char* policyBytes) {
    static const char* const prefixes[] = {"ATTR_NAME_DWC_POLICY_SAS_HDD",  "ATTR_NAME_DWC_POLICY_SAS_SSD",
                                           "ATTR_NAME_DWC_POLICY_SATA_HDD", "ATTR_NAME_DWC_POLICY_SATA_SSD",
                                           "ATTR_NAME_DWC_POLICY_NVME_HDD", "ATTR_NAME_DWC_POLICY_NVME_SSD"};
    static const char* const values[] = {AC::ATTR_VALUE_DWC_POLICY_DWC_DEFAULT, AC::ATTR_VALUE_DWC_POLICY_DWC_ENABLE,
                                         AC::ATTR_VALUE_DWC_POLICY_DWC_DISABLE, AC::ATTR_VALUE_DWC_POLICY_DWC_UNCHANGED};
    // A name of no known class reads as the default policy.
    int index = -1;
    for (int i = 0; i < 6 && index < 0; ++i)
        if (attributeName.compare(0, std::string(prefixes[i]).size(), prefixes[i]) == 0)
            index = i;
    if (index < 0 || policyBytes == nullptr)
        return AC::ATTR_VALUE_DWC_POLICY_DWC_DEFAULT;
    const unsigned int shift = attributeName.find("UNCONFIGURED") != std::string::npos ? 2
                               : attributeName.find("CONFIGURED") != std::string::npos ? 0
                               : attributeName.find("HBA") != std::string::npos        ? 4
                                                                                       : 0;
    std::string result = values[(policyBytes[index] >> shift) & 3];
    if (attributeName.find("_CONFIGURED") == std::string::npos && result == AC::ATTR_VALUE_DWC_POLICY_DWC_UNCHANGED)
        result = AC::ATTR_VALUE_DWC_POLICY_DWC_DEFAULT;
    return result;
}

} // namespace Operations
