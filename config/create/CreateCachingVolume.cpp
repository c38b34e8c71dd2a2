// The SSD caching side of create logical drive: the limits the controller's
// caching figures give, the strip of a caching volume and the binding of a
// new caching volume to the data logical drive it caches.

#include "config/create/WriteCreateLogicalDrive.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/create/CreateHelpers.h"
#include "config/cache/SsdCachingArguments.h"
#include "config/cache/SsdCachingNames.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Payload::Layout::_LU_CACHE_CREATE LC;
typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Common::shared_ptr<Core::Device> DevicePtr;

using CreateHelpers::among;

// Counted in blocks, as SetupCaching compares it: 33,554,432 blocks, which is 16 GiB with 512-byte
// blocks.
const unsigned long long kSmallestCachingVolume = 0x2000000ull;

// Levels whose cache line is the strip itself.
const char* const kStripLineLevels[] = {LD::ATTR_VALUE_RAID_0, LD::ATTR_VALUE_RAID_1, LD::ATTR_VALUE_RAID_10,
                                        LD::ATTR_VALUE_RAID_1ZUR, LD::ATTR_VALUE_RAID_10ZUR};
// Levels that take the largest strip when lines are not configurable.
const char* const kLargestStripLevels[] = {LD::ATTR_VALUE_RAID_0, LD::ATTR_VALUE_RAID_1, LD::ATTR_VALUE_RAID_10,
                                           LD::ATTR_VALUE_RAID_1ZUR};

// Algorithms 1 to 4 use rows 0 to 3, and any other value falls back to row 1, the row of algorithm
// 2. So 3 gives row 2, while 0 and 9 give row 1, and the index never leaves the first four rows.
const Schema::Array::CachingInfo& rowOf(unsigned int algorithm) {
    return Schema::Array::m_cachingInfo[algorithm >= 1 && algorithm <= 4 ? algorithm - 1 : 1];
}

// A null device counts as a flag that is not set, so the result of a finder can be passed without
// a check.
bool flagOf(const DevicePtr& device, const char* name) { return device.get() != nullptr && device->hasAttributeAndIsTrue(name); }

// Records the problem in result and returns to the caller. SetupCaching goes on checking its other
// arguments after it and tests result before it sends anything.
void argumentError(Core::OperationReturn& result, const char* name) {
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name, result);
}

} // namespace

void WriteCreateLogicalDrive::UpdateCachingInfo(DevicePtr device) { Schema::Array::UpdateCachingInfo(device); }

// Number of cache lines the controller's memory can manage: the memory left after the fixed
// header, divided by the bytes kept for each line. With 1,000,000 bytes, a header of 100,000 and a
// first row of 45 bytes a line, raised to 50, this gives 18,000 lines. The figures are static
// members of Schema::Array, shared by all controllers.
unsigned long long WriteCreateLogicalDrive::RuzEvaviLinesByAlgorithm(SetSSDCacheConfigCreate::eCachingAlgorithm algorithm) {
    const Schema::Array::CachingInfo& row = rowOf(algorithm);
    unsigned long long perLine = row.bytesPerCacheLine;
    // The hashing algorithm needs at least 50 bytes a line.
    if (&row == &Schema::Array::m_cachingInfo[0] && perLine < 50)
        perLine = 50;
    const unsigned long long memory = Schema::Array::m_cachingMemoryAvailable;
    // Prevents a division by zero and an unsigned wrap below the header size. The 0 carries
    // through to the volume limit, so SetupCaching then accepts no size at all.
    if (perLine == 0 || memory <= row.fixedHeaderSize)
        return 0;
    return (memory - row.fixedHeaderSize) / perLine;
}

// Largest volume the algorithm's bit width can address, as line size times 2 to the power of the
// bits. The line is counted in 512-byte blocks, so 128 stands for 64 KiB, and the largest
// supported line wins because the 256 KB flag is tested first. With 24 bits and 128-block lines
// the limit is 128 << 24 = 2,147,483,648 blocks.
unsigned long long WriteCreateLogicalDrive::RuzEvaviVolumeSizeBlocksPerBitReport(DevicePtr controller,
                                                                                SetSSDCacheConfigCreate::eCachingAlgorithm algorithm) {
    unsigned long long line = 128;
    if (flagOf(controller, AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED))
        line = 512;
    else if (flagOf(controller, AC::ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED))
        line = 256;
    const unsigned int bits = rowOf(algorithm).maxCachingVolumeBits;
    if (bits == 0)
        return 0;
    // 64 bits (and any wider report) stand for 2^56 - 1 lines.
    if (bits >= 64)
        return line * 0x00FFFFFFFFFFFFFFull;
    return line << bits;
}

// The smaller of the memory limit and the addressing limit. Doubling cacheLineKiB turns KiB into
// 512-byte blocks: 18,000 lines of 64 KiB allow 18,000 * 128 = 2,304,000 blocks. The addressing
// limit uses the largest line the controller supports, not cacheLineKiB.
unsigned long long WriteCreateLogicalDrive::RuzEvaviVolumeSizeBlocks(DevicePtr controller,
                                                                    SetSSDCacheConfigCreate::eCachingAlgorithm algorithm,
                                                                    unsigned long long cacheLineKiB) {
    const unsigned long long byMemory = RuzEvaviLinesByAlgorithm(algorithm) * (cacheLineKiB * 2);
    const unsigned long long byBits = RuzEvaviVolumeSizeBlocksPerBitReport(controller, algorithm);
    return byMemory < byBits ? byMemory : byBits;
}

// Chooses the strip and stores it, in blocks of the array's drives, in the configuration block.
// With configurable cache lines the strip follows from the line size; otherwise it follows from
// the controller's stripe limits. On false no strip has been stored, and the caller must not use
// the block as if it had one.
bool WriteCreateLogicalDrive::CalcStripSizeForCachingVolume(DevicePtr controller, const std::string& raid, ConfigPtr& block,
                                                            Schema::Array& array, unsigned short parityGroups) {
    const unsigned int blockSize = Common::toWord(array.getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    if (blockSize == 0)
        return false;
    Payload::Typed<L> f = Payload::typed(block);
    const unsigned short drives = static_cast<unsigned short>(array.dataDriveList().count());
    if (flagOf(controller, AC::ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED)) {
        // An argument takes precedence. Otherwise the line is 64 KiB, unless the controller lacks
        // support for 64 and reports 128 or, failing that, 256. It also stays at 64 if none of the
        // three flags is set.
        unsigned int line = 64;
        if (hasArgument(LD::ATTR_NAME_CACHE_LINE_SIZE_KB))
            line = Common::toWord(argument(LD::ATTR_NAME_CACHE_LINE_SIZE_KB));
        else if (!flagOf(controller, AC::ATTR_NAME_SSD_CACHING_64KB_CACHE_LINE_SUPPORTED) &&
                 flagOf(controller, AC::ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED))
            line = 128;
        else if (!flagOf(controller, AC::ATTR_NAME_SSD_CACHING_64KB_CACHE_LINE_SUPPORTED) &&
                 flagOf(controller, AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED))
            line = 256;
        const unsigned int divisor =
            among(raid, kStripLineLevels)
                ? 1u
                : static_cast<unsigned short>(Schema::LogicalDrive::CalcUserFullStripeMultiplier(drives, raid, parityGroups));
        // A level with no data drives per stripe has no strip to give.
        if (divisor == 0)
            return false;
        // The line is spread over the data drives of a stripe. A 256 KiB line with a divisor of 4
        // gives 64 KiB, or 128 blocks of 512 bytes. The division drops the remainder: 64 KiB over
        // 3 gives 21 KiB, or 42 blocks.
        f.set(L::wDistributionBlocks, static_cast<unsigned short>((line / divisor) * 1024u / blockSize));
        return true;
    }
    const unsigned int maximumKiB = Common::toDWord(controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_MAX_STRIPE_SIZE_KB));
    const unsigned int minimumKiB = Common::toDWord(controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB));
    unsigned int largest = static_cast<unsigned short>(maximumKiB * 1024u / blockSize);
    // A limit of zero falls back to 64 KiB, which is 128 blocks of 512 bytes or 16 of 4096.
    if (largest == 0)
        largest = static_cast<unsigned short>(65536u / blockSize);
    unsigned int smallest = static_cast<unsigned short>(minimumKiB * 1024u / blockSize);
    // The fallback for the smallest strip is 8 KiB, or 16 blocks of 512 bytes.
    if (smallest == 0)
        smallest = static_cast<unsigned short>(8192u / blockSize);
    if (among(raid, kLargestStripLevels)) {
        f.set(L::wDistributionBlocks, largest);
        return true;
    }
    // The remaining levels, apart from RAID 5, return true with the strip in the block left as it
    // was.
    if (raid != LD::ATTR_VALUE_RAID_5)
        return true;
    // From here the strip and both limits are in KiB; the result is turned back into blocks at the
    // end.
    unsigned int strip = smallest * blockSize / 1024u;
    const unsigned long long safe =
        Common::toQWord(controller->getValueFor(AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE)) * blockSize / 1024u;
    const unsigned long long byStripe = static_cast<unsigned long long>(largest) * blockSize / 1024u;
    // The tighter limit applies to the full stripe. If the safe size is reported as 0 the limit is
    // 0 too, the loop below does not run, and the smallest strip is used.
    const unsigned int limit = static_cast<unsigned short>(byStripe < safe ? byStripe : safe);
    // Doubling needs a strip of at least 1 KiB and a data drive beside parity.
    if (strip == 0 || drives < 2)
        return false;
    // One drive's worth of each RAID 5 stripe holds parity and does not count towards the stripe's
    // data.
    const unsigned int dataDrives = drives - 1u;
    // Doubles the strip as long as the full stripe still fits. From 8 KiB with 4 drives and a
    // limit of 256, the stripes tried are 48, 96 and 192 KiB, and 384 is too large, so the strip
    // ends at 64 KiB. A zero strip or no data drive would keep the product at 0 and the loop would
    // never end.
    while (2ull * strip * dataDrives <= limit)
        strip *= 2;
    f.set(L::wDistributionBlocks, static_cast<unsigned short>(strip * 1024u / blockSize));
    return true;
}

// Pairs the new volume, numbered caching, with the logical drive numbered primary. It first fills
// the payload and checks the arguments, then makes sure the controller cache is enabled for the
// primary drive, and last sends the create command. Argument problems gather in result without
// ending the checks, and each command is held back unless result is still a success. The return
// value repeats the state of result.
bool WriteCreateLogicalDrive::SetupCaching(Schema::Array& array, unsigned short primary, unsigned short caching, std::string&,
                                           Core::OperationReturn& result) {
    SetSSDCacheConfigBase::Payload payload = SsdCachingArguments::zeroedPayload();
    Payload::Typed<LC> p(static_cast<void*>(&payload), sizeof payload);
    // Defaults, set before the arguments are read because those write to the same payload. 128
    // blocks match the 64 KiB that line starts with further down.
    p.set(LC::dwCacheLineSizeBlocks, 128);
    p.set(LC::bWarmDepth, 3);
    p.set(LC::bWritePolicy, 2);
    unsigned int blockSize = Common::toWord(array.getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    // The size calculation divides by this value, so a missing block size is taken as 512.
    if (blockSize == 0)
        blockSize = 512;
    DevicePtr controller = arrayControllerFinder(array.getDevicePtr());
    const SetSSDCacheConfigCreate::eCachingAlgorithm algorithm = SsdCachingArguments::defaultAlgorithm(controller);
    p.set(LC::bCachingAlgorithm, algorithm);
    p.set(LC::wPrimaryLUN, primary);

    if (hasArgument(LD::ATTR_NAME_CACHE_ALGORITHM)) {
        const unsigned char code = SsdCachingArguments::algorithmCode(argument(LD::ATTR_NAME_CACHE_ALGORITHM));
        // A code of 0 marks an argument that could not be used; the payload then keeps the default
        // algorithm.
        if (code != 0)
            p.set(LC::bCachingAlgorithm, code);
        else
            argumentError(result, LD::ATTR_NAME_CACHE_ALGORITHM);
    }
    unsigned int line = 64;
    if (hasArgument(LD::ATTR_NAME_CACHE_LINE_SIZE_KB)) {
        line = Common::toWord(argument(LD::ATTR_NAME_CACHE_LINE_SIZE_KB));
        // Only these two sizes are accepted. Doubling turns KiB into 512-byte blocks, so 256 is
        // stored as 512.
        if (line == 64 || line == 256)
            p.set(LC::dwCacheLineSizeBlocks, 2u * line);
        else
            argumentError(result, LD::ATTR_NAME_CACHE_LINE_SIZE_KB);
    }
    SsdCachingArguments::readPolicyAndLimits(*this, p, result);
    // A size in KiB takes precedence over one in blocks and is converted: 16,777,216 KiB with
    // 512-byte blocks gives 33,554,432 blocks, exactly the smallest size allowed.
    const unsigned long long size = hasArgument(LD::ATTR_NAME_VOLUME_SIZE_KB)
                                        ? Common::toQWord(argument(LD::ATTR_NAME_VOLUME_SIZE_KB)) * 1024u / blockSize
                                        : Common::toQWord(argument(LD::ATTR_NAME_USEABLE_BLOCKS));
    if (size > RuzEvaviVolumeSizeBlocks(controller, algorithm, line))
        argumentError(result, LD::ATTR_NAME_USEABLE_BLOCKS);
    if (size < kSmallestCachingVolume)
        argumentError(result, LD::ATTR_NAME_USEABLE_BLOCKS);

    DevicePtr primaryDrive;
    if (result && controller.get() != nullptr) {
        // The search matches any device below the controller that has this drive number, hence the
        // type check after it. No match is an argument problem, while a match of another type is a
        // plain failure.
        primaryDrive = Schema::findFirstDown(controller, LD::ATTR_NAME_DRIVE_NUMBER, Conversion::toString(static_cast<unsigned int>(primary)));
        if (primaryDrive.get() == nullptr)
            argumentError(result, LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE);
        else if (!primaryDrive->hasAttributeAndIs(Dev::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    }
    // The cache settings are read, changed and written back as a whole, so the fields not touched
    // here return to the controller as they were reported.
    if (result) {
        SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
        if (DeviceCommandReturn::executeCommand(sense, array, result) && result) {
            Common::copy_ptr<_CACHE_CONFIG_STATUS> status = sense.payload();
            Payload::Typed<CS> fields = Payload::typed(status);
            CacheDisabledLogicalDriveMap disabled(array, status);
            CacheDisabledLogicalDriveMap enabled(disabled);
            enabled.clear();
            // The controller keeps a map of drives whose cache is disabled, while the code works
            // on the enabled ones. If the cache as a whole is disabled, the enabled set starts
            // empty; otherwise clearing the flag below would switch caching on for drives other
            // than the primary.
            if (fields.value(CS::bDisableFlag) == 0) {
                enabled = disabled;
                enabled.complement();
            }
            // In a map of four with drives 1 and 2 disabled and primary 2, the enabled set 0 and 3
            // gains 2, which leaves only 1 disabled. Had the disable flag been set, only 2 would
            // be enabled, with 0, 1 and 3 disabled.
            enabled.set(primary);
            fields.set(CS::bDisableFlag, 0);
            disabled = enabled;
            disabled.complement();
            disabled.WriteTo(status);
            // All memory goes to the write cache unless part of it lacks battery backing; then the
            // write share is capped by a percentage and the rest is read cache. A total of 1000 at
            // 75 percent is split into 750 and 250.
            const std::uint64_t total = fields.value(CS::wTotalMemorySize);
            std::uint64_t write = total;
            if (flagOf(controller, AC::ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED))
                write = static_cast<std::uint64_t>(
                    static_cast<double>(total) *
                    Schema::ArrayController::calculateMaxWritePercent(controller, Schema::ArrayController::NBWC_NOT_ALLOWED) / 100.0);
            fields.set(CS::wWriteCacheSize, write);
            fields.set(CS::wReadCacheSize, total - write);
            SetControllerCommand<SetControllerCacheConfigStatusTrait> set(*status);
            DeviceCommandReturn::executeCommand(set, array, result);
        }
    }
    Schema::LogicalDrive* target = dynamic_cast<Schema::LogicalDrive*>(primaryDrive.get());
    // The command is addressed to the primary drive and carries the caching volume's number, so
    // nothing is sent without a primary drive object.
    if (result && target != nullptr) {
        SetSSDCacheConfigCreate create(payload, caching);
        DeviceCommandReturn::executeCommand(create, *target, result);
    }
    return static_cast<bool>(result);
}

// Finishes a caching volume after its creation: finds the drive to be cached, pairs the two
// through SetupCaching and, if that fails, deletes the volume again.
void WriteCreateLogicalDrive::completeCachingVolume(Schema::Array& array, const CachingVolume& c, unsigned short number,
                                                    Core::OperationReturn& result) {
    unsigned short primary = m_primaryLunNumber;
    // The argument holds a unique ID, which has to be translated into a drive number; without it
    // the number stored in m_primaryLunNumber is used.
    if (result && m_primaryLunFromArgument) {
        DevicePtr data = Schema::findFirstDown(c.controller, Dev::ATTR_NAME_UNIQUE_ID, argument(LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE));
        // Only a data logical drive that is not yet the primary drive of a caching pair qualifies.
        if (data.get() != nullptr && data->hasAttributeAndIs(Dev::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE) &&
            data->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA) &&
            !data->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN))
            primary = Common::toWord(data->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
        else
            argumentError(result, LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE);
    }
    std::string raid = argument(LD::ATTR_NAME_RAID);
    // Without a usable controller cache no pair can be set up: the volume
    // would stay an orphan behind a success.
    if (result && !c.cacheUsable)
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    if (result)
        SetupCaching(array, primary, number, raid, result);
    // If the volume was not written there is nothing to delete, and result keeps the specific
    // error. Past this point it is replaced by a general failure.
    if (result || !c.written)
        return;
    // The volume cannot serve as a cache: it is deleted again.
    result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    // The outcome of the clean-up goes to scratch, so a successful deletion cannot turn the
    // reported failure into a success. If the configuration cannot be read, the volume and its
    // number are left in place.
    Core::OperationReturn scratch;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    if (!DeviceCommandReturn::executeCommand(sense, array, scratch) || !scratch)
        return;
    ConfigPtr block = sense.payload();
    // The volume is deleted by sending its own configuration back with no drives assigned.
    Payload::typed(block).set(L::wAssignedDrives, 0);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> remove(number, *block);
    DeviceCommandReturn::executeCommand(remove, array, scratch);
    // Keeps the numbers recorded in the array object in step with the deletion.
    array.RemoveLogicalDriveNumber(number);
}

} // namespace Operations
