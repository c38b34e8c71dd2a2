#include "config/cache/WriteManageSpareDrive.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "command/DeviceCommandReturn.h"
#include "command/SCSIDevice.h"
#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "config/erase/ArrayRepairHelpers.h"
#include "config/erase/ArrayRepairNames.h"
#include "config/DeviceKindFilters.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/SharedTransformationFilters.h"
#include "config/cache/SpareMapWrite.h"
#include "config/transform/VirtualArray.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "core/DeviceFinder.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/WriteBusRescanType.h"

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
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
using Transformation::numberOf;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

const char* const kNeverOffered[] = {
    PD::ATTR_VALUE_STATUS_NOT_SUPPORTED,  PD::ATTR_VALUE_STATUS_FAILED,          PD::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA,
    PD::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, PD::ATTR_VALUE_STATUS_ERASE_COMPLETED,
    PD::ATTR_VALUE_STATUS_ERASE_FAILED,   PD::ATTR_VALUE_STATUS_ERASE_ABORTED,   PD::ATTR_VALUE_STATUS_REBUILDING,
};

// The conditions on the array's controller the operation reads.
struct SpareSetting {
    bool predictive = false;
    bool roaming = false;
};

SpareSetting settingOf(const DevicePtr& controller) {
    SpareSetting s;
    if (controller.get() == nullptr)
        return s;
    s.predictive = controller->hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    s.roaming = controller->hasAttributeAndIs(SAC::ATTR_NAME_ROAMING_SPARES_SUPPORTED, SAC::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE);
    return s;
}

bool holdsRaid0(const DevicePtr& array) {
    Core::DeviceList found;
    Schema::findDown(array, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0, found);
    return !found.empty();
}

bool sharesFailedDrive(const Schema::Array& array) {
    PhysicalDriveMap both(array.dataDriveList());
    both.intersect(array.failedDriveList());
    return both.count() > 0;
}

// What an array's spare offer rests on, read once per array.
struct OfferContext {
    const Schema::Array* array = nullptr;
    DevicePtr controller;
    SpareSetting setting;
    unsigned long long required = 0;
    std::string interface;
    std::string blockSize;
    bool bootConnector = false;
    const char* side = nullptr;
};

bool contextFor(const DevicePtr& device, OfferContext& c) {
    c.array = dynamic_cast<const Schema::Array*>(device.get());
    c.controller = arrayControllerFinder(device);
    const DevicePtr& controller = c.controller;
    if (c.array == nullptr || controller.get() == nullptr)
        return false;
    c.setting = settingOf(controller);
    c.required = numberOf(*device, SA::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE);
    c.interface = device->getValueFor(SA::ATTR_NAME_INTERFACE);
    c.blockSize = device->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE);
    c.bootConnector = controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED);
    c.side = device->hasAttributeAndIsTrue(SA::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR) ? PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE
                                                                              : PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE;
    return true;
}

// A spare, or an unassigned drive on the array's side of the boot
// connector; nothing else is a candidate.
enum class CandidateKind { None, Spare, Unassigned };

// Names read for every drive of every array, made once.
const std::string kDriveType(PD::ATTR_NAME_DRIVE_TYPE);
const std::string kStatus(PD::ATTR_NAME_STATUS);
const std::string kInterface(PD::ATTR_NAME_INTERFACE);
const std::string kBlockSize(PD::ATTR_NAME_BLOCK_SIZE);
const std::string kSedSecurityStatus(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS);
const std::string kSedLocked(PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED);
const std::string kOnBootConnector(PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR);
const std::string kSpareType(PD::ATTR_VALUE_DRIVE_TYPE_SPARE);
const std::string kEmpty;

// The text of an attribute read in place; the empty text when absent.
const std::string& textAt(const Core::Device& d, const std::string& name, std::string& scratch) {
    const Core::AttributeValue* value = d.findValue(name);
    return value != nullptr ? Core::comparedText(*value, scratch) : kEmpty;
}

// What the offer reads of a drive whose type makes it a candidate, read
// once for all the arrays of its controller.
struct Candidate {
    const Core::Device* device = nullptr;
    // Null when the device is no physical drive: it is never offered.
    const Schema::PhysicalDrive* drive = nullptr;
    CandidateKind kind = CandidateKind::None;
    bool onBootConnector = false;
    bool offBootConnector = false;
    const Core::AttributeValue* blockSize = nullptr;
    // A status never offered, or locked by self-encryption.
    bool refused = false;
    bool predictiveFailure = false;
    bool isSpareType = false;
    unsigned long long blocks = 0;
    std::string interface;
    std::string uniqueId;
};

// The candidate's facts; kind None for a drive of any other type.
Candidate candidateOf(const Core::Device& d) {
    Candidate c;
    c.device = &d;
    const Core::AttributeValue* held = d.findValue(kDriveType);
    if (held == nullptr)
        return c;
    std::string scratch;
    const std::string& type = Core::comparedText(*held, scratch);
    if (type == kSpareType)
        c.kind = CandidateKind::Spare;
    else if (type == PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)
        c.kind = CandidateKind::Unassigned;
    else
        return c;
    c.isSpareType = c.kind == CandidateKind::Spare;
    c.onBootConnector = d.hasAttributeAndIs(kOnBootConnector, PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE);
    c.offBootConnector = d.hasAttributeAndIs(kOnBootConnector, PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE);
    c.blockSize = d.findValue(kBlockSize);
    c.drive = dynamic_cast<const Schema::PhysicalDrive*>(&d);
    if (c.drive == nullptr)
        return c;
    const Core::AttributeValue* statusHeld = d.findValue(kStatus);
    const std::string& status = statusHeld != nullptr ? Core::comparedText(*statusHeld, scratch) : kEmpty;
    if (statusHeld != nullptr)
        for (const char* never : kNeverOffered)
            c.refused = c.refused || status == never;
    c.refused = c.refused || d.hasAttributeAndIs(kSedSecurityStatus, kSedLocked);
    c.predictiveFailure = status == PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE;
    c.blocks = numberOf(d, PD::ATTR_NAME_TOTAL_BLOCKS);
    std::string interfaceScratch;
    c.interface = textAt(d, kInterface, interfaceScratch);
    c.uniqueId = d.getValueFor(UNIQUE_ID);
    return c;
}

// Whether the candidate is one for the array of the context.
bool candidateFor(const OfferContext& c, const Candidate& d) {
    if (d.kind == CandidateKind::Spare)
        return true;
    return d.kind == CandidateKind::Unassigned &&
           (!c.bootConnector || (c.side == PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE ? d.onBootConnector : d.offBootConnector));
}

bool ofBlockSize(const OfferContext& c, const Candidate& d) {
    std::string scratch;
    return d.blockSize != nullptr && Core::comparedText(*d.blockSize, scratch) == c.blockSize;
}

// How a candidate is offered: not at all, as one of the array's own
// spares, or as a drive it may take.
enum class Offer { None, Current, Other };

Offer offerOf(const Candidate& d, const PhysicalDriveMap& currentSpares, bool predictive, bool roaming,
              unsigned long long requiredBlocks, const std::string& interface, bool dedicated) {
    if (d.drive == nullptr || d.refused || (predictive && d.predictiveFailure))
        return Offer::None;
    if (currentSpares.isSet(d.drive->physicalDriveNumber())) {
        if (d.blocks != 0 && d.blocks < requiredBlocks)
            return Offer::None;
        if (!dedicated && associatedDevices(*d.device, PD::ASSOCIATION_SPARE_DRIVE).size() > 1)
            return Offer::None;
        return Offer::Current;
    }
    if (d.blocks < requiredBlocks || d.interface != interface || (!dedicated && d.isSpareType))
        return Offer::None;
    if (roaming && dedicated && d.isSpareType) {
        const Core::DeviceList owners = associatedDevices(*d.device, PD::ASSOCIATION_SPARE_DRIVE);
        if (!owners.empty() &&
            owners.front()->hasAttributeAndIs(SA::ATTR_NAME_SPARE_REBUILD_MODE, SA::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING))
            return Offer::None;
    }
    return Offer::Other;
}

// The candidates among a controller's physical drives, in tree order.
struct ControllerCandidates {
    std::uint64_t pass = 0;
    const Core::Device* controller = nullptr;
    // Every physical drive read, with its change stamp then.
    std::vector<std::pair<const Core::Device*, std::uint64_t> > read;
    std::vector<Candidate> candidates;

    // Whether these are still the candidates of the controller in the open pass.
    bool holdFor(const Core::Device* of) const {
        if (pass == 0 || pass != Core::CapabilityPass::current() || controller != of)
            return false;
        for (const auto& r : read)
            if (r.first->changeStamp() != r.second)
                return false;
        return true;
    }

    void readFrom(const DevicePtr& of) {
        pass = Core::CapabilityPass::current();
        controller = of.get();
        read.clear();
        candidates.clear();
        for (const DevicePtr& d : physicalDriveFinder(of)) {
            read.emplace_back(d.get(), d->changeStamp());
            Candidate c = candidateOf(*d);
            if (c.kind != CandidateKind::None)
                candidates.push_back(std::move(c));
        }
    }
};

// Within a pass the arrays of one controller share one read of its drives.
const ControllerCandidates& candidatesOf(const DevicePtr& controller, ControllerCandidates& local) {
    if (Core::CapabilityPass::current() == 0) {
        local.readFrom(controller);
        return local;
    }
    thread_local ControllerCandidates kept;
    if (!kept.holdFor(controller.get()))
        kept.readFrom(controller);
    return kept;
}

unsigned short publishSpareDrives(const std::vector<const Candidate*>& candidates, const CapabilityPtr& cls,
                                  const PhysicalDriveMap& currentSpares, bool predictive, bool roaming,
                                  unsigned long long requiredBlocks, const std::string& interface, bool dedicated) {
    unsigned short count = 0;
    for (const Candidate* d : candidates) {
        const Offer offer = offerOf(*d, currentSpares, predictive, roaming, requiredBlocks, interface, dedicated);
        if (offer == Offer::None)
            continue;
        const bool current = offer == Offer::Current;
        cls->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(d->uniqueId), current, current)));
        ++count;
    }
    if (count != 0)
        cardinality(*cls, 0, count);
    return count;
}

// Lets a device search stop at the first device the test passes.
class TestFilter : public Core::Filter {
public:
    explicit TestFilter(std::function<bool(const DevicePtr&)> test) : m_test(std::move(test)) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        verdict = m_test(device);
        return verdict;
    }

private:
    std::function<bool(const DevicePtr&)> m_test;
};

class WriteManageSpareDriveFilter : public Core::Filter {
public:
    explicit WriteManageSpareDriveFilter(WriteManageSpareDrive* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict = FilterIsDataLogicalDevice().apply(device);
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(device.get());
        if (!verdict)
            return verdict;
        if (array == nullptr) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_INTERNAL_ERROR;
            return verdict;
        }
        const DevicePtr controller = arrayControllerFinder(device);
        const SpareSetting setting = settingOf(controller);
        const auto refuse = [&verdict](const char* reason) { verdict = reason; };
        if (!device->hasAttribute(SA::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE))
            verdict = false;
        if (verdict)
            verdict = FilterControllerStatus().apply(device);
        if (verdict)
            verdict = FilterOFAStatus(1).apply(device);
        if (verdict)
            verdict = FilterSEDIssues().apply(device);
        if (verdict && device->hasAttributeAndIs(SA::ATTR_NAME_IS_ARRAY_TRANSFORMING, SA::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE))
            refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING);
        if (verdict && device->hasAttributeAndIs(SA::ATTR_NAME_STATUS, SA::ATTR_VALUE_STATUS_HAS_LOGICAL_DRIVE_WITH_SED_QUAL_STATUS))
            refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
        if (verdict && array->dataDriveList().count() <= 1 &&
            !(setting.predictive && FilterConfiguredController().apply(device)))
            refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ONE_PHYSICAL_DRIVE);
        if (verdict && array->logicalDriveMap().count() > 0 &&
            !device->hasAttributeAndIs(SA::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, SA::ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE) &&
            !setting.predictive)
            refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NEEDS_FAULT_TOLERANT_LOGICAL_DRIVE);
        if (verdict && sharesFailedDrive(*array))
            refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE);
        if (verdict && device->hasAttributeAndIs(SA::ATTR_NAME_STATUS, SA::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE))
            refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE);
        if (verdict && device->hasAttributeAndIs(SA::ATTR_NAME_STATUS, SA::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE))
            refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
        if (verdict)
            verdict = FilterArrayLDStatus().apply(device);
        if (verdict && !m_operation->offersSpares(device))
            refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ASSIGNABLE_SPARES_NOT_AVAILABLE);
        if (verdict && array->activeSpareList().count() > 0)
            refuse(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ACTIVE_SPARE);
        if (verdict)
            verdict = FilterEncryptionCheckControllerLockout().apply(controller);
        if (verdict)
            verdict = FilterAbnormalVolumeState().apply(device);
        return verdict;
    }

private:
    WriteManageSpareDrive* m_operation;
};

// Refreshes the requested drives after a failed write; the failure of a
// drive whose self-encryption qualification failed names that instead.
void explainFailedWrite(DevicePtr controller, const PhysicalDriveMap& requested, Core::OperationReturn& ret) {
    for (unsigned int n = 0; n < requested.size(); ++n) {
        if (!requested.isSet(n))
            continue;
        Core::DeviceList found;
        Schema::findDown(controller, PD::ATTR_NAME_DEVICE_NUMBER, std::to_string(n), TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, found);
        if (found.empty())
            continue;
        found.front()->Refresh();
        if (found.front()->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_SED_QUAL, PD::ATTR_VALUE_DRIVE_SED_QUAL_FAILED_LOCKING_ENABLED) ||
            found.front()->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_SED_QUAL, PD::ATTR_VALUE_DRIVE_SED_QUAL_FAILED_RANGE_LENGTH_SET)) {
            ret = failureWith(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_PD_SED_QUAL_FAILED);
            return;
        }
    }
}

} // namespace

WriteManageSpareDrive::WriteManageSpareDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteManageSpareDrive::~WriteManageSpareDrive() {}

std::string WriteManageSpareDrive::nameImpl() const { return CA::OPERATION_WRITE_MANAGE_SPARE_DRIVE; }

unsigned int WriteManageSpareDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageSpareDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteManageSpareDriveFilter(const_cast<WriteManageSpareDrive*>(this)));
}

CapabilityPtr WriteManageSpareDrive::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    OfferContext c;
    if (!contextFor(device, c))
        return root;
    const Schema::Array* array = c.array;
    const SpareSetting& setting = c.setting;
    const unsigned long long required = c.required;
    const std::string& interface = c.interface;
    // The spares in tree order, then the unassigned drives on the array's
    // side of the boot connector, of the array's block size.
    ControllerCandidates local;
    const std::vector<Candidate>& all = candidatesOf(c.controller, local).candidates;
    std::vector<const Candidate*> sameBlockSize;
    for (const Candidate& d : all)
        if (d.kind == CandidateKind::Spare && ofBlockSize(c, d))
            sameBlockSize.push_back(&d);
    for (const Candidate& d : all)
        if (d.kind == CandidateKind::Unassigned && candidateFor(c, d) && ofBlockSize(c, d))
            sameBlockSize.push_back(&d);
    const PhysicalDriveMap& current = array->spareDriveList();
    if (!setting.roaming) {
        CapabilityPtr drives = uniqueIdClass();
        if (publishSpareDrives(sameBlockSize, drives, current, setting.predictive, false, required, interface, true) > 0)
            root->Subscribe(drives);
        return root;
    }
    const bool roamingNow = device->hasAttributeAndIs(SA::ATTR_NAME_SPARE_REBUILD_MODE, SA::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING);
    CapabilityPtr modes = textClass(SA::ATTR_NAME_SPARE_REBUILD_MODE);
    const struct {
        const char* value;
        bool dedicated;
        bool isDefault;
        bool current;
    } kModes[] = {{SA::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED, true, true, !roamingNow},
                  {SA::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING, false, false, roamingNow}};
    for (const auto& mode : kModes) {
        if (!mode.dedicated && !(setting.predictive || !holdsRaid0(device)))
            continue;
        CapabilityPtr drives = uniqueIdClass();
        if (publishSpareDrives(sameBlockSize, drives, current, setting.predictive, true, required, interface, mode.dedicated) == 0)
            continue;
        CapabilityPtr instance(new CapabilityInstance(Core::AttributeValue(mode.value), mode.isDefault, mode.current));
        instance->Subscribe(drives);
        modes->Subscribe(instance);
    }
    if (modes->size() > 0)
        root->Subscribe(modes);
    return root;
}

bool WriteManageSpareDrive::offersSpares(DevicePtr device) {
    OfferContext c;
    if (!contextFor(device, c))
        return false;
    const PhysicalDriveMap& current = c.array->spareDriveList();
    const bool roamingMode = c.setting.roaming && (c.setting.predictive || !holdsRaid0(device));
    // The offer of getCapabilityPtr is empty exactly when no candidate is
    // offered in any of its modes: stop at the first that is.
    const auto offered = [&](const DevicePtr& d) {
        const Candidate facts = candidateOf(*d);
        if (!candidateFor(c, facts) || !ofBlockSize(c, facts))
            return false;
        if (offerOf(facts, current, c.setting.predictive, c.setting.roaming, c.required, c.interface, true) != Offer::None)
            return true;
        return roamingMode && offerOf(facts, current, c.setting.predictive, true, c.required, c.interface, false) != Offer::None;
    };
    Core::DeviceFinder finder(c.controller);
    finder.AddAttribute(Core::Attribute(TYPE, Core::AttributeValue(std::string(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))));
    finder.AddFilter(Common::shared_ptr<Core::Filter>(new TestFilter(offered)));
    return finder.find(Core::DeviceFinder::DOWN).get() != nullptr;
}

Core::OperationReturn WriteManageSpareDrive::visit(Schema::Array& array) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    const DevicePtr device = array.getDevicePtr();
    const DevicePtr controller = arrayControllerFinder(device);
    const SpareSetting setting = settingOf(controller);
    PhysicalDriveMap requested(array);
    const unsigned long long required = numberOf(array, SA::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE);
    const std::string interface = array.getValueFor(SA::ATTR_NAME_INTERFACE);
    Schema::Array::ArraySpareType type = array.spareType();
    for (const std::string& mode : absoluteArguments(*this, SA::ATTR_NAME_SPARE_REBUILD_MODE)) {
        if (mode == SA::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED)
            type = Schema::Array::SPARE_TYPE_DEDICATED;
        else if (mode == SA::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING)
            type = Schema::Array::SPARE_TYPE_ROAMING;
    }
    Core::DeviceList spares;
    for (const std::string& id : absoluteArguments(*this, UNIQUE_ID)) {
        const DevicePtr found = deviceByUniqueId(controller, id);
        if (found.get() == nullptr) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UNIQUE_ID, ret);
            return ret;
        }
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
        if (drive == nullptr)
            return failureWith(Status::ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR);
        const bool statusOk = found->hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK) ||
                              (!setting.predictive && found->hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE));
        if (!statusOk)
            return failureWith(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_STATUS_NOT_OK);
        if (found->getValueFor(PD::ATTR_NAME_INTERFACE) != interface)
            return failureWith(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
        if (found->hasAttribute(PD::ATTR_NAME_TOTAL_BLOCKS) && numberOf(*found, PD::ATTR_NAME_TOTAL_BLOCKS) < required)
            return failureWith(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_SPARE_DRIVE_SIZE_TOO_SMALL);
        // A drive the map cannot hold would be dropped while success is reported.
        if (!requested.set(drive->physicalDriveNumber())) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UNIQUE_ID, ret);
            return ret;
        }
        spares.push_back(found);
    }
    if (controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_BOOT_VOLUME_SUPPORTED))
        for (const DevicePtr& spare : spares) {
            spare->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_TYPE_SPARE))));
            WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeListbyPhysicalDrive(controller, spare);
        }
    if (requested.count() == 0)
        type = Schema::Array::SPARE_TYPE_DEDICATED;
    if (array.logicalDriveMap().count() == 0) {
        array.SpareDriveListIs(requested);
        array.SpareTypeIs(type);
    } else {
        bool writeFailed = false;
        Core::DeviceList drives;
        Schema::findDown(device, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, drives);
        for (const DevicePtr& d : drives) {
            const Schema::LogicalDrive* drive = dynamic_cast<const Schema::LogicalDrive*>(d.get());
            if (!ret)
                break;
            if (drive == nullptr || (d->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0) && !setting.predictive))
                continue;
            bool sensed = false;
            const BlockFinish finish = [&](Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config) {
                sensed = true;
                if (setting.roaming) {
                    Payload::Typed<L> fields = Payload::typed(config);
                    fields.set(L::bMoreUnitFlags, (fields.value(L::bMoreUnitFlags) & ~1ull) | (type & 1u));
                }
                Schema::LogicalDrive::Stamp(controller, array, config);
            };
            if (!RewriteSpareMap(array, drive->logicalDriveNumber(), requested, finish, ret) && sensed)
                writeFailed = true;
        }
        if (writeFailed)
            explainFailedWrite(controller, requested, ret);
    }
    const SCSIDevice* scsi = dynamic_cast<const SCSIDevice*>(controller.get());
    if (ret && controller->hasAttributeAndIs(SAC::ATTR_NAME_CONTROLLER_MODE, SAC::ATTR_VALUE_CONTROLLER_MODE_MIXED) &&
        WriteBusRescanType::isBusScanAllowed() && WriteBusRescanType::isDiscoveryBusScanAllowed() && scsi != nullptr)
        scsi->rescanScsiBus();
    return ret;
}

} // namespace Operations
