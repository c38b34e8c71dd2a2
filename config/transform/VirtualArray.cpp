// The array model: built from the array device, the order of a commit, the
// fit of the whole layout, and the factory that holds the models in use.

#include "config/transform/VirtualArray.h"

#include <cinttypes>
#include <cstdio>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "foundation/Algorithm.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModNames.h"

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace A = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

using Transformation::numberOf;

struct LowerDataOffset {
    bool operator()(const Common::shared_ptr<Core::Device>& a, const Common::shared_ptr<Core::Device>& b) const {
        return numberOf<std::uint64_t>(*a, LD::ATTR_NAME_DATA_OFFSET) <= numberOf<std::uint64_t>(*b, LD::ATTR_NAME_DATA_OFFSET);
    }
};

// Default stripe of one level in blocks, 0 when the controller does not offer it.
unsigned short defaultStripe(const Common::shared_ptr<Core::Capability>& raid, const char* level,
                             unsigned short blockSize) {
    if (!raid || blockSize == 0) return 0;
    const Common::shared_ptr<Core::Capability> instance = raid->findInstanceAttribute(level);
    if (!instance) return 0;
    const Common::shared_ptr<Core::Capability> kib = instance->findChildCapabilityClass(LD::ATTR_NAME_STRIPE_SIZE_KB, false);
    if (!kib) return 0;
    unsigned long long value = 0;
    Conversion::toNumber<unsigned long long>(value, kib->getDefaultInstanceChild(LD::ATTR_NAME_STRIPE_SIZE_KB));
    return static_cast<unsigned short>(value * 1024 / blockSize);
}

} // namespace

VirtualArray::VirtualArray(Common::shared_ptr<Core::Device> array) : m_device(array) {
    const Core::Device& a = *array;
    const BMICDevice* access = dynamic_cast<const BMICDevice*>(array.get());
    if (access != nullptr) {
        m_dataDrives = PhysicalDriveMap(*access);
        m_originalDataDrives = PhysicalDriveMap(*access);
        m_spareDrives = PhysicalDriveMap(*access);
    }
    m_physicalDriveBlockSize = numberOf<unsigned short>(a, A::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE);
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(array);
    readRaidSupport(controller);
    m_alignmentSize = numberOf<std::uint32_t>(a, A::ATTR_NAME_ALIGNMENT_SIZE);
    m_originalBlockSize = m_physicalDriveBlockSize;
    m_reservedBlocksPerDrive = numberOf<std::uint32_t>(a, A::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE);
    m_originalTotalBlocksPerDrive = numberOf<std::uint64_t>(a, A::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE);
    m_blockSize = m_originalBlockSize;
    m_totalBlocksPerDrive = m_originalTotalBlocksPerDrive;

    const Schema::Array* schema = dynamic_cast<const Schema::Array*>(array.get());
    if (schema != nullptr) {
        Transformation::orInto(m_dataDrives, schema->dataDriveList());
        Transformation::orInto(m_originalDataDrives, schema->dataDriveList());
        Transformation::orInto(m_spareDrives, schema->spareDriveList());
    }
    m_originalAcceleratedIOPath = a.getValueFor(A::ATTR_NAME_ACCELERATION_MODE) == A::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH;
    m_acceleratedIOPath = m_originalAcceleratedIOPath;

    Core::DeviceList drives;
    Schema::findDown(array, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, drives);
    Common::sort(drives.begin(), drives.end(), LowerDataOffset());
    const unsigned short count =
        controller.get() != nullptr ? numberOf<unsigned short>(*controller, AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT) : 0;
    for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d) {
        VirtualLogicalDrive drive(*d);
        drive.UpdateVirtualLogicalDriveInfo(m_dataDrives, count);
        m_logicalDrives.push_back(drive);
    }
}

void VirtualArray::readRaidSupport(Common::shared_ptr<Core::Device> controller) {
    if (controller.get() == nullptr) return;
    Common::shared_ptr<Core::DeviceOperation> info = controller->getOperation(AC::OPERATION_READ_ARRAY_CONTROLLER_INFO);
    if (!info) return;
    struct Levels {
        const char* level;
        bool* supported;
        unsigned short* stripe;
    };
    const Levels levels[] = {{LD::ATTR_VALUE_RAID_6, &m_raid6Supported, &m_raid6DefaultStripe},
                             {LD::ATTR_VALUE_RAID_5, &m_raid5Supported, &m_raid5DefaultStripe}};
    Common::shared_ptr<Core::Capability> root = info->getCapabilityPtr(controller);
    const Common::shared_ptr<Core::Capability> raid =
        root ? root->findChildCapabilityClass(LD::ATTR_NAME_RAID, false) : Common::shared_ptr<Core::Capability>();
    for (const Levels& l : levels) {
        *l.supported = raid && raid->hasInstanceAttribute(l.level);
        *l.stripe = *l.supported ? defaultStripe(raid, l.level, m_physicalDriveBlockSize) : 0;
    }
}

std::string VirtualArray::signature() const {
    const std::uint64_t identity = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(m_device.get()));
    char text[24];
    std::snprintf(text, sizeof(text), "%" PRIu64, identity);
    return text;
}

VirtualArray::iterator VirtualArray::find(unsigned short driveNumber) {
    for (iterator d = m_logicalDrives.begin(); d != m_logicalDrives.end(); ++d)
        if (d->driveNumber() == driveNumber) return d;
    return m_logicalDrives.end();
}

// The working extent lies after the predecessor's original extent and
// before the successor's: touching either one's first or last block would
// write over a block the neighbour still holds.
bool VirtualArray::ready(iterator drive) const {
    const VirtualGeometry& w = drive->working();
    if (drive != m_logicalDrives.begin()) {
        iterator before = drive;
        --before;
        if (w.dataOffset < before->original().dataOffset + before->original().blocksPerDrive) return false;
    }
    iterator after = drive;
    ++after;
    return after == m_logicalDrives.end() || w.dataOffset + w.blocksPerDrive <= after->original().dataOffset;
}

bool VirtualArray::scheduledLogicalDrives(LogicalDriveList& order) {
    order.clear();
    LogicalDriveList candidates;
    for (iterator d = m_logicalDrives.begin(); d != m_logicalDrives.end(); ++d)
        if (d->wasModified()) candidates.push_back(*d);
    while (!candidates.empty()) {
        bool placed = false;
        for (iterator c = candidates.begin(); c != candidates.end(); ++c) {
            iterator n = find(c->driveNumber());
            if (n == m_logicalDrives.end() || !ready(n)) continue;
            n->original().dataOffset = n->working().dataOffset;
            n->original().blocksPerDrive = n->working().blocksPerDrive;
            order.push_back(*n);
            candidates.erase(c);
            placed = true;
            break;
        }
        if (!placed) {
            Common::DebugLogger::LogCommand("%s", "Logical drives cannot be written in a safe order");
            return false;
        }
    }
    return true;
}

bool VirtualArray::isValid(bool heal) const {
    std::uint64_t largest = 0, end = 0;
    for (LogicalDriveList::const_iterator d = m_logicalDrives.begin(); d != m_logicalDrives.end(); ++d) {
        if (!d->isValid(heal)) {
            Common::DebugLogger::LogCommand("%s", "Logical drive is not valid");
            return false;
        }
        const VirtualGeometry& w = d->working();
        if (w.dataOffset >= largest) {
            largest = w.dataOffset;
            end = w.dataOffset + w.blocksPerDrive;
        }
    }
    // Two working extents that share a block on shared drives would destroy
    // each other's data.
    for (LogicalDriveList::const_iterator a = m_logicalDrives.begin(); a != m_logicalDrives.end(); ++a) {
        LogicalDriveList::const_iterator b = a;
        for (++b; b != m_logicalDrives.end(); ++b) {
            const VirtualGeometry& x = a->working();
            const VirtualGeometry& y = b->working();
            if (x.blocksPerDrive == 0 || y.blocksPerDrive == 0 || !x.driveMap.sharesAny(y.driveMap)) continue;
            if (x.dataOffset <= y.lastBlock() && y.dataOffset <= x.lastBlock()) {
                Common::DebugLogger::LogCommand("%s", "Logical drives overlap");
                return false;
            }
        }
    }
    if (heal) return true;
    if (end > availableBlocks()) {
        Common::DebugLogger::LogCommand("%s", "Logical drives do not fit on array");
        return false;
    }
    return true;
}

Common::map<std::string, Common::shared_ptr<VirtualArray> > VirtualArrayFactory::sm_VirtualArrayPtrMap;

Common::shared_ptr<VirtualArray> VirtualArrayFactory::getVirtualArray(Common::shared_ptr<Core::Device> array) {
    if (array.get() == nullptr) return Common::shared_ptr<VirtualArray>();
    Common::list<std::string> stale;
    for (auto e = sm_VirtualArrayPtrMap.begin(); e != sm_VirtualArrayPtrMap.end(); ++e)
        if (!e->second || !e->second->hasValidDevicePtr()) stale.push_back(e->first);
    for (auto k = stale.begin(); k != stale.end(); ++k)
        sm_VirtualArrayPtrMap.erase(*k);
    Common::shared_ptr<VirtualArray> fresh(new VirtualArray(array));
    const std::string key = fresh->signature();
    auto held = sm_VirtualArrayPtrMap.find(key);
    if (held != sm_VirtualArrayPtrMap.end()) return held->second;
    sm_VirtualArrayPtrMap.insert(Common::make_pair(key, fresh));
    return fresh;
}

Common::shared_ptr<VirtualArray> VirtualArrayFactory::getFreshVirtualArray(Common::shared_ptr<Core::Device> array) {
    Common::shared_ptr<VirtualArray> held = getVirtualArray(array);
    dispose(held);
    return getVirtualArray(array);
}

void VirtualArrayFactory::dispose(Common::shared_ptr<VirtualArray>& model) {
    if (model) sm_VirtualArrayPtrMap.erase(model->signature());
}

void VirtualArrayFactory::clear() { sm_VirtualArrayPtrMap.clear(); }
