// How a logical drive's I/O is accelerated: the controller cache, its place
// in an SSD caching pair with the pair's state and policies, and the one
// accelerator in effect.

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/ReaderCommands.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/LogicalDriveProgress.h"
#include "storage/operations/logical/ReadLogicalDriveInfo.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG C;
typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;
typedef Payload::Layout::_LU_CACHE_STATS Stats;
typedef Payload::Layout::_LU_CACHE_SENSE Settings;
using LogicalDriveInfo::decimal;
using LogicalDriveInfo::publishValue;
using LogicalDriveInfo::publishText;

struct Coded {
    unsigned int code;
    const char* value;
};
const Coded kCacheStates[] = {
    {1, LD::ATTR_VALUE_LU_CACHE_STATE_GOOD},
    {2, LD::ATTR_VALUE_LU_CACHE_STATE_LIMITED},
    {3, LD::ATTR_VALUE_LU_CACHE_STATE_DDR_UNSAFE},
    {4, LD::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE},
    {8, LD::ATTR_VALUE_LU_CACHE_STATE_PRIMARY_LUN_OFFLINE},
    {16, LD::ATTR_VALUE_LU_CACHE_STATE_DESTROYED},
    {32, LD::ATTR_VALUE_LU_CACHE_STATE_FLUSHING},
    {64, LD::ATTR_VALUE_LU_CACHE_STATE_CONFIGURING},
    {128, LD::ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP},
};
const Coded kAlgorithms[] = {
    {1, LD::ATTR_VALUE_CACHE_ALGORITHM_HASHING},
    {2, LD::ATTR_VALUE_CACHE_ALGORITHM_HASHING2},
    {3, LD::ATTR_VALUE_CACHE_ALGORITHM_REGIONAL},
    {4, LD::ATTR_VALUE_CACHE_ALGORITHM_SIMPLE},
};
const Coded kWritePolicies[] = {
    {1, LD::ATTR_VALUE_CACHE_WRITE_POLICY_READONLY},
    {2, LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH},
    {3, LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK},
};
const Coded kPolicyReasons[] = {
    {0, LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_OK},
    {1, LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_DDR_UNSAFE},
    {4, LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_CACHE_LUN_DEGRADED},
    {5, LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_DDR_UNSAFE_AND_LUN_DEGRADED},
};
const Coded kRequestedPolicies[] = {
    {1, LD::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_READONLY},
    {2, LD::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITETHROUGH},
    {3, LD::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITEBACK},
};

template <std::size_t N>
const char* lookUp(const Coded (&table)[N], std::uint64_t code, const char* otherwise) {
    for (const Coded& row : table)
        if (row.code == code)
            return row.value;
    return otherwise;
}

const char* kCleared[] = {
    LD::ATTR_NAME_CACHING_ASSOCIATION,         LD::ATTR_NAME_PRIMARY_LUN,
    LD::ATTR_NAME_CACHE_LUN,                   LD::ATTR_NAME_LU_CACHE_STATE,
    LD::ATTR_NAME_CACHE_ALGORITHM,             LD::ATTR_NAME_CACHE_WRITE_POLICY,
    LD::ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB, LD::ATTR_NAME_DIRTY_CACHE_LINES,
    LD::ATTR_NAME_STARTING_DIRTY_CACHE_LINES,  LD::ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT,
};

bool controllerIs(const Common::shared_ptr<Core::Device>& controller, const char* name, const char* value) {
    return controller && controller->hasAttributeAndIs(name, value);
}

// Whether the controller cache serves logical drive n.
bool arrayAccelerator(Schema::LogicalDrive& logicalDrive, bool permanentlyDisabled) {
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!sense(logicalDrive))
        return false;
    // A map placed outside the payload reads as all clear.
    CacheDisabledLogicalDriveMap disabled(logicalDrive, sense.payload());
    const unsigned short n = logicalDrive.logicalDriveNumber();
    return !permanentlyDisabled && Payload::typed(sense.payload()).value(CS::bDisableFlag) == 0 && !disabled.isSet(n);
}

// Publishes a cache or primary LUN's association and LUN numbers; true for
// a primary LUN.
bool publishRole(Schema::LogicalDrive& logicalDrive, bool cacheLun, std::uint64_t other) {
    const unsigned short own = logicalDrive.logicalDriveNumber();
    const unsigned short partner = static_cast<unsigned short>(other);
    publishText(logicalDrive, LD::ATTR_NAME_CACHING_ASSOCIATION,
                cacheLun ? LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN : LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    const char* first = cacheLun ? LD::ATTR_NAME_PRIMARY_LUN : LD::ATTR_NAME_CACHE_LUN;
    const char* second = cacheLun ? LD::ATTR_NAME_CACHE_LUN : LD::ATTR_NAME_PRIMARY_LUN;
    publishValue(logicalDrive, first, Core::AttributeValue(partner));
    publishValue(logicalDrive, second, Core::AttributeValue(own));
    return !cacheLun;
}

// The supported path; true when the drive is the cached primary of a pair.
bool supportedPath(Schema::LogicalDrive& logicalDrive, const Payload::Typed<C>& c,
                   const Common::shared_ptr<Core::Device>& controller) {
    const std::uint64_t bits = c.value(C::bLUCacheBits);
    if (bits == 0) {
        publishText(logicalDrive, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
        return false;
    }
    const bool cacheLun = (bits & 0x01u) != 0;
    const bool primaryLun = (bits & 0x02u) != 0;
    SenseControllerCacheConfigStatistics statistics(logicalDrive.logicalDriveNumber());
    if (statistics(logicalDrive)) {
        Payload::Typed<Stats> st(static_cast<const void*>(statistics.payload().bytes()), statistics.payload().getSize());
        const std::uint64_t state = st.value(Stats::bCacheState);
        const bool destroyed = state == 16;
        if (!destroyed || cacheLun)
            publishText(logicalDrive, LD::ATTR_NAME_LU_CACHE_STATE,
                        lookUp(kCacheStates, state, LD::ATTR_VALUE_LU_CACHE_STATE_UNKNOWN));
        if (!destroyed || cacheLun) {
            const std::uint32_t dirty = static_cast<std::uint32_t>(st.value(Stats::dwDirtyCacheLines));
            const std::uint32_t starting = static_cast<std::uint32_t>(st.value(Stats::dwStartingDirtyCacheLines));
            if (cacheLun || primaryLun)
                publishText(logicalDrive, LD::ATTR_NAME_DIRTY_CACHE_LINES, decimal(dirty));
            if (starting != 0) {
                publishText(logicalDrive, LD::ATTR_NAME_STARTING_DIRTY_CACHE_LINES, decimal(starting));
                publishText(logicalDrive, LD::ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT,
                            LogicalDriveInfo::fixed((static_cast<double>(starting) - static_cast<double>(dirty)) /
                                                    static_cast<double>(starting)));
            }
        }
        if (destroyed) {
            if (primaryLun)
                publishText(logicalDrive, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
            return false;
        }
    }
    if (!cacheLun && !primaryLun)
        return false;
    const bool cached = publishRole(logicalDrive, cacheLun, c.value(C::wLUCacheOtherUnitNumber));
    const char* algorithm = lookUp(kAlgorithms, c.value(C::bLUCacheCachingAlgorithm), LD::ATTR_VALUE_CACHE_ALGORITHM_UNKNOWN);
    publishText(logicalDrive, LD::ATTR_NAME_CACHE_WRITE_POLICY,
                lookUp(kWritePolicies, c.value(C::bLUCacheWritePolicy), LD::ATTR_VALUE_CACHE_WRITE_POLICY_UNKNOWN));
    const unsigned short cacheUnit =
        primaryLun ? static_cast<unsigned short>(c.value(C::wLUCacheOtherUnitNumber)) : logicalDrive.logicalDriveNumber();
    SenseControllerCacheConfigSettings settings(cacheUnit);
    if (settings(logicalDrive) && !controllerIs(controller, AC::ATTR_NAME_SSD_CACHING_VERSION, "1")) {
        Payload::Typed<Settings> se = Payload::typed(settings.payload());
        publishText(logicalDrive, LD::ATTR_NAME_CACHE_WRITE_POLICY_STATUS,
                    lookUp(kPolicyReasons, se.value(Settings::bWritePolicyReason), LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_UNKNOWN));
        publishText(logicalDrive, LD::ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED,
                    lookUp(kRequestedPolicies, se.value(Settings::bRequestedWritePolicy),
                           LD::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_UNKNOWN));
    }
    publishText(logicalDrive, LD::ATTR_NAME_CACHE_ALGORITHM, algorithm);
    publishValue(logicalDrive, LD::ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB,
            Core::AttributeValue(static_cast<std::uint32_t>(c.value(C::dwCacheLineSizeBlocks) >> 1)));
    return cached;
}

// Without SSD caching support only the recorded role and policy are shown.
bool unsupportedPath(Schema::LogicalDrive& logicalDrive, const Payload::Typed<C>& c) {
    const std::uint64_t bits = c.value(C::bLUCacheBits);
    if (c.value(C::dwFixedStructureLength) <= 268 || bits == 0) {
        publishText(logicalDrive, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
        return false;
    }
    if ((bits & 0x03u) == 0)
        return false;
    const bool cached = publishRole(logicalDrive, (bits & 0x01u) != 0, c.value(C::wLUCacheOtherUnitNumber));
    publishText(logicalDrive, LD::ATTR_NAME_CACHE_WRITE_POLICY,
                lookUp(kWritePolicies, c.value(C::bLUCacheWritePolicy), LD::ATTR_VALUE_CACHE_WRITE_POLICY_UNKNOWN));
    return cached;
}

} // namespace

void ReadLogicalDriveInfo::publishAcceleratorInfo(Schema::LogicalDrive& logicalDrive, const Config& config) {
    Payload::Typed<C> c = Payload::typed(config);
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(logicalDrive.getDevicePtr());
    const bool permanentlyDisabled =
        controllerIs(controller, AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED);
    const bool accelerator = arrayAccelerator(logicalDrive, permanentlyDisabled);
    publishText(logicalDrive, LD::ATTR_NAME_ARRAY_ACCELERATOR,
                accelerator ? LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED : LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED);
    for (const char* name : kCleared)
        logicalDrive.Clear(name);
    const bool cached = controllerIs(controller, AC::ATTR_NAME_SSD_CACHING_SUPPORTED, AC::ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE)
                            ? supportedPath(logicalDrive, c, controller)
                            : unsupportedPath(logicalDrive, c);
    const char* inEffect = LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_ALL_DISABLED;
    if (cached)
        inEffect = LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE;
    else if (accelerator)
        inEffect = LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE;
    else if ((c.value(C::bMoreUnitFlags) & 0x08u) != 0)
        inEffect = LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS;
    publishText(logicalDrive, LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, inEffect);
}

} // namespace Operations
