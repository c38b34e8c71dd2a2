#include "config/change/WriteDeleteArray.h"

#include <set>

#include "config/change/DeletionNames.h"
#include "config/SharedTransformationFilters.h"
#include "config/change/WriteDeleteLogicalDrive.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace {

namespace SAC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

bool isCacheArray(const Core::Device& array) { return array.hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE); }

bool isWriteBack(const DevicePtr& drive) {
    return drive->hasAttributeAndIs(LD::ATTR_NAME_CACHE_WRITE_POLICY, LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK);
}

unsigned long long dataOffset(const DevicePtr& drive) {
    unsigned long long offset = 0;
    Conversion::toNumber<unsigned long long>(offset, drive->getValueFor(LD::ATTR_NAME_DATA_OFFSET));
    return offset;
}

// The caches at the end of the caching array must be exactly those of the
// array's primary logical drives.
bool cacheOrderHolds(const DevicePtr& array, const std::set<std::string>& primaries) {
    DevicePtr system = storageSystemFinder(array);
    if (!system.get())
        return true;
    Core::DeviceList arrays;
    Core::DeviceList caches;
    Schema::findDown(system, TYPE, AR::ATTR_VALUE_TYPE_ARRAY, arrays);
    Schema::findDown(system, TYPE, AR::ATTR_VALUE_TYPE_ARRAY, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE, caches);
    if (caches.empty() || arrays.size() <= 2)
        return true;
    Core::DeviceList cacheDrives = logicalDriveFinder(caches.front());
    Common::sort(cacheDrives.begin(), cacheDrives.end(),
                 [](const DevicePtr& a, const DevicePtr& b) { return dataOffset(a) > dataOffset(b); });
    std::size_t matched = 0;
    for (auto d = cacheDrives.begin(); d != cacheDrives.end() && matched < primaries.size(); ++d, ++matched)
        if (!(*d)->hasAttribute(LD::ATTR_NAME_PRIMARY_LUN) || primaries.count((*d)->getValueFor(LD::ATTR_NAME_PRIMARY_LUN)) == 0)
            return false;
    return true;
}

class DeleteableArrayFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override {
        Core::FilterReturn verdict = FilterOFAStatus(1).apply(array);
        if (!verdict)
            return verdict;
        Core::DeviceList drives = logicalDriveFinder(array);
        DevicePtr controller = arrayControllerFinder(array);
        if (controller.get())
            verdict = FilterAbnormalVolumeState().apply(controller);
        for (auto d = drives.begin(); verdict && d != drives.end(); ++d) {
            Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(d->get());
            if (drive != nullptr && drive->isLogicalDriveInUse())
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE;
        }
        if (verdict && isCacheArray(*array))
            for (auto d = drives.begin(); verdict && d != drives.end(); ++d)
                if (isWriteBack(*d) &&
                    !(*d)->hasAttributeAndIs(LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP) &&
                    !(*d)->hasAttributeAndIs(LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE))
                    verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK;
        if (!verdict)
            return verdict;
        std::set<std::string> primaries;
        bool writeBackPrimary = false;
        for (const DevicePtr& d : drives)
            if (d->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
                primaries.insert(d->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
                writeBackPrimary = writeBackPrimary || isWriteBack(d);
            }
        if (writeBackPrimary && !(controller.get() && controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_SSD_CACHING_ENABLED))) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE;
            verdict.Comment("The array has a cached primary volume with write policy Writeback, but the controller "
                            "reportsthat SSD Caching is not enabled, so there is no way to break the pairing thus delete "
                            "will fail");
            verdict.Advice("Use Clear Configuration");
            return verdict;
        }
        verdict = FilterSEDIssues().apply(array);
        if (verdict && !primaries.empty() && !cacheOrderHolds(array, primaries))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE;
        return verdict;
    }
};

} // namespace

namespace Operations {

WriteDeleteArray::WriteDeleteArray() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteDeleteArray::~WriteDeleteArray() {}

std::string WriteDeleteArray::nameImpl() const { return Interface::ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY; }

unsigned int WriteDeleteArray::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteDeleteArray::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new DeleteableArrayFilter());
}

Core::OperationReturn WriteDeleteArray::visit(Schema::Array& array) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    // An array without logical drives is not yet on the controller: it
    // leaves the tree and nothing is sent.
    if (logicalDriveFinder(array.getDevicePtr()).empty()) {
        array.isDeleted(true);
        return ret;
    }
    DevicePtr system = storageSystemFinder(array.getDevicePtr());
    const bool cache = isCacheArray(array);
    Core::DeviceList arrays;
    if (system.get())
        Schema::findDown(system, TYPE, AR::ATTR_VALUE_TYPE_ARRAY, arrays);
    bool cacheGone = false;
    if (arrays.size() == 1) {
        ret = WriteDeleteLogicalDrive::ResetDefaults(system, true);
    } else if (arrays.size() == 2 && !cache) {
        for (const DevicePtr& other : arrays) {
            Schema::Array* caching = dynamic_cast<Schema::Array*>(other.get());
            if (caching == nullptr || !isCacheArray(*caching))
                continue;
            ret = visit(*caching);
            if (!ret)
                return ret;
            ret = WriteDeleteLogicalDrive::ResetDefaults(system, true);
            cacheGone = true;
            break;
        }
    }
    if (ret)
        ret = Schema::LogicalDrive::deleteLuns(array, array, true, cacheGone);
    if (ret)
        array.isDeleted(true);
    if (cache)
        Schema::Array::ResetCachePctsToDefault(array.getDevicePtr(), ret);
    return ret;
}

} // namespace Operations
