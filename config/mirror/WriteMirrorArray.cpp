/*
 * Turns a RAID 0 array into a mirrored one using as many new drives as it has data drives. Two
 * methods exist: expandExisting changes a virtual model of the array and saves it, while
 * temporaryRemirror builds a partner logical drive on the new drives and joins it to each existing
 * one. The canPerform checks decide which methods getCapabilityPtr offers, and the filter uses
 * both to give its verdict. visit checks the chosen drives, works out a common alignment and then
 * runs the method asked for.
 */
#include "config/mirror/WriteMirrorArray.h"

#include <cstdio>
#include <cstring>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/create/CreateNames.h"
#include "config/DeviceKindFilters.h"
#include "config/mirror/MirrorNames.h"
#include "config/SharedTransformationFilters.h"
#include "config/mirror/SplitMirrorSupport.h"
#include "config/transform/VirtualArray.h"
#include "config/create/WriteCreateArray.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// What the temporary partner takes over from the logical drive it mirrors.
struct Range {
    // Counted in bytes from the start of the configuration block, and the same in source and
    // partner.
    unsigned int offset;
    unsigned int size;
};
// Copied byte for byte from source to partner. A field added here replaces whatever
// temporaryRemirror set before the copy, while fields it sets after the copy win over this table.
const Range kTakenOver[] = {
    {L::wDistributionBlocks.offset, L::wDistributionBlocks.size},
    {L::wOS.offset, L::wOS.size},
    {L::qwBigBlocksInLogicalDrive.offset, L::qwBigBlocksInLogicalDrive.size},
    {L::logicalDriveParamTable.offset, L::logicalDriveParamTable.size},
    {L::bVEKScratchPadConfigModMajorVer.offset, L::bVEKScratchPadConfigModMajorVer.size},
    {L::bVEKScratchPadConfigModMinorVer.offset, L::bVEKScratchPadConfigModMinorVer.size},
    {L::bVEKScratchPadGUIMajorVer.offset, L::bVEKScratchPadGUIMajorVer.size},
    {L::bVEKScratchPadGUIMinorVer.offset, L::bVEKScratchPadGUIMinorVer.size},
    {L::bVEKScratchPadGUIOptions.offset, L::bVEKScratchPadGUIOptions.size},
    {L::bVEKScratchPadLogicalDriveProperty.offset, L::bVEKScratchPadLogicalDriveProperty.size},
    {L::bVEKScratchPadVolumeAlignExponent.offset, L::bVEKScratchPadVolumeAlignExponent.size},
    {L::bScratchPad.offset, L::bScratchPad.size},
};

// Accepts a saved array if its logical drives are all RAID 0 with status OK, at least one method
// is possible and enough drives can be offered. The operation is held by plain pointer and must
// outlive the filter.
class WriteMirrorArrayFilter : public Core::Filter {
public:
    explicit WriteMirrorArrayFilter(Operations::WriteMirrorArray* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override {
        Core::FilterReturn verdict = SplitMirror::healthyDataArray(array, true);
        if (!verdict)
            return verdict;
        const Schema::Array* saved = dynamic_cast<const Schema::Array*>(array.get());
        if (saved == nullptr || saved->logicalDriveMap().count() == 0) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED;
            return verdict;
        }
        verdict = SplitMirror::arrayStatus(array, false);
        const Core::DeviceList drives = logicalDriveFinder(array);
        // The verdict is part of the loop condition, so the first drive that fails ends the loop
        // and its reason is kept.
        for (auto d = drives.begin(); verdict && d != drives.end(); ++d) {
            if (!(*d)->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_OK))
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
            else if (!(*d)->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0))
                verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0;
        }
        if (!verdict)
            return verdict;
        Core::FilterReturn first;
        Core::FilterReturn second;
        // The second method is asked about only when the first is refused. If both are refused,
        // the reason given is the one for expanding, not the one for the temporary partner.
        if (!m_operation->canPerformMethod1(array, first) && !m_operation->canPerformMethod2(array, second))
            return first;
        // The capability may still carry a refusal when too few drives are available. Taking its
        // reason over makes the filter agree with what getCapabilityPtr publishes.
        SplitMirror::takeCapabilityReason(m_operation->getCapabilityPtr(array), verdict);
        return verdict;
    }

private:
    Operations::WriteMirrorArray* m_operation;
};

std::string decimal(unsigned int value) {
    // A 32-bit value has at most 10 digits, as in 4294967295, so with the terminator the text fits
    // with room to spare.
    char text[21];
    std::snprintf(text, sizeof text, "%u", value);
    return text;
}

} // namespace

// Starts from a refusal and lifts it when the controller is found and reports split-mirror
// support. A missing controller thus ends as not supported.
Core::FilterReturn FilterReMirrorFromOfflineLDSupported::applyImpl(DevicePtr device) const {
    Core::FilterReturn verdict;
    verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED;
    const Schema::ArrayController* controller = dynamic_cast<const Schema::ArrayController*>(arrayControllerFinder(device).get());
    if (controller != nullptr && controller->splitMirrorSupport()) {
        verdict = true;
        // The reason was set along with the refusal above, so it is cleared here to keep a passing
        // verdict from carrying it.
        verdict.Clear(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
    }
    return verdict;
}

namespace Operations {

WriteMirrorArray::WriteMirrorArray() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteMirrorArray::~WriteMirrorArray() {}

std::string WriteMirrorArray::nameImpl() const { return CA::OPERATION_WRITE_MIRROR_ARRAY; }

unsigned int WriteMirrorArray::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteMirrorArray::pFilterImpl() const {
    // The filter calls getCapabilityPtr, which is not const, so the const of this method has to be
    // cast away.
    return Common::shared_ptr<Core::Filter>(new WriteMirrorArrayFilter(const_cast<WriteMirrorArray*>(this)));
}

bool WriteMirrorArray::canPerformMethod1(DevicePtr device, Core::FilterReturn& verdict) const {
    // A verdict that has already failed on entry is left as it is, reason included. Callers here
    // pass a fresh one.
    if (!verdict)
        return false;
    // From here on the filters run in turn, each one only if the last passed, so the verdict holds
    // the first refusal.
    verdict = FilterTransformationCapable().apply(device);
    if (verdict)
        verdict = FilterArrayTransformationCapable().apply(device);
    if (verdict)
        verdict = FilterExpansionMarketingFeature().apply(device);
    if (verdict)
        verdict = FilterCacheStatus().apply(device);
    return verdict;
}

// Unlike canPerformMethod1, this overwrites the verdict it is given, so an earlier refusal has no
// effect on the outcome.
bool WriteMirrorArray::canPerformMethod2(DevicePtr device, Core::FilterReturn& verdict) const {
    verdict = FilterReMirrorFromOfflineLDSupported().apply(device);
    if (!verdict)
        return false;
    DevicePtr system = storageSystemFinder(device);
    const BMICDevice* access = dynamic_cast<const BMICDevice*>(system.get());
    // The temporary partner needs a free logical drive number. With a limit of 64, having 63
    // drives passes and having 64 is refused. If the system is not a BMICDevice the limit is
    // unknown and this test is skipped.
    if (access != nullptr && access->maxLogicalUnits() <= logicalDriveFinder(system).size())
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED;
    return verdict;
}

// Computes the least common multiple through Euclid's algorithm, with 0 counted as 1. For 512 and
// 4096 the loop ends with a divisor of 512, and 512 / 512 * 4096 gives 4096. On failure the output
// is left unchanged.
bool WriteMirrorArray::commonAlignment(unsigned int a, unsigned int b, unsigned int& multiple) {
    std::uint64_t x = a == 0 ? 1 : a;
    std::uint64_t y = b == 0 ? 1 : b;
    std::uint64_t p = x;
    std::uint64_t q = y;
    while (q != 0) {
        const std::uint64_t r = p % q;
        p = q;
        q = r;
    }
    // Dividing before multiplying keeps the numbers small, and two 32-bit inputs cannot overflow
    // 64 bits. For 0x80000000 and 3 the multiple is 0x180000000, which the next test rejects.
    const std::uint64_t lcm = x / p * y;
    if (lcm > 0xFFFFFFFFull)
        return false;
    multiple = static_cast<unsigned int>(lcm);
    return true;
}

// Publishes the possible mirror types and the drives that may be added, or a root that holds just
// a refusal when there are too few drives.
CapabilityPtr WriteMirrorArray::getCapabilityPtr(DevicePtr array) {
    CapabilityPtr root(new Core::Capability());
    Core::DeviceList controllers;
    DevicePtr system = storageSystemFinder(array);
    if (system.get())
        Schema::findDown(system, Dev::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, controllers);
    DevicePtr controller = controllers.empty() ? DevicePtr() : controllers.front();
    WriteCreateArray::eBootConnectorFlag connector = WriteCreateArray::eAnyConnectorDrives;
    // On a controller that supports a boot connector, new drives must sit on the same side as the
    // array: boot connector drives for an array on it, others otherwise. Without that support any
    // connector will do.
    if (controller.get() && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED))
        connector = array->hasAttributeAndIsTrue(AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR) ? WriteCreateArray::eBootConnectorDrivesOnly
                                                                                        : WriteCreateArray::eNonBootConnectorDrivesOnly;
    const Core::DeviceList candidates = WriteCreateArray::FindCompatibleUnassignedDrives(array, true, true, true, connector);
    const unsigned long long perDrive = Common::toQWord(array->getValueFor(AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE));
    const bool predictiveSpares = controller.get() && controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                                                     AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    CapabilityPtr type = SplitMirror::newClass(CA::ATTR_NAME_MIRROR_TYPE, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_CARDINALITY_SINGLE);
    CapabilityPtr drives = SplitMirror::newClass(Dev::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE, CAP::ATTR_VALUE_CARDINALITY_MULTIPLE);
    const Schema::Array* own = dynamic_cast<const Schema::Array*>(array.get());
    // A device that is not a Schema::Array counts as having 0 data drives, which also keeps the
    // shortage test below from refusing it.
    const unsigned int dataDrives = own != nullptr ? own->dataDriveList().count() : 0;
    unsigned int offered = 0;
    // A failed or wrong-size drive is still offered when big enough.
    for (const DevicePtr& drive : candidates) {
        // A drive must be usable and hold at least as many blocks as the array takes from each of
        // its drives. One with exactly that many blocks is accepted.
        if (!WriteCreateArray::PhysicalDriveIsUsable(*drive, predictiveSpares) ||
            Common::toQWord(drive->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS)) < perDrive)
            continue;
        drives->Subscribe(SplitMirror::newInstance(drive->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), false));
        ++offered;
    }
    // Each data drive needs a counterpart: with 4 data drives, 3 offered drives are refused while
    // 4 or more go on.
    if (dataDrives > offered) {
        SplitMirror::refuse(root, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE);
        return root;
    }
    Core::FilterReturn first;
    Core::FilterReturn second;
    const bool expand = canPerformMethod1(array, first);
    const bool remirror = canPerformMethod2(array, second);
    if (expand)
        type->Subscribe(SplitMirror::newInstance(CA::ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING, true));
    // Flagged true only when expanding is not possible, so whenever a method is offered exactly
    // one of them carries the flag.
    if (remirror)
        type->Subscribe(SplitMirror::newInstance(CA::ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR, !expand));
    // Maximum and minimum are the same number, so the caller has to pick exactly as many drives as
    // the array has data drives. visit checks the same rule again.
    drives->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, Core::AttributeValue(decimal(dataDrives))));
    drives->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Core::AttributeValue(decimal(dataDrives))));
    root->Subscribe(type);
    root->Subscribe(drives);
    return root;
}

// Collects argument problems in result and returns before any change if there are some. Both
// required arguments are tested first, so a call that lacks both has both reported.
Core::OperationReturn WriteMirrorArray::visit(Schema::Array& array) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(Dev::ATTR_NAME_UNIQUE_ID))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Dev::ATTR_NAME_UNIQUE_ID, result);
    if (!hasArgument(CA::ATTR_NAME_MIRROR_TYPE))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CA::ATTR_NAME_MIRROR_TYPE, result);
    DevicePtr self = array.getDevicePtr();
    DevicePtr system = storageSystemFinder(self);
    const bool expand = hasArgumentAndIs(CA::ATTR_NAME_MIRROR_TYPE, CA::ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING);
    PhysicalDriveMap added(static_cast<const BMICDevice&>(array));
    // Starts from the array's own alignment and grows with each accepted drive to a multiple that
    // suits them all. An array at 512 that gets a drive with 4096-byte blocks ends at 4096.
    unsigned int alignment = Common::toDWord(array.getValueFor(AR::ATTR_NAME_ALIGNMENT_SIZE));
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument(); ++a) {
        if (a->first != ACTION_SET || a->second.first != Dev::ATTR_NAME_UNIQUE_ID)
            continue;
        Core::DeviceList found;
        if (system.get())
            Schema::findDown(system, Dev::ATTR_NAME_UNIQUE_ID, a->second.second.text(), found);
        const Schema::PhysicalDrive* drive = found.empty() ? nullptr : dynamic_cast<const Schema::PhysicalDrive*>(found.front().get());
        // Alignments whose multiple passes 32 bits cannot be laid out.
        if (drive == nullptr ||
            !commonAlignment(alignment, Common::toDWord(drive->getValueFor(PD::ATTR_NAME_NATIVE_BLOCK_SIZE)), alignment)) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
            // A rejected drive does not stop the loop, so later drives are checked too. The failed
            // result ends the operation after the loop.
            continue;
        }
        added.set(drive->physicalDriveNumber());
    }
    // The count is compared only if the arguments passed so far, since a rejected drive would make
    // it fall short anyway.
    if (result && added.count() != array.dataDriveList().count())
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
    if (!result)
        return result;
    // Falls back to 512 bytes if the array does not report a block size.
    const unsigned long long blockSize =
        array.hasAttribute(AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE) ? Common::toQWord(array.getValueFor(AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE)) : 512;
    const Core::DeviceList drives = SplitMirror::byDataOffset(self);
    // Any mirror type other than the expand value leads to the temporary partner.
    if (expand)
        expandExisting(array, added, alignment, drives, result);
    else
        temporaryRemirror(array, system, added, blockSize, drives, result);
    return result;
}

// Gathers the expansion and the level changes in one model and saves them together. The outcome of
// save becomes the result.
void WriteMirrorArray::expandExisting(Schema::Array& array, const PhysicalDriveMap& added, unsigned int alignment,
                                      const Core::DeviceList& drives, Core::OperationReturn& result) {
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(array.getDevicePtr());
    model->Expand(added, false, alignment);
    // The added drives equal the data drives in number, so one added drive makes a pair and RAID
    // 1. With 3 added to 3 there are 6 drives and the level is RAID 10.
    const std::string raid = added.count() == 1 ? LD::ATTR_VALUE_RAID_1 : LD::ATTR_VALUE_RAID_10;
    // Each logical drive is moved to the new level with the stripe size it already has.
    for (const DevicePtr& d : drives)
        model->Migrate(Common::toWord(d->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)), raid, 0,
                       Common::toWord(d->getValueFor(LD::ATTR_NAME_STRIPE_SIZE)), "", "");
    result = model->save(false);
    // Has to come after save, and runs whether or not save succeeded.
    VirtualArrayFactory::dispose(model);
}

// For each logical drive it configures a partner on the added drives, then joins it to the drive.
// The steps depend on their order: the partner must be written before the join names it. A failure
// ends the method, and drives joined earlier stay joined.
void WriteMirrorArray::temporaryRemirror(Schema::Array& array, DevicePtr system, const PhysicalDriveMap& added,
                                         unsigned long long blockSize, const Core::DeviceList& drives, Core::OperationReturn& result) {
    LogicalDriveMap used = SplitMirror::usedNumbers(array, system);
    // One free number is taken for the whole run and used again for each drive, which is why every
    // pass has to find it empty.
    const unsigned short partner = SplitMirror::takeFreeNumber(used);
    PhysicalDriveMap combined(array.dataDriveList());
    combined.merge(added);
    for (const DevicePtr& d : drives) {
        const unsigned short number = SplitMirror::numberOf(d);
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> senseSource(number);
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sensePartner(partner);
        // Both configurations are read before anything is written, so a failed read leaves this
        // drive and the partner untouched.
        if (!DeviceCommandReturn::executeCommand(senseSource, array, result) || !result ||
            !DeviceCommandReturn::executeCommand(sensePartner, array, result) || !result)
            return;
        SplitMirror::ConfigPtr source = senseSource.payload();
        SplitMirror::ConfigPtr block = sensePartner.payload();
        Payload::Typed<L> f = Payload::typed(block);
        // Assigned drives mean the partner number is in use. Going on would overwrite that
        // configuration, so the method fails here instead.
        if (f.value(L::wAssignedDrives) != 0) {
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            return;
        }
        f.set(L::wCPCPort, 2);
        f.set(L::bDataDistributionMode, 2);
        f.set(L::bParityShiftFactor, 4);
        f.set(L::bParityDistributionMode, 0);
        f.set(L::bDriveTypeMixFlag, 0);
        // The partner gets a signature generated from its own number, and the table below does not
        // copy the source's over it.
        f.set(L::dwSignature, Schema::LogicalDrive::GenerateSignature(partner));
        if (system.get() && system->hasAttribute(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT))
            f.set(L::wPhysicalDrives, Common::toWord(system->getValueFor(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT)));
        // The field receives the low 16 bits, so 512 and 4096 pass through unchanged.
        f.set(L::wBlockSize, blockSize & 0xFFFFu);
        // Runs after the partner's own settings and before the drive map and data offset, which
        // must describe the added drives and not be taken from the source.
        for (const Range& r : kTakenOver)
            std::memcpy(block.bytes() + r.offset, source.bytes() + r.offset, r.size);
        f.set(L::wFaultToleranceMode, 0);
        LogicalDriveConfigDataDriveMap(added, array).WriteTo(block);
        // Must agree with the drive map written just above, as both describe the added drives.
        f.set(L::wAssignedDrives, added.count());
        // Uses the source's data offset, so both halves of the mirror start at the same place on
        // their drives.
        Schema::LogicalDrive::SetDataOffset(array.getDevicePtr(), block, Common::toQWord(d->getValueFor(LD::ATTR_NAME_DATA_OFFSET)));
        // Sets one bit and keeps the rest. WriteJoinArray clears this same bit when it is asked to
        // expose the joined volume.
        f.set(L::bBIOSDisableFlag, f.value(L::bBIOSDisableFlag) | 0x02);
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(partner, *block);
        if (!DeviceCommandReturn::executeCommand(set, array, result) || !result)
            return;
        // Rewrites the source block into the join request, so it no longer serves as a plain copy
        // of the source's configuration. The request names the partner and covers old and new
        // drives together.
        SplitMirror::joinRequest(source, partner, false, combined, array, 2);
        SetLogicalDriveCommand<JoinSplitLogicalDriveTrait> join(number, *source);
        if (DeviceCommandReturn::executeCommand(join, array, result) && result)
            continue;
        // The partner gives its drives back; the join's failure stands.
        Core::OperationReturn undo(Status::ATTR_VALUE_STATUS_SUCCESS);
        // The partner's configuration is read afresh rather than reused from block. If this read
        // fails, no release is sent.
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> again(partner);
        if (DeviceCommandReturn::executeCommand(again, array, undo) && undo) {
            SplitMirror::ConfigPtr back = again.payload();
            Payload::typed(back).set(L::wAssignedDrives, 0);
            SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> release(partner, *back);
            DeviceCommandReturn::executeCommand(release, array, undo);
        }
        return;
    }
}

} // namespace Operations
