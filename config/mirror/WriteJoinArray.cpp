/*
 * Finds sibling arrays that can be joined with a given array and carries out the join, pair by
 * pair. The filter decides whether the operation is available and ends by asking getCapabilityPtr
 * for siblings, so what is offered and what is allowed come from one search. visit then reads the
 * chosen array and target drives from the arguments and sends one join for each pair. Publishing
 * and joining both rely on SplitMirror::byDataOffset giving the two arrays' drives in matching
 * order, since pairs are formed by position.
 */
#include "config/mirror/WriteJoinArray.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/create/CreateNames.h"
#include "config/DeviceKindFilters.h"
#include "config/mirror/MirrorNames.h"
#include "config/mirror/SplitMirrorSupport.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;

const char* const TYPE = Dev::ATTR_NAME_TYPE;

// A sibling needs an array number of its own on both sides.
bool isSibling(const DevicePtr& array, const DevicePtr& candidate, const DevicePtr& controller) {
    // Both array numbers are tested first, so a candidate without one is dropped before any drives
    // are compared. The PairTest is left empty because this operation adds no condition of its own
    // on the pairs.
    return array->hasAttribute(AR::ATTR_NAME_ARRAY_NUMBER) && candidate->hasAttribute(AR::ATTR_NAME_ARRAY_NUMBER) &&
           SplitMirror::pairsWith(array, candidate, controller, SplitMirror::PairTest());
}

// Each check runs while the verdict still holds, so the reason reported is that of the first check
// to fail. The operation is held by plain pointer and must outlive the filter.
class WriteJoinArrayFilter : public Core::Filter {
public:
    explicit WriteJoinArrayFilter(WriteJoinArray* operation) : m_operation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr array) const override {
        Core::FilterReturn verdict = SplitMirror::offlineSplitOrJoin(array, false);
        DevicePtr controller = arrayControllerFinder(array);
        const Schema::Array* saved = dynamic_cast<const Schema::Array*>(array.get());
        // A device that is not a Schema::Array gives a null cast and is treated like an array
        // without logical drives: there is nothing to join yet.
        if (verdict && (saved == nullptr || saved->logicalDriveMap().count() == 0))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED;
        // The verdict is passed in and changed in place, which is why it is tested again below.
        if (verdict)
            SplitMirror::joinableLevels(controller, logicalDriveFinder(array), verdict);
        // The capability root has children exactly when a sibling was found, so a size of 0 means
        // there is no partner. This is the costliest check, as it searches the whole controller,
        // and it comes last.
        if (verdict && m_operation->getCapabilityPtr(array)->size() == 0)
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND;
        return verdict;
    }

private:
    WriteJoinArray* m_operation;
};

} // namespace

WriteJoinArray::WriteJoinArray() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteJoinArray::~WriteJoinArray() {}

std::string WriteJoinArray::nameImpl() const { return CA::OPERATION_WRITE_JOIN_ARRAY; }

unsigned int WriteJoinArray::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteJoinArray::pFilterImpl() const {
    // The cast is needed because this method is const while the filter calls getCapabilityPtr,
    // which is not.
    return Common::shared_ptr<Core::Filter>(new WriteJoinArrayFilter(const_cast<WriteJoinArray*>(this)));
}

// Builds a tree: a class of sibling arrays, under each sibling one class for each drive pair, and
// under each pair its two drives. With no controller the candidate list stays empty and the bare
// root is returned.
CapabilityPtr WriteJoinArray::getCapabilityPtr(DevicePtr array) {
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr arrays = SplitMirror::newClass(Dev::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE, CAP::ATTR_VALUE_CARDINALITY_SINGLE);
    DevicePtr controller = arrayControllerFinder(array);
    Core::DeviceList candidates;
    if (controller.get())
        Schema::findDown(controller, TYPE, AR::ATTR_VALUE_TYPE_ARRAY, candidates);
    const Core::DeviceList own = SplitMirror::byDataOffset(array);
    for (const DevicePtr& candidate : candidates) {
        if (!isSibling(array, candidate, controller))
            continue;
        // The size is read before this sibling is subscribed, so the flag is true for the first
        // sibling and false for later ones.
        CapabilityPtr sibling = SplitMirror::newInstance(candidate->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), arrays->size() == 0);
        const Core::DeviceList theirs = SplitMirror::byDataOffset(candidate);
        // Stops at the end of the shorter list: with 2 own drives and 3 in the candidate, two
        // pairs are published.
        for (auto a = own.begin(), b = theirs.begin(); a != own.end() && b != theirs.end(); ++a, ++b) {
            CapabilityPtr pair = SplitMirror::newClass(Dev::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                                       CAP::ATTR_VALUE_CARDINALITY_SINGLE);
            pair->Subscribe(SplitMirror::newInstance((*a)->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), true));
            pair->Subscribe(SplitMirror::newInstance((*b)->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), false));
            sibling->Subscribe(pair);
        }
        arrays->Subscribe(sibling);
    }
    // The bare root is what the filter reads as no match, so the expose choice must not be added
    // before this test.
    if (arrays->size() == 0)
        return root;
    root->Subscribe(arrays);
    CapabilityPtr expose =
        SplitMirror::newClass(CA::ATTR_NAME_EXPOSE_JOIN_VOLUME, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING, CAP::ATTR_VALUE_CARDINALITY_SINGLE);
    expose->Subscribe(SplitMirror::newInstance(CA::ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE, true));
    expose->Subscribe(SplitMirror::newInstance(CA::ATTR_VALUE_EXPOSE_JOIN_VOLUME_FALSE, false));
    root->Subscribe(expose);
    return root;
}

// Works in two stages: the arguments are all resolved first, then the pairs are joined. Nothing is
// sent to the controller until a partner array is known and no argument was rejected.
Core::OperationReturn WriteJoinArray::visit(Schema::Array& array) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr self = array.getDevicePtr();
    DevicePtr controller = arrayControllerFinder(self);
    const bool expose = hasArgumentAndIs(CA::ATTR_NAME_EXPOSE_JOIN_VOLUME, CA::ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE);
    LogicalDriveMap targets(static_cast<const BMICDevice&>(array));
    DevicePtr other;
    // Array and drives arrive under the same attribute name, so the device found for each id
    // decides its role. If several arrays are named, the last one is used. A bad id is recorded in
    // result and the loop goes on to the next.
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument(); ++a) {
        if (a->first != ACTION_SET || a->second.first != Dev::ATTR_NAME_UNIQUE_ID)
            continue;
        Core::DeviceList found;
        if (controller.get())
            Schema::findDown(controller, Dev::ATTR_NAME_UNIQUE_ID, a->second.second.text(), found);
        if (!found.empty() && found.front()->hasAttributeAndIs(TYPE, AR::ATTR_VALUE_TYPE_ARRAY))
            other = found.front();
        else if (!found.empty() && found.front()->hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER))
            targets.set(Common::toWord(found.front()->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)));
        else
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
    }
    if (!other.get()) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
        return result;
    }
    if (!result)
        return result;
    const Core::DeviceList own = SplitMirror::byDataOffset(self);
    const Core::DeviceList theirs = SplitMirror::byDataOffset(other);
    // The walk pairs by position: a shorter list cannot match.
    if (theirs.size() < own.size())
        return SplitMirror::failed(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH);
    // Each pair is checked by its signatures alone, as the walk goes.
    const Schema::Array* otherArray = dynamic_cast<const Schema::Array*>(other.get());
    if (otherArray == nullptr) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Dev::ATTR_NAME_UNIQUE_ID, result);
        return result;
    }
    const PhysicalDriveMap joined = SplitMirror::unionOf(array, *otherArray);
    const std::string arrayNumber = array.getValueFor(AR::ATTR_NAME_ARRAY_NUMBER);
    bool match = true;
    // No end test on b is needed, because the size check above ensures theirs is at least as long
    // as own. Extra drives in theirs are left out.
    for (auto a = own.begin(), b = theirs.begin(); a != own.end() && result; ++a, ++b) {
        // Tested just before each join, so a mismatch in the second pair is met after the first
        // pair's join has been sent.
        if (!SplitMirror::signaturesCrossMatch(**a, **b)) {
            match = false;
            break;
        }
        const bool threeWay = SplitMirror::isTwoWayMirror(**a) || SplitMirror::isTwoWayMirror(**b);
        unsigned short target = 0;
        SplitMirror::ConfigPtr block;
        if (!SplitMirror::sendJoin(array, *a, *b, targets, threeWay, joined, 2, SplitMirror::JoinEdit(), target, block,
                                   result))
            break;
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> again(target);
        DeviceCommandReturn::executeCommand(again, array, result);
        if (!arrayNumber.empty())
            result.Receive(Core::Attribute(AR::ATTR_NAME_ARRAY_NUMBER, Core::AttributeValue(arrayNumber)));
        Payload::Typed<L> f = Payload::typed(block);
        if (!expose || (f.value(L::bBIOSDisableFlag) & 0x02) == 0)
            continue;
        // Clears this one bit and keeps the others: 0x03 becomes 0x01. Without the expose
        // argument, or with the bit already clear, the loop has moved on and no change is sent.
        f.set(L::bBIOSDisableFlag, f.value(L::bBIOSDisableFlag) & ~std::uint64_t{0x02});
        SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> change(target, *block);
        DeviceCommandReturn::executeCommand(change, array, result);
    }
    if (!match)
        return SplitMirror::failed(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH);
    return result;
}

} // namespace Operations
