#include "config/cache/WriteManageLogicalDriveAcceleration.h"

#include <algorithm>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/cache/CacheEnabledMap.h"
#include "config/create/CreateNames.h"
#include "config/SharedTransformationFilters.h"
#include "config/cache/WriteManageArrayAccelerator.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CAR = Interface::ConfigMod::Array;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace ZR = Interface::ZELTMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG LC;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const unsigned int kIoBypassBit = 0x08;
const unsigned int kAdvancedWriteBit = 0x20;

const char* const kSsdInterfaces[] = {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD,
                                      PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K};
const char* const kRefusedArrayTypes[] = {AR::ATTR_VALUE_ARRAY_TYPE_CACHE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY,
                                          AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP,
                                          AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN};

template <std::size_t N>
bool hasOneOf(const Core::Device& device, const char* name, const char* const (&values)[N]) {
    for (const char* value : values)
        if (device.hasAttributeAndIs(name, value))
            return true;
    return false;
}

bool isPrimaryVolume(const DevicePtr& drive) {
    return drive->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
}

bool isAccelerated(const Core::Device& array) {
    return array.hasAttributeAndIs(AR::ATTR_NAME_ACCELERATION_MODE, AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH);
}

Core::FilterReturn refused(const char* reason, const char* comment, const char* advice = nullptr) {
    Core::FilterReturn verdict;
    verdict = reason;
    if (comment != nullptr)
        verdict.Comment(comment);
    if (advice != nullptr)
        verdict.Advice(advice);
    return verdict;
}

// The array's own checks, between the shared encryption check and the
// shared logical-drive status check.
Core::FilterReturn arrayChecks(const DevicePtr& array) {
    if (!hasOneOf(*array, AR::ATTR_NAME_INTERFACE, kSsdInterfaces))
        return refused(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_TO_HDD_ARRAYS,
                       "The operation is only applicable to SSDs/NVMEs");
    if (hasOneOf(*array, AR::ATTR_NAME_ARRAY_TYPE, kRefusedArrayTypes))
        return refused(R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
                       "The array is the wrong type; ATTR_NAME_ARRAY_TYPE cannot be CACHE, SET_PRIMARY, SET_BACKUP or "
                       "SET_BACKUP_ORPHAN");
    Core::DeviceList drives = logicalDriveFinder(array);
    if (std::any_of(drives.begin(), drives.end(), isPrimaryVolume))
        return refused(R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
                       "Cannot enable DORVEX on a cached primary volume");
    if (array->hasAttribute(AR::ATTR_NAME_STATUS) && !array->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_OK))
        return refused(array->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)
                           ? R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE
                           : R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK,
                       nullptr);
    return Core::FilterReturn();
}

class WriteManageLogicalDriveAccelerationFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override {
        DevicePtr controller = arrayControllerFinder(array);
        if (controller.get() == nullptr || controller->hasAttributeAndIsFalse(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED))
            return refused(ZR::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, nullptr);
        Core::FilterReturn verdict = FilterSEDIssues().apply(array);
        if (!verdict)
            return verdict;
        if (!controller->hasAttributeAndIs(AC::ATTR_NAME_IO_BYPASS_SUPPORTED, AC::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE))
            return refused(ZR::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, "IO Bypass is not supported on the controller",
                           "Upgrade to FW and OS Drivers that support Dorvex");
        verdict = arrayChecks(array);
        if (verdict)
            verdict = FilterArrayLDStatus().apply(array);
        if (verdict && array->hasAttributeAndIs(AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING;
        if (verdict)
            verdict = FilterControllerStatus().apply(controller);
        if (verdict)
            verdict = FilterOFAStatus(1).apply(controller);
        return verdict;
    }
};

CapabilityPtr stringClass(const char* name) {
    return CapabilityPtr(new CapabilityClass(Core::AttributeValue(name), Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                             Core::AttributeValue(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                             Core::AttributeValue(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                             Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

void offer(Core::Capability& cls, const char* value, bool isDefault) {
    cls.Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(value), isDefault, false)));
}

unsigned long long dataOffsetOf(const DevicePtr& drive) {
    unsigned long long offset = 0;
    Conversion::toNumber<unsigned long long>(offset, drive->getValueFor(LD::ATTR_NAME_DATA_OFFSET));
    return offset;
}

// The caching logical drives of the array's cached primaries go only when
// they are the last ones by data offset on the caching array.
Core::OperationReturn removeCachingPairs(Schema::Array& array, const DevicePtr& controller, BMICDevice& access) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    Common::list<std::string> primaries;
    Core::DeviceList drives = logicalDriveFinder(array.getDevicePtr());
    for (const DevicePtr& d : drives)
        if (isPrimaryVolume(d))
            primaries.push_back(d->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
    if (primaries.empty())
        return ret;
    Core::DeviceList cacheArrays;
    Schema::findDown(controller, TYPE, AR::ATTR_VALUE_TYPE_ARRAY, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE,
                     cacheArrays);
    if (cacheArrays.empty())
        return ret;
    Core::DeviceList caches = logicalDriveFinder(cacheArrays.front());
    Common::sort(caches.begin(), caches.end(),
                 [](const DevicePtr& a, const DevicePtr& b) { return dataOffsetOf(a) > dataOffsetOf(b); });
    Core::DeviceList chosen;
    for (auto c = caches.begin(); c != caches.end() && chosen.size() < primaries.size(); ++c) {
        if (!(*c)->hasAttribute(LD::ATTR_NAME_PRIMARY_LUN) ||
            std::find(primaries.begin(), primaries.end(), (*c)->getValueFor(LD::ATTR_NAME_PRIMARY_LUN)) == primaries.end())
            return ret;
        chosen.push_back(*c);
    }
    if (chosen.size() != primaries.size())
        return ret;
    for (const DevicePtr& c : chosen) {
        ret = Schema::LogicalDrive::deleteLuns(*c, access, true, false);
        if (!ret)
            return ret;
    }
    return ret;
}

// Each logical drive's configuration block with the bypass bits set or
// cleared. A drive whose sense fails is skipped and the failure kept in
// `failed`, so that it is not reported as success; the other drives go on.
void rewriteConfigurations(const Common::list<unsigned short>& numbers, bool setBits, const DevicePtr& controller,
                           BMICDevice& access, Core::OperationReturn& ret, Core::OperationReturn& failed) {
    const unsigned int mask =
        controller->hasAttributeAndIsTrue(AC::ATTR_NAME_IO_ACCEL_ADVANCED_WRITES_SUPPORTED) ? kIoBypassBit | kAdvancedWriteBit : kIoBypassBit;
    for (unsigned short number : numbers) {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
        Core::OperationReturn sensed(Status::ATTR_VALUE_STATUS_SUCCESS);
        if (!DeviceCommandReturn::executeCommand(sense, access, sensed) || !sensed) {
            if (failed)
                failed = sensed;
            continue;
        }
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> block = sense.payload();
        Payload::Typed<LC> fields = Payload::typed(block);
        const unsigned int flags = static_cast<unsigned int>(fields.value(LC::bMoreUnitFlags));
        fields.set(LC::bMoreUnitFlags, (setBits ? flags | mask : flags & ~mask) & 0xFFu);
        Schema::LogicalDrive::Stamp(controller, access, block);
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, *block);
        DeviceCommandReturn::executeCommand(set, access, ret);
    }
}

// A failed cache-state update is kept in `failed`, not reported as success.
void updateCacheState(const DevicePtr& controller, bool enable, Common::list<unsigned short>& numbers,
                      Core::OperationReturn& failed) {
    Core::OperationReturn update = WriteManageLogicalDriveAcceleration::UpdateControllerCacheState(controller, enable, numbers);
    if (!update && failed)
        failed = update;
}

} // namespace

WriteManageLogicalDriveAcceleration::WriteManageLogicalDriveAcceleration() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteManageLogicalDriveAcceleration::~WriteManageLogicalDriveAcceleration() {}

std::string WriteManageLogicalDriveAcceleration::nameImpl() const {
    return CAR::OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION;
}

unsigned int WriteManageLogicalDriveAcceleration::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageLogicalDriveAcceleration::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteManageLogicalDriveAccelerationFilter());
}

Common::shared_ptr<Core::Capability> WriteManageLogicalDriveAcceleration::getCapabilityPtr(DevicePtr array) {
    CapabilityPtr root(new Core::Capability());
    if (array.get() == nullptr)
        return root;
    DevicePtr controller = arrayControllerFinder(array);
    const bool accelerated = isAccelerated(*array);
    CapabilityPtr mode = stringClass(AR::ATTR_NAME_ACCELERATION_MODE);
    offer(*mode, accelerated ? AR::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT : AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH, true);
    if (accelerated && !(controller.get() && controller->hasAttributeAndIsFalse(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED))) {
        CapabilityPtr cache = stringClass(LD::ATTR_NAME_ARRAY_ACCELERATOR);
        offer(*cache, LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, true);
        offer(*cache, LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED, false);
        root->Subscribe(cache);
    }
    root->Subscribe(mode);
    return root;
}

Core::OperationReturn WriteManageLogicalDriveAcceleration::visit(Schema::Array& array) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr controller = arrayControllerFinder(array.getDevicePtr());
    BMICDevice* access = dynamic_cast<BMICDevice*>(controller.get());
    if (access == nullptr)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    const bool current = isAccelerated(array);
    bool requested = !current;
    if (hasArgument(AR::ATTR_NAME_ACCELERATION_MODE)) {
        const std::string mode = getArgValue(AR::ATTR_NAME_ACCELERATION_MODE);
        if (mode != AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH && mode != AR::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AR::ATTR_NAME_ACCELERATION_MODE, ret);
            return ret;
        }
        requested = mode == AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH;
    }
    const bool cache = !requested && hasArgument(LD::ATTR_NAME_ARRAY_ACCELERATOR) &&
                       getArgValue(LD::ATTR_NAME_ARRAY_ACCELERATOR) == LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED;
    array.isAcceleratedIOMode(requested);
    Common::list<unsigned short> numbers;
    Core::DeviceList drives = logicalDriveFinder(array.getDevicePtr());
    for (const DevicePtr& d : drives)
        numbers.push_back(Conversion::toNumber<unsigned short>(d->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)));

    if (current && requested)
        return ret;
    // Failures the steps go on past; the visit reports the first at its end.
    Core::OperationReturn failed(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (requested) {
        ret = removeCachingPairs(array, controller, *access);
        if (!ret)
            return ret;
        updateCacheState(controller, false, numbers, failed);
        rewriteConfigurations(numbers, true, controller, *access, ret, failed);
    } else {
        if (current)
            rewriteConfigurations(numbers, false, controller, *access, ret, failed);
        if (ret)
            updateCacheState(controller, cache, numbers, failed);
        if (ret)
            WriteManageArrayAccelerator::AdjustCacheRatioToIncrement(controller, *access, ret);
    }
    if (ret && !failed)
        ret = failed;
    return ret;
}

Core::OperationReturn WriteManageLogicalDriveAcceleration::UpdateControllerCacheState(DevicePtr controller, bool enable,
                                                                                     Common::list<unsigned short>& logicalDrives) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice* access = dynamic_cast<BMICDevice*>(controller.get());
    if (access == nullptr)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, *access, result) || !result)
        return result;
    Common::copy_ptr<_CACHE_CONFIG_STATUS> status = sense.payload();
    if (!CacheEnabledMap::fits(status))
        return Core::OperationReturn(LD::ATTR_VALUE_STATUS_FAILED);
    CacheDisabledLogicalDriveMap map(*access, status);
    map.InitializeDriveMap();
    WriteManageArrayAccelerator::CreateCachingEnabledList(controller, map, true);
    for (unsigned short n : logicalDrives) {
        if (enable)
            map.set(n);
        else
            map.clear(n);
    }
    CacheEnabledMap::store(map, status);
    SetControllerCommand<SetControllerCacheConfigStatusTrait> set(*status);
    DeviceCommandReturn::executeCommand(set, *access, result);
    return result;
}

} // namespace Operations
