/*
 * Offers and carries out the growth of a logical drive within its array. The capability works out
 * the largest size that the array's free blocks plus the drive's own blocks allow, and publishes
 * it once in blocks and once in KiB. An empty capability means that no growth is possible; the
 * filter turns it into a refusal, and the visit into an invalid argument. The visit recomputes
 * that capability, turns the request into a block count, applies it to a virtual model of the
 * array and commits it by saving the model. A bus rescan may follow.
 */
#include "config/change/WriteExtendLogicalDrive.h"

#include "command/SCSIDevice.h"
#include "config/DeviceKindFilters.h"
#include "config/create/FilterCreateLogicalDrive.h"
#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/SharedTransformationFilters.h"
#include "config/transform/VirtualArray.h"
#include "core/CapabilityFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"
#include "storage/schema/WriteBusRescanType.h"

namespace Operations {

namespace {

using LogicalDriveChange::DevicePtr;
using LogicalDriveChange::CapabilityPtr;

namespace LD = Interface::StorageMod::LogicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }
std::string decimal(unsigned long long n) { return Conversion::toString(n); }

// An open block class from `minimum` to `maximum`, the current value and
// the maximum (the default) as its instances.
CapabilityPtr sizeClass(const char* name, unsigned long long minimum, unsigned long long maximum, const std::string& current) {
    // The range is open, so a caller may ask for a size between the two bounds and not just for
    // one of the two instances below.
    CapabilityPtr node(new CapabilityClass(text(name), text(CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK), text(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                           text(CAP::ATTR_VALUE_ACTION_ABSOLUTE), text(CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    node->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, text(decimal(maximum))));
    node->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, text(decimal(minimum))));
    node->Subscribe(LogicalDriveChange::valueNode(current, false, true));
    node->Subscribe(LogicalDriveChange::valueNode(decimal(maximum), true));
    return node;
}

// The class's maximum, 0 when the tree has no class of that name.
unsigned long long classMaximum(const CapabilityPtr& root, const char* name) {
    // Searching by attribute name lets the caller pick the block or the KiB class with the same
    // constant that names the argument.
    Core::CapabilityFinder finder(root);
    finder.Add(Common::pair<std::string, Core::AttributeValue>(CAP::ATTR_NAME_ATTRIBUTE_NAME, text(name)));
    CapabilityPtr node = finder.find();
    return node.get() ? Common::toQWord(node->getValueFor(CAP::ATTR_NAME_MAXIMUM_VALUE)) : 0;
}

// Decides whether a drive can be extended. The cheaper state checks come first and return their
// own reasons; the capability is worked out last, as it only tells whether there is room.
class WriteExtendLogicalDriveFilter : public Core::Filter {
public:
    explicit WriteExtendLogicalDriveFilter(WriteExtendLogicalDrive* operation) : m_pOperation(operation) {}

protected:
    Core::FilterReturn applyImpl(DevicePtr drive) const override {
        DevicePtr array;
        // reshapeAllowed also fills in array, which the checks below depend on, so it has to stay
        // first.
        Core::FilterReturn verdict = LogicalDriveChange::reshapeAllowed(drive, array);
        if (!verdict)
            return verdict;
        verdict = FilterArrayTransformationCapable().apply(array);
        if (!verdict)
            return verdict;
        verdict = LogicalDriveChange::arrayAllowsChange(drive, array);
        if (!verdict)
            return verdict;
        verdict = LogicalDriveChange::firstRefusal({{FilterArrayLDStatus(), array}, {FilterArrayLDTransformStatus(), array}});
        if (!verdict)
            return verdict;
        const CapabilityPtr offered = m_pOperation->getCapabilityPtr(drive);
        // An array that fails the creation filter and a drive with no larger size to offer get the
        // same reason, lack of space; the creation filter's own reason is not passed on.
        if (!FilterCreateLogicalDrive(true, false).apply(array) || offered->size() == 0)
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE;
        return verdict;
    }

private:
    // Not owned: the operation has to outlive the filter it hands out.
    WriteExtendLogicalDrive* m_pOperation;
};

} // namespace

WriteExtendLogicalDrive::WriteExtendLogicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteExtendLogicalDrive::~WriteExtendLogicalDrive() {}

std::string WriteExtendLogicalDrive::nameImpl() const { return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_EXTEND_LOGICAL_DRIVE; }

unsigned int WriteExtendLogicalDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteExtendLogicalDrive::pFilterImpl() const {
    // The cast is needed because this method is const while getCapabilityPtr, which the filter
    // calls, is not.
    return Common::shared_ptr<Core::Filter>(new WriteExtendLogicalDriveFilter(const_cast<WriteExtendLogicalDrive*>(this)));
}

Common::shared_ptr<Core::Capability> WriteExtendLogicalDrive::getCapabilityPtr(DevicePtr device) {
    CapabilityPtr root(new Core::Capability());
    DevicePtr array = arrayFinderUp(device);
    Schema::Array* arrayModel = dynamic_cast<Schema::Array*>(array.get());
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(arrayControllerFinder(device).get());
    // Without these devices and attributes no size can be worked out, so the empty root is
    // returned, which callers read as nothing to offer.
    if (arrayModel == nullptr || controller == nullptr || !array->hasAttribute(SA::ATTR_NAME_FREE_BLOCKS) ||
        !device->hasAttribute(LD::ATTR_NAME_USEABLE_BLOCKS))
        return root;
    const unsigned short blockSize = Common::toWord(array->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    const unsigned long long current = Common::toQWord(device->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS));
    const unsigned short n = static_cast<unsigned short>(arrayModel->dataDriveList().count());
    const unsigned char sectors = Common::toByte(device->getValueFor(LD::ATTR_NAME_SECTORS));
    const unsigned short alignment = Schema::LogicalDrive::maxStripeAlignment(device, Common::toWord(device->getValueFor(LD::ATTR_NAME_STRIPE_SIZE)));
    const unsigned short groups = device->hasAttribute(LD::ATTR_NAME_PARITY_GROUP_COUNT)
                                      ? Common::toByte(device->getValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT))
                                      : 0;
    unsigned short d = 0;
    // A drive count that does not suit the RAID level leaves d at 0, whatever the check stored in
    // it.
    if (!Schema::LogicalDrive::isDriveCountValidFor(device->getValueFor(LD::ATTR_NAME_RAID), n, groups, d))
        d = 0;
    const unsigned long long free = Common::toQWord(array->getValueFor(SA::ATTR_NAME_FREE_BLOCKS));
    const unsigned long long total = Common::toQWord(device->getValueFor(LD::ATTR_NAME_TOTAL_BLOCKS));
    // The drive's present blocks count as room too, because the extended drive goes on using them.
    unsigned long long available = free + total;
    // A logical-drive block size of 0 skips the alignment reserve.
    const unsigned int ldBlockSize = Common::toWord(device->getValueFor(LD::ATTR_NAME_BLOCK_SIZE));
    if (array->hasAttribute(SA::ATTR_NAME_ALIGNMENT_SIZE) && device->hasAttribute(LD::ATTR_NAME_BLOCK_SIZE) && ldBlockSize != 0) {
        const unsigned int perDrive = Common::toDWord(array->getValueFor(SA::ATTR_NAME_ALIGNMENT_SIZE)) / ldBlockSize;
        // Holds back up to one block less than an alignment unit on each data drive. With an
        // alignment size of 4096, 512-byte blocks and 4 drives, perDrive is 8 and the reserve 7 *
        // 4 = 28 blocks.
        const unsigned int reserve = (perDrive == 0 ? 0u : perDrive - 1u) * n;
        // The reserve comes out of the free blocks only. With 1000 free, 5000 in the drive and 28
        // reserved, 5972 are available; when the reserve reaches the free space, just the drive's
        // own 5000 remain. Testing first also keeps the unsigned subtraction from wrapping.
        available = reserve < free ? free + total - reserve : total;
    }
    unsigned long long largest = 0;
    // The result comes back through largest; if it stays 0, the test below ends with an empty
    // root.
    Schema::LogicalDrive::MaxUserSize(controller->over2TBSupport(), true, false, available, sectors, alignment, n, d, largest, blockSize,
                                      false);
    if (largest <= Common::toQWord(device->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS)))
        return root;
    root->Subscribe(sizeClass(LD::ATTR_NAME_USEABLE_BLOCKS, current, largest, device->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS)));
    // Multiplying before dividing keeps the precision, and the division rounds down: 2001 blocks
    // of 512 bytes give 1000 KiB.
    root->Subscribe(sizeClass(LD::ATTR_NAME_VOLUME_SIZE_KB, blockSize * current / 1024, blockSize * largest / 1024,
                              device->getValueFor(LD::ATTR_NAME_VOLUME_SIZE_KB)));
    return root;
}

Core::OperationReturn WriteExtendLogicalDrive::visit(Schema::LogicalDrive& drive) {
    DevicePtr self = drive.getDevicePtr();
    DevicePtr array = arrayFinderUp(self);
    if (array.get() == nullptr)
        return LogicalDriveChange::failure(Status::ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR);
    const unsigned long long blockSize = Common::toWord(array->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    const unsigned long long blocksAsked = hasArgument(LD::ATTR_NAME_USEABLE_BLOCKS) ? Common::toQWord(getArgValue(LD::ATTR_NAME_USEABLE_BLOCKS)) : 0;
    const unsigned long long kibAsked = hasArgument(LD::ATTR_NAME_VOLUME_SIZE_KB) ? Common::toQWord(getArgValue(LD::ATTR_NAME_VOLUME_SIZE_KB)) : 0;
    // An argument of 0 counts as not given, so this also catches an explicit zero.
    if (kibAsked == 0 && blocksAsked == 0)
        return LogicalDriveChange::argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, LD::ATTR_NAME_USEABLE_BLOCKS);
    // The KiB request wins; one in the same whole MiB as the largest size
    // takes the largest.
    const char* asked = kibAsked != 0 ? LD::ATTR_NAME_VOLUME_SIZE_KB : LD::ATTR_NAME_USEABLE_BLOCKS;
    // The limit is worked out afresh from the tree, in the same unit as the request, so the two
    // can be compared directly.
    const unsigned long long maximum = classMaximum(getCapabilityPtr(self), asked);
    // A maximum of 0 means the capability came back empty. The block size is tested here because
    // the KiB branch divides by it.
    if (maximum == 0 || blockSize == 0)
        return LogicalDriveChange::argumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, asked);
    unsigned long long size = 0;
    if (kibAsked != 0) {
        // With a maximum of 10485000 KiB, a request for 10484736 falls in the same MiB, 10239, and
        // becomes 10485000. This lets a size rounded to whole MiB still use up the space.
        const unsigned long long kib = kibAsked / 1024 == maximum / 1024 ? maximum : kibAsked;
        // Rounds down to whole blocks: 1001 KiB in 4096-byte blocks gives 250.
        size = kib * 1024 / blockSize;
    } else {
        // The shift by 20 turns bytes into whole MiB. With 512-byte blocks and a maximum of
        // 2100000, a request for 2099200 blocks is also 1025 MiB and takes the maximum; a request
        // in another MiB is used unchanged.
        size = (blockSize * blocksAsked) >> 20 == (blockSize * maximum) >> 20 ? maximum : blocksAsked;
    }
    // The minimum and maximum are the caller's to enforce.
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(array);
    // Extend changes the model only; save commits it, and its result is kept so that the model can
    // be disposed of before returning.
    model->Extend(drive.logicalDriveNumber(), size);
    Core::OperationReturn result = model->save(false);
    VirtualArrayFactory::dispose(model);
    const SCSIDevice* scsi = dynamic_cast<const SCSIDevice*>(storageSystemFinder(array).get());
    // The rescan runs whether or not the save succeeded and does not affect the returned result.
    // It is skipped when the storage system is not a SCSIDevice.
    if (WriteBusRescanType::isBusScanAllowed() && scsi != nullptr)
        scsi->rescanScsiBus();
    return result;
}

} // namespace Operations
