#include "config/erase/WriteShrinkArray.h"

#include <numeric>

#include "command/DeviceCommandReturn.h"
#include "config/erase/ArrayRepairHelpers.h"
#include "config/erase/ArrayRepairNames.h"
#include "config/DeviceKindFilters.h"
#include "config/SharedTransformationFilters.h"
#include "config/erase/ShrinkRules.h"
#include "config/transform/VirtualArray.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace SAC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Generic = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
using Transformation::numberOf;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

Core::DeviceList logicalDrivesOf(DevicePtr array) {
    Core::DeviceList drives;
    Schema::findDown(array, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, drives);
    return drives;
}

// The least kept count and the step over the array's logical drives; the
// step is kept wide so a least common multiple past 16 bits cannot wrap.
struct CountRule {
    unsigned long long minimum = 1;
    unsigned long long step = 1;
};

CountRule countRule(const Core::DeviceList& drives, unsigned short n, bool removeParityGroups) {
    CountRule rule;
    for (const DevicePtr& d : drives) {
        rule.minimum = std::max<unsigned long long>(rule.minimum, minimumDriveCount(d, n, removeParityGroups));
        const unsigned long long step = moduloDriveCount(d, n, removeParityGroups);
        rule.step = std::lcm(rule.step, step == 0 ? 1ull : step);
    }
    return rule;
}

// Alignment in blocks; a block size of 0 counts as 512 bytes and an
// alignment below one block as one block.
unsigned long long alignmentBlocks(const Core::Device& array) {
    unsigned long long blockSize = 512;
    if (array.hasAttribute(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE) && numberOf(array, SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE) != 0)
        blockSize = numberOf(array, SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE);
    const unsigned long long blocks = numberOf(array, SA::ATTR_NAME_ALIGNMENT_SIZE) / blockSize;
    return blocks == 0 ? 1 : blocks;
}

unsigned long long usablePerDrive(const Core::Device& array) {
    const unsigned long long total = numberOf(array, SA::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE);
    const unsigned long long ris = numberOf(array, SA::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE);
    return total > ris ? total - ris : 0;
}

// The transformation memory holds every logical drive with r drives fewer.
bool memoryAllows(const Core::DeviceList& drives, unsigned short n, unsigned long long r, bool removeParityGroups) {
    for (const DevicePtr& d : drives) {
        const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(d.get());
        if (drive == nullptr)
            continue;
        unsigned char groups = numberOf<unsigned char>(*d, LD::ATTR_NAME_PARITY_GROUP_COUNT);
        if (removeParityGroups && groups > 1 && n / groups != 0)
            groups = static_cast<unsigned char>(groups - r / (n / groups));
        if (!drive->EnoughMemoryToTransform(static_cast<unsigned short>(n - r), "", groups,
                                            numberOf(*d, LD::ATTR_NAME_STRIPE_SIZE_KB)))
            return false;
    }
    return true;
}

// The least and most drives one shrink type may remove, in steps; false
// when the type is refused.
struct Removal {
    unsigned long long fewest = 0;
    unsigned long long most = 0;
    unsigned long long step = 1;
};

bool removalFor(DevicePtr array, unsigned short n, bool removeParityGroups, Removal& out) {
    const Core::DeviceList drives = logicalDrivesOf(array);
    const CountRule rule = countRule(drives, n, removeParityGroups);
    const unsigned long long L = rule.step;
    if (L > n)
        return false;
    const unsigned long long K = L * (n / L);
    const unsigned long long pad = (alignmentBlocks(*array) - 1) * (drives.empty() ? 0 : drives.size() - 1);
    const unsigned long long usable = usablePerDrive(*array);
    unsigned long long m = rule.minimum;
    while (m < K) {
        const unsigned short kept = static_cast<unsigned short>(m);
        if (usable * m >= totalBlocksForDriveCount(array, n, kept, removeParityGroups) + m * pad)
            break;
        m += L;
    }
    unsigned long long r = L;
    while (r < K && !memoryAllows(drives, n, r, removeParityGroups))
        r += L;
    if (r >= K)
        return false;
    const unsigned long long most = m > n ? 0 : L * ((n - m) / L);
    if (n - L < r || most == 0)
        return false;
    out.fewest = r;
    out.most = most;
    out.step = L;
    return true;
}

bool hasParityGroupLevel(DevicePtr array) {
    for (const DevicePtr& d : logicalDrivesOf(array))
        if (d->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_50) || d->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_60))
            return true;
    return false;
}

DevicePtr controllerOf(DevicePtr array) {
    return Schema::findFirstDown(storageSystemFinder(array), TYPE, SAC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

class WriteShrinkArrayFilter : public Core::Filter {
public:
    explicit WriteShrinkArrayFilter(WriteShrinkArray* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        const DevicePtr controller = arrayControllerFinder(device);
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(device.get());
        Core::FilterReturn verdict = FilterIsDataLogicalDevice(false).apply(device);
        if (verdict)
            verdict = FilterIsNotCaching().apply(device);
        if (verdict && (array == nullptr || array->logicalDriveMap().count() == 0))
            verdict = Generic::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN;
        if (verdict)
            verdict = FilterControllerStatus().apply(controller);
        if (verdict)
            verdict = FilterOFAStatus(1).apply(controller);
        if (verdict)
            verdict = FilterTransformationCapable().apply(device);
        if (verdict)
            verdict = FilterArrayTransformationCapable().apply(device);
        if (verdict)
            verdict = FilterExpansionMarketingFeature().apply(device);
        if (verdict)
            verdict = FilterCacheStatus(false).apply(device);
        if (verdict && !device->hasAttributeAndIs(SA::ATTR_NAME_STATUS, SA::ATTR_VALUE_STATUS_OK))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
        if (verdict && device->hasAttributeAndIs(SA::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES,
                                                 SA::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES;
        if (verdict)
            verdict = FilterArrayLDStatus().apply(device);
        if (verdict)
            verdict = FilterArrayLDTransformStatus().apply(device);
        if (!verdict)
            return verdict;
        const CapabilityPtr tree = m_operation->getCapabilityPtr(device);
        if (tree->hasAttribute(Generic::ATTR_NAME_UNAVAILABLE_REASON)) {
            const std::string reason = tree->getValueFor(Generic::ATTR_NAME_UNAVAILABLE_REASON);
            verdict = reason.c_str();
        }
        return verdict;
    }

private:
    WriteShrinkArray* m_operation;
};

} // namespace

WriteShrinkArray::WriteShrinkArray() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteShrinkArray::~WriteShrinkArray() {}

std::string WriteShrinkArray::nameImpl() const { return CA::OPERATION_WRITE_SHRINK_ARRAY; }

unsigned int WriteShrinkArray::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteShrinkArray::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteShrinkArrayFilter(const_cast<WriteShrinkArray*>(this)));
}

CapabilityPtr WriteShrinkArray::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    const Schema::Array* array = dynamic_cast<const Schema::Array*>(device.get());
    if (array == nullptr)
        return root;
    const DevicePtr controller = controllerOf(device);
    const bool mpg = controller.get() != nullptr &&
                     controller->hasAttributeAndIs(SAC::ATTR_NAME_MPG_SUPPORTED, SAC::ATTR_VALUE_MPG_SUPPORTED_TRUE);
    const unsigned short n = static_cast<unsigned short>(array->dataDriveList().count());
    const bool secondType = mpg && hasParityGroupLevel(device);
    const CapabilityPtr types = textClass(CA::ATTR_NAME_SHRINK_TYPE);
    unsigned int offered = 0;
    const struct {
        const char* value;
        bool removeParityGroups;
    } kTypes[] = {{CA::ATTR_VALUE_SHRINK_TYPE_ORIGINAL, false}, {CA::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS, true}};
    for (const auto& type : kTypes) {
        if (type.removeParityGroups && !secondType)
            continue;
        Removal removal;
        if (!removalFor(device, n, type.removeParityGroups, removal)) {
            root->Receive(Core::Attribute(Generic::ATTR_NAME_UNAVAILABLE_REASON,
                                          Core::AttributeValue(std::string(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED))));
            continue;
        }
        const bool isDefault = !type.removeParityGroups || offered == 0;
        CapabilityPtr instance(new CapabilityInstance(Core::AttributeValue(type.value), isDefault, false));
        CapabilityPtr drives = uniqueIdClass();
        for (const DevicePtr& d : associatedDevices(*device, SA::ASSOCIATION_DATA_DRIVE))
            drives->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(d->getValueFor(UNIQUE_ID)), false, false)));
        cardinality(*drives, removal.fewest, removal.most, removal.step);
        instance->Subscribe(drives);
        types->Subscribe(instance);
        ++offered;
    }
    if (offered > 0) {
        root->Clear(Generic::ATTR_NAME_UNAVAILABLE_REASON);
        root->Subscribe(types);
    }
    return root;
}

Core::OperationReturn WriteShrinkArray::visit(Schema::Array& array) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(CA::ATTR_NAME_SHRINK_TYPE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CA::ATTR_NAME_SHRINK_TYPE, ret);
    const DevicePtr device = array.getDevicePtr();
    const DevicePtr controller = storageSystemFinder(device);
    PhysicalDriveMap removed(array);
    for (const std::string& id : absoluteArguments(*this, UNIQUE_ID)) {
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(deviceByUniqueId(controller, id).get());
        if (drive == nullptr) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UNIQUE_ID, ret);
            continue;
        }
        // A number beyond the map is left out of it.
        removed.set(drive->physicalDriveNumber());
    }
    unsigned long long alignment = numberOf(array, SA::ATTR_NAME_ALIGNMENT_SIZE);
    for (const DevicePtr& d : associatedDevices(array, SA::ASSOCIATION_DATA_DRIVE)) {
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(d.get());
        if (drive == nullptr || removed.isSet(drive->physicalDriveNumber()))
            continue;
        const unsigned long long native = numberOf(*d, PD::ATTR_NAME_NATIVE_BLOCK_SIZE);
        alignment = std::lcm(alignment == 0 ? 1ull : alignment, native == 0 ? 1ull : native);
    }
    const bool removeParityGroups = hasArgumentAndIs(CA::ATTR_NAME_SHRINK_TYPE, CA::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS);
    const unsigned long long n = array.dataDriveList().count();
    const unsigned long long k = removed.count();
    const Core::DeviceList drives = logicalDrivesOf(device);
    const CountRule rule = countRule(drives, static_cast<unsigned short>(n), removeParityGroups);
    unsigned long long need = 0;
    for (const DevicePtr& d : drives)
        need += numberOf(*d, LD::ATTR_NAME_TOTAL_BLOCKS);
    const unsigned long long m = rule.minimum;
    const unsigned long long L = rule.step;
    if (ret && (m > n || k > L * ((n - m) / L) || n - k < m || k % L != 0)) {
        ret = failureWith(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS);
    }
    if (ret && usablePerDrive(array) * (n - k) < need) {
        ret = failureWith(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ENOUGH_SPACE_ON_PHYSICAL_DRIVE);
    }
    // Spares too small for what remains leave the tree whatever the checks
    // above gave; a successful save then leaves the array without them.
    if (array.spareDriveList().count() > 0 && !isSpareDriveSizeOK(array, controller, removed)) {
        PhysicalDriveMap none(array.spareDriveList());
        none.clear();
        array.SpareDriveListIs(none);
    }
    if (!ret)
        return ret;
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(device);
    model->Shrink(removed, removeParityGroups, static_cast<unsigned int>(alignment));
    ret = model->save(false);
    VirtualArrayFactory::dispose(model);
    return ret;
}

} // namespace Operations
