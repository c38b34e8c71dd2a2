// The caching volume creation: where it is offered, the data volumes it
// may cache, the size check made before anything is written and the two
// ways of reaching the caching array.

#include "config/cache/WriteCreateCachingLogicalDrive.h"

#include "command/DeviceCommandReturn.h"
#include "config/create/FilterCreateLogicalDrive.h"
#include "config/SharedTransformationFilters.h"
#include "config/cache/SsdCachingArguments.h"
#include "config/cache/SsdCachingNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;
using SsdCachingArguments::kSmallestVolume;

bool isOfType(const DevicePtr& device, const char* type) {
    return device.get() != nullptr && device->hasAttributeAndIs(Dev::ATTR_NAME_TYPE, type);
}

DevicePtr cachingArrayBelow(const DevicePtr& root) {
    return root.get() != nullptr ? Schema::findFirstDown(root, SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE) : DevicePtr();
}

// A later refusal replaces an earlier one whole.
void refuse(Core::FilterReturn& verdict, const char* reason, const char* comment = nullptr, const char* advice = nullptr) {
    verdict = Core::FilterReturn();
    verdict = reason;
    if (comment != nullptr)
        verdict.Comment(comment);
    if (advice != nullptr)
        verdict.Advice(advice);
}

Core::OperationReturn failure(const char* reason) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(std::string(reason))));
    return result;
}

class WriteCreateCachingLogicalDriveFilter : public FilterCreateLogicalDrive {
public:
    WriteCreateCachingLogicalDriveFilter() : FilterCreateLogicalDrive(false, true) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override;

private:
    void dataVolumeChecks(const DevicePtr& device, const DevicePtr& controller, Core::FilterReturn& verdict) const;
    void cachingArrayChecks(const DevicePtr& device, const DevicePtr& controller,
                            WriteCreateCachingLogicalDrive::Algorithm algorithm, Core::FilterReturn& verdict) const;
};

void WriteCreateCachingLogicalDriveFilter::dataVolumeChecks(const DevicePtr& device, const DevicePtr& controller,
                                                            Core::FilterReturn& verdict) const {
    const DevicePtr cachingArray = cachingArrayBelow(controller);
    if (cachingArray.get() == nullptr) {
        refuse(verdict, CLD::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHING_ARRAY);
        return;
    }
    verdict = FilterCreateLogicalDrive(false, true).apply(cachingArray);
    if (!verdict)
        return;
    struct Check {
        bool refused;
        const char* reason;
    };
    const Core::Device& d = *device;
    const Check checks[] = {
        {!d.hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK), Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
        {!d.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE),
         CLD::ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CACHED},
        {!d.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA),
         CLD::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_PRIMARY_VOLUME},
        {d.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS),
         CLD::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED_WITH_IO_BYPASS},
        {d.getValueFor(LD::ATTR_NAME_BLOCK_SIZE) == "4096" && !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_4K_DATA_VOLS_SUPPORTED),
         CLD::ATTR_VALUE_UNAVAILABLE_REASON_4K_DATA_VOLUMES_NOT_CACHEABLE},
    };
    for (const Check& check : checks)
        if (check.refused) {
            refuse(verdict, check.reason);
            return;
        }
    WriteCreateLogicalDrive::UpdateCachingInfo(controller);
    const unsigned long long blocks = Common::toQWord(d.getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS));
    if (blocks > WriteCreateCachingLogicalDrive::RuzEvavidDataVolumePossibleBlocks(controller))
        refuse(verdict, CLD::ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_BIG);
    if (blocks < kSmallestVolume)
        refuse(verdict, CLD::ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_SMALL);
    if (!verdict)
        return;
    const DevicePtr array = d.pParent();
    if (array.get() != nullptr && array->hasAttributeAndIsTrue(SA::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR))
        refuse(verdict, CLD::ATTR_VALUE_UNAVAILABLE_REASON_BOOT_CONNECTOR_VOLUMES_NOT_CACHEABLE);
}

void WriteCreateCachingLogicalDriveFilter::cachingArrayChecks(const DevicePtr& device, const DevicePtr& controller,
                                                              WriteCreateCachingLogicalDrive::Algorithm algorithm,
                                                              Core::FilterReturn& verdict) const {
    WriteCreateLogicalDrive::UpdateCachingInfo(controller);
    const unsigned long long largest = WriteCreateCachingLogicalDrive::RuzEvavidDataVolumePossibleBlocks(controller);
    bool found = false;
    const Core::DeviceList drives = logicalDriveFinder(controller);
    for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end() && !found; ++d)
        found = SsdCachingArguments::isCacheableVolume(*d, controller, largest, true, true);
    if (!found) {
        refuse(verdict, CLD::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES,
               "No data volumes found to cache - may be too big or too small to cache");
        return;
    }
    verdict = FilterCreateLogicalDrive::applyImpl(device);
    if (!verdict)
        return;
    if (WriteCreateLogicalDrive::RuzEvaviVolumeSizeBlocks(controller, algorithm, 64) < kSmallestVolume &&
        WriteCreateLogicalDrive::RuzEvaviVolumeSizeBlocks(controller, algorithm, 256) < kSmallestVolume)
        refuse(verdict, CLD::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_MEMORY_EXHAUSTED);
}

Core::FilterReturn WriteCreateCachingLogicalDriveFilter::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    const DevicePtr controller = arrayControllerFinder(device);
    if (controller.get() == nullptr) {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
        return verdict;
    }
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_SSD_CACHING_SUPPORTED, AC::ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE))
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    if (verdict)
        WriteCreateCachingLogicalDrive::UpdateAlgorithmList(controller);
    if (verdict)
        verdict = FilterCacheStatus(true).apply(controller);
    if (controller->hasAttribute(AC::ATTR_NAME_CACHE_ARRAY_COUNT) &&
        Common::toWord(controller->getValueFor(AC::ATTR_NAME_CACHE_ARRAY_COUNT)) > 1)
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_MULTIPLE_CACHE_ARRAYS,
               "The array controller currently has more than one Lunvale array", "Delete one or more Lunvales on this controller");
    const WriteCreateCachingLogicalDrive::Algorithm algorithm = SsdCachingArguments::defaultAlgorithm(controller);
    if (!verdict)
        return verdict;
    const bool onArray = isOfType(device, SA::ATTR_VALUE_TYPE_ARRAY);
    if (onArray && !device->hasAttributeAndIs(SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE))
        refuse(verdict, CLD::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_ARRAY);
    if (verdict && isOfType(device, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
        dataVolumeChecks(device, controller, verdict);
    if (verdict && onArray)
        cachingArrayChecks(device, controller, algorithm, verdict);
    const Core::DeviceList drives = logicalDriveFinder(controller);
    for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end(); ++d)
        if ((*d)->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE) &&
            (*d)->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK) &&
            (*d)->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE)) {
            refuse(verdict, CLD::ATTR_VALUE_UNAVAILABLE_REASON_ORPHANED_CACHE_VOLUME, "Orphaned cache volume exists and should be deleted.");
            break;
        }
    if (verdict) {
        const Common::shared_ptr<Core::Capability> tree = WriteCreateCachingLogicalDrive::getCapabilityPtrStatic(device);
        if (tree.get() == nullptr || tree->beginChild() == tree->endChild())
            refuse(verdict, CLD::ATTR_VALUE_UNAVAILABLE_REASON_NO_VALID_RAID_LEVELS_FOR_THIS_ARRAY,
                   "No valid caching LU RAID level for this array.");
    }
    return verdict;
}

} // namespace

Common::list<WriteCreateCachingLogicalDrive::Algorithm> WriteCreateCachingLogicalDrive::m_supportedAlgorithms;

WriteCreateCachingLogicalDrive::WriteCreateCachingLogicalDrive() { m_isCachingVolume = true; }

std::string WriteCreateCachingLogicalDrive::nameImpl() const {
    return Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteCreateCachingLogicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteCreateCachingLogicalDriveFilter());
}

WriteCreateLogicalDrive::CapabilityPtr WriteCreateCachingLogicalDrive::getCapabilityPtr(DevicePtr device) {
    return getCapabilityPtrStatic(device);
}

void WriteCreateCachingLogicalDrive::UpdateAlgorithmList(DevicePtr controller) {
    m_supportedAlgorithms.clear();
    const bool second = controller.get() != nullptr && controller->getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION) == "2";
    m_supportedAlgorithms.push_back(second ? SetSSDCacheConfigCreate::CACHING_ALGORITHM_HASHING2
                                           : SetSSDCacheConfigCreate::CACHING_ALGORITHM_HASHING);
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAcousticDebug) {
        m_supportedAlgorithms.push_back(SetSSDCacheConfigCreate::CACHING_ALGORITHM_SIMPLE);
        m_supportedAlgorithms.push_back(SetSSDCacheConfigCreate::CACHING_ALGORITHM_REGIONAL);
    }
}

unsigned long long WriteCreateCachingLogicalDrive::RuzEvavidDataVolumePossibleBlocks(DevicePtr controller) {
    unsigned long long largest = 0;
    for (Algorithm algorithm : m_supportedAlgorithms) {
        if (RuzEvaviLinesByAlgorithm(algorithm) < 64)
            continue;
        const unsigned long long blocks = Schema::Array::MaxDataVolumePossibleIn512BlocksByAlgo(controller, algorithm);
        if (blocks > largest)
            largest = blocks;
    }
    return largest;
}

Core::OperationReturn WriteCreateCachingLogicalDrive::HasValidDataVolumeSize(DevicePtr device) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const bool onArray = isOfType(device, SA::ATTR_VALUE_TYPE_ARRAY);
    if (onArray && !hasArgument(LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE, result);
        return result;
    }
    const DevicePtr controller = arrayControllerFinder(device);
    DevicePtr data = device;
    if (onArray) {
        data = DevicePtr();
        Core::DeviceList found;
        if (controller.get() != nullptr)
            Schema::findDown(controller, Dev::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, Dev::ATTR_NAME_UNIQUE_ID,
                             argument(LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE), found);
        if (!found.empty())
            data = found.front();
    }
    // A data volume that is no logical drive cannot be cached.
    if (data.get() == nullptr) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, LD::ATTR_NAME_PRIMARY_LUN_TO_CACHE, result);
        return result;
    }
    const unsigned long long sizeKiB = Common::toQWord(data->getValueFor(LD::ATTR_NAME_VOLUME_SIZE_KB));
    const unsigned long long blockSize = Common::toQWord(data->getValueFor(LD::ATTR_NAME_BLOCK_SIZE));
    unsigned long long limit = RuzEvavidDataVolumePossibleBlocks(controller) * blockSize / 1024u;
    const unsigned long long requested =
        hasArgument(LD::ATTR_NAME_CACHE_LINE_SIZE_KB) ? Common::toQWord(argument(LD::ATTR_NAME_CACHE_LINE_SIZE_KB)) : 64;
    unsigned long long largestLine = 64;
    if (controller.get() != nullptr && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED))
        largestLine = 128;
    if (controller.get() != nullptr && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED))
        largestLine = 256;
    // A line of 0 or above the largest would divide by zero.
    if (requested == 0 || requested > largestLine) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, LD::ATTR_NAME_CACHE_LINE_SIZE_KB, result);
        return result;
    }
    limit /= largestLine / requested;
    if (sizeKiB > limit)
        return failure(CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_DATA_VOLUME_TOO_LARGE);
    return result;
}

Core::OperationReturn WriteCreateCachingLogicalDrive::visit(Schema::Array& array) {
    m_primaryLunFromArgument = true;
    const Core::OperationReturn checked = HasValidDataVolumeSize(array.getDevicePtr());
    if (!checked)
        return checked;
    return WriteCreateLogicalDrive::visit(array);
}

Core::OperationReturn WriteCreateCachingLogicalDrive::visit(Schema::LogicalDrive& logicalDrive) {
    m_primaryLunFromArgument = false;
    m_primaryLunNumber = logicalDrive.logicalDriveNumber();
    const Core::OperationReturn checked = HasValidDataVolumeSize(logicalDrive.getDevicePtr());
    if (!checked)
        return checked;
    Schema::Array* cachingArray = dynamic_cast<Schema::Array*>(cachingArrayBelow(storageSystemFinder(logicalDrive.getDevicePtr())).get());
    if (cachingArray == nullptr)
        return failure(Status::ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR);
    return WriteCreateLogicalDrive::visit(*cachingArray);
}

} // namespace Operations
