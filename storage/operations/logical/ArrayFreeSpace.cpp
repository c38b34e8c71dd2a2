// The array read's summary of its logical drives: each one's status and
// configuration are read, their extents laid out by data offset, and the
// gaps, alignment, next offset and used and free space published.

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Typed.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/logical/ReadArrayInfo.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace AR = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS LS;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG LC;
typedef SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> SenseStatus;
typedef SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> SenseConfiguration;

using ControllerInfo::publishText;

// Blocks per drive and alignment in bytes, by data offset.
typedef std::map<unsigned long long, std::pair<unsigned long long, unsigned long long> > ExtentMap;

unsigned long long roundUp(unsigned long long x, unsigned long long a) {
    return a != 0 && x % a != 0 ? x + a - x % a : x;
}

std::string percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// What a logical drive's status tells the array.
enum Effect { TRANSFORMING, ERASING, FAILED, INITIALIZING, SED_QUALIFICATION };
struct StatusEffect {
    const char* status;
    Effect effect;
};
const StatusEffect kEffects[] = {
    {LD::ATTR_VALUE_STATUS_INTERIM_RECOVERY, TRANSFORMING},
    {LD::ATTR_VALUE_STATUS_READY_FOR_RECOVERY, TRANSFORMING},
    {LD::ATTR_VALUE_STATUS_RECOVERING, TRANSFORMING},
    {LD::ATTR_VALUE_STATUS_EXPANDING, TRANSFORMING},
    {LD::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION, TRANSFORMING},
    {LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION, TRANSFORMING},
    {LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING, TRANSFORMING},
    {LD::ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED, TRANSFORMING},
    {LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED, TRANSFORMING},
    {LD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, ERASING},
    {LD::ATTR_VALUE_STATUS_FAILED, FAILED},
    {LD::ATTR_VALUE_STATUS_SED_LOCKED, FAILED},
    {LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS, INITIALIZING},
    {LD::ATTR_VALUE_STATUS_RPI_QUEUED, INITIALIZING},
    {LD::ATTR_VALUE_STATUS_SED_QUAL_IN_PROGRESS, SED_QUALIFICATION},
    {LD::ATTR_VALUE_STATUS_SED_QUAL_FAILED, SED_QUALIFICATION},
};

// The figures of the logical drives read so far.
struct Extents {
    ExtentMap map;
    unsigned long long highest = 0;
    unsigned short last = 0;
    unsigned long long lastBlocks = 0;
    // The larger of the ends, which extents that overlap can make beyond
    // the end of the one with the highest offset.
    unsigned long long end = 0;
    unsigned long long maxAligned = 0;
    bool unaligned = false;
};

struct Gaps {
    bool found = false;
    unsigned long long largest = 0;
};

// Walks the extents in offset order from block 0. An extent starting
// inside the one before is no gap; the next expected offset stays at the
// larger end.
Gaps walkGaps(const ExtentMap& map, unsigned short blockSize) {
    Gaps gaps;
    unsigned long long expected = 0;
    for (const ExtentMap::value_type& entry : map) {
        const unsigned long long offset = entry.first;
        const unsigned long long end = offset + entry.second.first;
        if (offset <= expected) {
            if (end > expected)
                expected = end;
            continue;
        }
        const unsigned long long gap = offset - expected;
        const unsigned long long tolerance = blockSize != 0 ? entry.second.second / blockSize - 1 : 0;
        if (gap > tolerance)
            gaps.found = true;
        if (gap > gaps.largest)
            gaps.largest = gap;
        if (gaps.found)
            break;
        expected = end;
    }
    return gaps;
}

// Where the logical drives end once packed as they would be laid out anew.
unsigned long long packedEnd(const Extents& e, const Gaps& gaps, unsigned short blockSize,
                             unsigned long long alignmentSize, unsigned long long arrayAlignment) {
    if (gaps.found || blockSize == 0 || e.map.empty())
        return blockSize != 0 ? roundUp(e.end, arrayAlignment) : e.end;
    unsigned long long end = e.map.begin()->first;
    for (const ExtentMap::value_type& entry : e.map) {
        const unsigned long long alignment = entry.second.second;
        const unsigned long long step =
            alignment <= alignmentSize || alignment % alignmentSize != 0 ? arrayAlignment : alignment / blockSize;
        end = roundUp(end, step) + entry.second.first;
    }
    return roundUp(end, arrayAlignment);
}

} // namespace

bool ReadArrayInfo::publishLogicalDriveInfo(Schema::Array& array, bool commonSizeFailure, bool& erasing,
                                            bool& initializing, bool& sedQualification,
                                            Core::OperationReturn& operationReturn) {
    static const char* const cleared[] = {AR::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, AR::ATTR_NAME_IS_ARRAY_TRANSFORMING,
                                          AR::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, AR::ATTR_NAME_ARRAY_HAS_GAPS,
                                          AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES};
    for (const char* name : cleared)
        array.Clear(name);

    unsigned short blockSize = 512;
    unsigned long long alignmentSize = 512;
    if (!commonSizeFailure) {
        blockSize = Common::toWord(array.getValueFor(AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
        alignmentSize = Conversion::toNumber<unsigned long long>(array.getValueFor(AR::ATTR_NAME_ALIGNMENT_SIZE));
        // An alignment missing, 0 or below the block size is one block, so
        // that no rounding divides by zero.
        if (blockSize != 0 && alignmentSize < blockSize)
            alignmentSize = blockSize;
    }
    const unsigned long long arrayAlignment = blockSize != 0 ? alignmentSize / blockSize : 1;

    Common::shared_ptr<Core::Device> controller = controllerOf(array);
    const bool multipath = controller.get() && controller->hasAttributeAndIs(AC::ATTR_NAME_MULTI_PATH_SUPPORTED,
                                                                              AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE);
    const bool ioBypass = controller.get() &&
                          controller->hasAttributeAndIs(AC::ATTR_NAME_IO_BYPASS_SUPPORTED, AC::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE);

    const unsigned long long total = Common::toQWord(array.getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE));
    const unsigned long long reserved = Common::toDWord(array.getValueFor(AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE));
    const unsigned long long usable = total > reserved ? total - reserved : 0;
    const unsigned long long dataDrives = array.dataDriveList().count();

    bool result = true;
    const LogicalDriveMap& numbers = array.logicalDriveMap();
    if (numbers.count() == 0) {
        if (array.hasAttribute(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE)) {
            publishText(array, AR::ATTR_NAME_NEXT_DATA_OFFSET, "0");
            publishText(array, AR::ATTR_NAME_FREE_BLOCKS, Conversion::toString(dataDrives * usable));
            ControllerInfo::store(array, AR::ATTR_NAME_FREE_KB, Core::AttributeValue(blockSize * usable * dataDrives / 1024));
            ControllerInfo::store(array, AR::ATTR_NAME_USED_KB, Core::AttributeValue(0ull));
            publishText(array, AR::ATTR_NAME_PERCENT_USED, "0.00");
            publishText(array, AR::ATTR_NAME_PERCENT_FREE, "100.00");
        }
    } else {
        array.isAcceleratedIOMode(false);
        std::string faultTolerant;
        std::string transforming;
        bool pathFailure = false;
        bool roaming = false;
        Extents e;
        for (unsigned int n = 0; n < numbers.size() && static_cast<bool>(operationReturn); ++n) {
            if (!numbers.isSet(n))
                continue;
            const unsigned short number = static_cast<unsigned short>(n);
            SenseStatus sense(number);
            if (!DeviceCommandReturn::executeCommand(sense, array, operationReturn))
                continue;
            const std::string status = Schema::LogicalDrive::volumeStatus(sense.payload());
            for (const StatusEffect& row : kEffects) {
                if (status != row.status)
                    continue;
                bool* const flags[] = {nullptr, &erasing, &result, &initializing, &sedQualification};
                if (row.effect == TRANSFORMING)
                    transforming = AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE;
                else
                    *flags[row.effect] = row.effect != FAILED;
                break;
            }
            if (multipath && (Payload::typed(sense.payload()).value(LS::bRedundantCablingFlags) & 0x02))
                pathFailure = true;

            SenseConfiguration configure(number);
            if (!DeviceCommandReturn::executeCommand(configure, array, operationReturn))
                continue;
            const Payload::Typed<LC> config = Payload::typed(configure.payload());
            if (config.value(LC::wFaultToleranceMode) != 0)
                faultTolerant = AR::ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE;
            unsigned long long offset = 0;
            unsigned long long blocks = 0;
            Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(array.getDevicePtr(), configure.payload(), offset, blocks);

            const std::uint64_t shift = config.value(LC::bVEKScratchPadVolumeAlignExponent) + 9;
            const unsigned long long own = 1ull << (shift < 63 ? shift : 63);
            unsigned long long alignment = blockSize < own ? own : blockSize;
            if (blockSize != 0) {
                if (offset % (alignment / blockSize) != 0)
                    alignment = blockSize;
                if (alignment < alignmentSize && offset != 0 && offset % arrayAlignment != 0)
                    e.unaligned = true;
            }
            if (offset != 0) {
                unsigned int k = 0;
                while (((offset >> k) & 1u) == 0)
                    ++k;
                const unsigned long long candidate = k <= 20 ? static_cast<unsigned long long>(blockSize) << k : 0;
                if (candidate != 0 && (e.maxAligned == 0 || e.maxAligned > candidate))
                    e.maxAligned = candidate;
            }
            e.map[offset] = std::make_pair(blocks, alignment);
            if (offset + blocks > e.end)
                e.end = offset + blocks;
            if (offset >= e.highest) {
                e.last = number;
                e.lastBlocks = blocks;
                e.highest = offset;
            }
            const std::uint64_t more = config.value(LC::bMoreUnitFlags);
            if (!roaming)
                roaming = (more & 0x01) != 0;
            if (ioBypass && (more & 0x08))
                array.isAcceleratedIOMode(true);
        }
        if (multipath)
            publishText(array, AR::ATTR_NAME_MULTI_DOMAIN_STATUS,
                        pathFailure ? AR::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE : AR::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
        publishText(array, AR::ATTR_NAME_SPARE_REBUILD_MODE,
                    roaming ? AR::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING : AR::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED);
        if (static_cast<bool>(operationReturn)) {
            const Gaps gaps = walkGaps(e.map, blockSize);
            if (gaps.found)
                publishText(array, AR::ATTR_NAME_ARRAY_HAS_GAPS, AR::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE);
            const unsigned long long packed = packedEnd(e, gaps, blockSize, alignmentSize, arrayAlignment);
            publishText(array, AR::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, faultTolerant);
            publishText(array, AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, transforming);
            publishText(array, AR::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, Conversion::toString(e.last));
            publishText(array, AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES,
                        e.unaligned ? AR::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE
                                    : AR::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE);
            publishText(array, AR::ATTR_NAME_NEXT_DATA_OFFSET,
                        Conversion::toString(blockSize != 0 ? roundUp(e.end, arrayAlignment) : e.end));
            publishText(array, AR::ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE, Conversion::toString(e.maxAligned));
            ControllerInfo::store(array, "ATTR_NAME_ALIGNMENT_LARGEST_GAP_BLOCKS", Core::AttributeValue(gaps.largest));
            if (commonSizeFailure) {
                publishText(array, AR::ATTR_NAME_FREE_BLOCKS, "0");
                publishText(array, AR::ATTR_NAME_PERCENT_USED, "0");
                publishText(array, AR::ATTR_NAME_PERCENT_FREE, "0");
            } else {
                const unsigned long long freePerDrive = usable > packed ? usable - packed : 0;
                const unsigned long long freeBlocks = dataDrives * freePerDrive;
                const unsigned long long totalKB = usable * blockSize * dataDrives / 1024;
                const unsigned long long freeKB = static_cast<unsigned long long>(blockSize) * freeBlocks / 1024;
                publishText(array, AR::ATTR_NAME_FREE_BLOCKS, Conversion::toString(freeBlocks));
                ControllerInfo::store(array, AR::ATTR_NAME_FREE_KB, Core::AttributeValue(freeKB));
                ControllerInfo::store(array, AR::ATTR_NAME_USED_KB, Core::AttributeValue(totalKB - freeKB));
                ControllerInfo::store(array, AR::ATTR_NAME_TOTAL_KB, Core::AttributeValue(totalKB));
                // Too little left for the smallest logical drive reads as full.
                const bool full = freePerDrive < MINIMUM_DATA_VOLUME_BLOCKS;
                const double used = full ? 100.0 : static_cast<double>(packed) / static_cast<double>(usable) * 100.0;
                publishText(array, AR::ATTR_NAME_PERCENT_USED, percent(used));
                publishText(array, AR::ATTR_NAME_PERCENT_FREE, percent(100.0 - used));
            }
        }
    }
    publishText(array, AR::ATTR_NAME_ACCELERATION_MODE,
                array.isAcceleratedIOMode() ? AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH
                                            : AR::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT);
    return result;
}

} // namespace Operations
