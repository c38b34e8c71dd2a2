#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "foundation/Conversion.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"

namespace Schema {

namespace AC = Interface::StorageMod::ArrayController;

Array::CachingInfo Array::m_cachingInfo[4] = {};
unsigned int Array::m_cachingMemoryAvailable = 0;
unsigned int Array::m_cachingMemoryUsed = 0;
bool Array::m_cachingDataInit = false;
Common::list<unsigned int> Array::m_supportedAlgorithms;

namespace {

unsigned int slotOf(unsigned int algorithm) { return algorithm >= 1 && algorithm <= 4 ? algorithm - 1 : 1; }

struct AlgorithmNames {
    const char* type;
    const char* fixedHeader;
    const char* bytesPerLine;
    const char* dataVolumes;
    const char* cachingBits;
    const char* dataBits;
};

const AlgorithmNames algorithms[4] = {
    {AC::ATTR_NAME_SSD_CACHING_ALGO0_TYPE, AC::ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE,
     AC::ATTR_NAME_SSD_CACHING_ALGO0_BYTES_PER_CACHE_LINE, AC::ATTR_NAME_SSD_CACHING_ALGO0_DATAVOLS_PER_CACHEVOL,
     AC::ATTR_NAME_SSD_CACHING_ALGO0_RUZEVAVIVOL_BITS, AC::ATTR_NAME_SSD_CACHING_ALGO0_MAXDATAVOL_BITS},
    {AC::ATTR_NAME_SSD_CACHING_ALGO1_TYPE, AC::ATTR_NAME_SSD_CACHING_ALGO1_FIXED_HEADER_SIZE,
     AC::ATTR_NAME_SSD_CACHING_ALGO1_BYTES_PER_CACHE_LINE, AC::ATTR_NAME_SSD_CACHING_ALGO1_DATAVOLS_PER_CACHEVOL,
     AC::ATTR_NAME_SSD_CACHING_ALGO1_RUZEVAVIVOL_BITS, AC::ATTR_NAME_SSD_CACHING_ALGO1_MAXDATAVOL_BITS},
    {AC::ATTR_NAME_SSD_CACHING_ALGO2_TYPE, AC::ATTR_NAME_SSD_CACHING_ALGO2_FIXED_HEADER_SIZE,
     AC::ATTR_NAME_SSD_CACHING_ALGO2_BYTES_PER_CACHE_LINE, AC::ATTR_NAME_SSD_CACHING_ALGO2_DATAVOLS_PER_CACHEVOL,
     AC::ATTR_NAME_SSD_CACHING_ALGO2_RUZEVAVIVOL_BITS, AC::ATTR_NAME_SSD_CACHING_ALGO2_MAXDATAVOL_BITS},
    {AC::ATTR_NAME_SSD_CACHING_ALGO3_TYPE, AC::ATTR_NAME_SSD_CACHING_ALGO3_FIXED_HEADER_SIZE,
     AC::ATTR_NAME_SSD_CACHING_ALGO3_BYTES_PER_CACHE_LINE, AC::ATTR_NAME_SSD_CACHING_ALGO3_DATAVOLS_PER_CACHEVOL,
     AC::ATTR_NAME_SSD_CACHING_ALGO3_RUZEVAVIVOL_BITS, AC::ATTR_NAME_SSD_CACHING_ALGO3_MAXDATAVOL_BITS},
};

// b blocks per cache line times 2^k; 64 bits stand for 2^56 - 1.
unsigned long long largestDataVolume(unsigned long long blocksPerLine, unsigned int bits) {
    if (bits == 0)
        return 0;
    if (bits < 64)
        return blocksPerLine << bits;
    return blocksPerLine * 0x00FFFFFFFFFFFFFFull;
}

} // namespace

void Array::UpdateCachingInfo(DevicePtr device) {
    DevicePtr controller = arrayControllerFinder(device);
    if (!controller.get())
        return;
    m_cachingDataInit = true;
    for (CachingInfo& info : m_cachingInfo)
        info = CachingInfo();
    for (const AlgorithmNames& names : algorithms) {
        if (!controller->hasAttribute(names.type))
            continue;
        const unsigned int type = Conversion::toNumber<unsigned int>(controller->getValueFor(names.type));
        if (type == 0)
            continue;
        CachingInfo& info = m_cachingInfo[slotOf(type)];
        info.fixedHeaderSize = Conversion::toNumber<unsigned short>(controller->getValueFor(names.fixedHeader));
        info.bytesPerCacheLine = Conversion::toNumber<unsigned char>(controller->getValueFor(names.bytesPerLine));
        info.dataVolumesPerCachingVolume = Conversion::toNumber<unsigned char>(controller->getValueFor(names.dataVolumes));
        info.maxCachingVolumeBits = Conversion::toNumber<unsigned char>(controller->getValueFor(names.cachingBits));
        info.maxDataVolumeBits = Conversion::toNumber<unsigned char>(controller->getValueFor(names.dataBits));
    }
    m_cachingMemoryAvailable =
        Conversion::toNumber<unsigned int>(controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE));
    m_cachingMemoryUsed = Conversion::toNumber<unsigned int>(controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_MEMORY_USED));
    m_supportedAlgorithms.clear();
    m_supportedAlgorithms.push_back(controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION) == "2" ? 2u : 1u);
}

unsigned long long Array::RuzEvaviLinesByAlgorithm(unsigned int algorithm) {
    const CachingInfo& info = m_cachingInfo[slotOf(algorithm)];
    if (info.bytesPerCacheLine == 0 || info.fixedHeaderSize >= m_cachingMemoryAvailable)
        return 0;
    return static_cast<unsigned long long>(m_cachingMemoryAvailable - info.fixedHeaderSize) / info.bytesPerCacheLine;
}

unsigned long long Array::MaxDataVolumePossibleBlocks(DevicePtr, unsigned int algorithm, unsigned long long cacheLineSize) {
    unsigned long long blocks = 0;
    if (cacheLineSize == 64)
        blocks = 128;
    else if (cacheLineSize == 128)
        blocks = 256;
    else if (cacheLineSize == 256)
        blocks = 512;
    return largestDataVolume(blocks, m_cachingInfo[slotOf(algorithm)].maxDataVolumeBits);
}

unsigned long long Array::MaxDataVolumePossibleIn512BlocksByAlgo(DevicePtr device, unsigned int algorithm) {
    if (!m_cachingDataInit)
        UpdateCachingInfo(device);
    unsigned long long blocks = 128;
    if (device.get() && device->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED))
        blocks = 512;
    else if (device.get() && device->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED))
        blocks = 256;
    return largestDataVolume(blocks, m_cachingInfo[slotOf(algorithm)].maxDataVolumeBits);
}

void Array::ResetCachePctsToDefault(DevicePtr array, Core::OperationReturn& result) {
    BMICDevice* access = dynamic_cast<BMICDevice*>(array.get());
    if (access == nullptr)
        return;
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, *access, result) || !result)
        return;

    typedef Payload::Layout::_CACHE_CONFIG_STATUS L;
    Common::copy_ptr<_CACHE_CONFIG_STATUS> status = sense.payload();
    Payload::Typed<L> fields = Payload::typed(status);
    double read = static_cast<double>(fields.value(L::bDefaultPercentReadCache));
    double write = static_cast<double>(fields.value(L::bDefaultPercentWriteCache));
    if (read == 0 && write == 0) {
        read = 10;
        write = 90;
    }
    DevicePtr controller = arrayControllerFinder(array);
    if (controller.get()) {
        const double limit = ArrayController::calculateMaxWritePercent(controller, ArrayController::NBWC_CHECK_CONTROLLER);
        if (write > limit) {
            write = limit;
            read = 100 - limit;
        }
    }
    const unsigned int shift = static_cast<unsigned int>(fields.value(L::bMemorySizeShiftFactor)) & 31u;
    const unsigned int memory = static_cast<unsigned int>(fields.value(L::wTotalMemorySize));
    const unsigned int total = memory << shift;
    const unsigned short writeSize =
        static_cast<unsigned short>(static_cast<unsigned int>(static_cast<double>(total) * write / 100.0) >> shift);
    fields.set(L::wWriteCacheSize, writeSize);
    fields.set(L::wReadCacheSize, read > 0 ? static_cast<unsigned short>(memory - writeSize) : 0);

    SetControllerCommand<SetControllerCacheConfigStatusTrait> set(*status);
    DeviceCommandReturn::executeCommand(set, *access, result);
}

} // namespace Schema
