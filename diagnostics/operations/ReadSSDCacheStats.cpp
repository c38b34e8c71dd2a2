#include "diagnostics/operations/ReadSSDCacheStats.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "command/PayloadStructures.h"
#include "command/ReaderCommands.h"
#include "core/Filter.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace DL = Interface::DiagnosticMod::LogicalDrive;
typedef Payload::Layout::_LU_CACHE_STATS Stats;

// Above this indicator the block carries its own totals and the locked misses.
const std::uint64_t kPlainBlockIndicator = 98;

class ReadSSDCacheStatsFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
        if (!controller || !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_ENABLED)) {
            verdict = Interface::DiagnosticMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED;
            return verdict;
        }
        if (!device->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) &&
            !device->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

// One direction's figures: its counters in the block and its names.
struct Direction {
    typedef Payload::Field<Stats, Payload::Kind::QWORD> Counter;
    Counter hits, doLoad, loading, skip, locked, total;
    const char *hitsName, *doLoadName, *loadingName, *skipName, *lockedName, *totalName, *rateName;
};

void publish(Core::OperationReturn& result, const char* name, const std::string& text) {
    Core::AttributePublisher::Publish(result, Core::Attribute(name, Core::AttributeValue(text)), false);
}

void publishDirection(Core::OperationReturn& result, const Payload::Typed<Stats>& block, bool extended,
                      const Direction& d) {
    const std::uint64_t hits = block.value(d.hits);
    const std::uint64_t doLoad = block.value(d.doLoad), loading = block.value(d.loading), skip = block.value(d.skip);
    publish(result, d.hitsName, Conversion::toString(hits));
    publish(result, d.doLoadName, Conversion::toString(doLoad));
    publish(result, d.loadingName, Conversion::toString(loading));
    publish(result, d.skipName, Conversion::toString(skip));
    if (extended)
        publish(result, d.lockedName, Conversion::toString(block.value(d.locked)));
    const std::uint64_t total = extended ? block.value(d.total) : doLoad + loading + skip;
    publish(result, d.totalName, Conversion::toString(total));
    const std::uint64_t denominator = hits + total;
    if (denominator == 0)
        return;
    char rate[64];
    std::snprintf(rate, sizeof rate, "%f", static_cast<double>(hits) / static_cast<double>(denominator) * 100.0);
    publish(result, d.rateName, rate);
}

} // namespace

ReadSSDCacheStats::ReadSSDCacheStats() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

ReadSSDCacheStats::~ReadSSDCacheStats() {}

std::string ReadSSDCacheStats::nameImpl() const { return DL::OPERATION_READ_SSD_CACHE_STATS; }

unsigned int ReadSSDCacheStats::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> ReadSSDCacheStats::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadSSDCacheStatsFilter());
}

Core::OperationReturn ReadSSDCacheStats::visit(Schema::LogicalDrive& drive) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    unsigned short number = drive.logicalDriveNumber();
    if (drive.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN))
        number = static_cast<unsigned short>(std::strtol(drive.getValueFor(LD::ATTR_NAME_CACHE_LUN).c_str(), nullptr, 10));
    SenseControllerCacheConfigStatistics statistics(number);
    statistics.PassThrough(true);
    if (!statistics(drive))
        return result;
    const Payload::Typed<Stats> block(static_cast<const void*>(statistics.payload().bytes()),
                                      statistics.payload().getSize());
    const bool extended = block.value(Stats::wValidDataLength) > kPlainBlockIndicator;
    static const Direction kRead = {Stats::qwReadCacheHits,        Stats::qwReadCacheMissDoLoad,
                                    Stats::qwReadCacheMissLoading, Stats::qwReadCacheMissSkip,
                                    Stats::qwReadCacheMissLocked,  Stats::qwReadCacheMissTotal,
                                    DL::ATTR_NAME_READ_CACHE_HITS, DL::ATTR_NAME_READ_CACHE_MISSES_DO_LOAD,
                                    DL::ATTR_NAME_READ_CACHE_MISSES_LOADING, DL::ATTR_NAME_READ_CACHE_MISSES_SKIP,
                                    DL::ATTR_NAME_READ_CACHE_MISSES_LOCKED, DL::ATTR_NAME_READ_CACHE_MISSES_TOTAL,
                                    DL::ATTR_NAME_READ_CACHE_HIT_RATE};
    static const Direction kWrite = {Stats::qwWriteCacheHits,        Stats::qwWriteCacheMissDoLoad,
                                     Stats::qwWriteCacheMissLoading, Stats::qwWriteCacheMissSkip,
                                     Stats::qwWriteCacheMissLocked,  Stats::qwWriteCacheMissTotal,
                                     DL::ATTR_NAME_WRITE_CACHE_HITS, DL::ATTR_NAME_WRITE_CACHE_MISSES_DO_LOAD,
                                     DL::ATTR_NAME_WRITE_CACHE_MISSES_LOADING, DL::ATTR_NAME_WRITE_CACHE_MISSES_SKIP,
                                     DL::ATTR_NAME_WRITE_CACHE_MISSES_LOCKED, DL::ATTR_NAME_WRITE_CACHE_MISSES_TOTAL,
                                     DL::ATTR_NAME_WRITE_CACHE_HIT_RATE};
    publishDirection(result, block, extended, kRead);
    publishDirection(result, block, extended, kWrite);
    return result;
}

} // namespace Operations
