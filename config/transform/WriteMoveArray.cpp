/*
 * Moves an array's logical drives to another set of physical drives, in two halves.
 * getCapabilityPtr works out which drives can be offered, and the filter is built on that same
 * method, so both judge an array by the same rules. visit gathers the drives named in the
 * arguments into a map, checks them as it goes, compares their number with the present data drives
 * and hands the map to the array's virtual model, whose save gives the result.
 */
#include "config/transform/WriteMoveArray.h"

#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/transform/VirtualArray.h"
#include "config/create/WriteCreateArray.h"
#include "core/DeviceFinder.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace {

using namespace DataDriveChoices;

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Why = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

// Null counts as no data drive, so callers can pass the result of a dynamic_cast straight in.
bool isDataDrive(const Schema::PhysicalDrive* drive, const PhysicalDriveMap& data) {
    return drive != nullptr && data.isSet(drive->physicalDriveNumber());
}

// The first function holds a bare pointer to the operation, so the filter must not be used after
// the operation is gone. Its call is virtual and reaches the override of a derived class. The
// second applies the encryption lockout check to the array's controller.
Common::shared_ptr<Core::Filter> moveFilter(Operations::WriteMoveArray* operation) {
    return Common::shared_ptr<Core::Filter>(new CapabilityFilter(
        [operation](DevicePtr array) { return operation->getCapabilityPtr(array); }, true,
        [](DevicePtr array) { return FilterEncryptionCheckControllerLockout().apply(arrayControllerFinder(array)); }));
}

} // namespace

namespace Operations {

WriteMoveArray::WriteMoveArray() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteMoveArray::~WriteMoveArray() {}

std::string WriteMoveArray::nameImpl() const { return CA::OPERATION_WRITE_MOVE_ARRAY; }

unsigned int WriteMoveArray::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteMoveArray::pFilterImpl() const {
    return moveFilter(const_cast<WriteMoveArray*>(this));
}

// Returns a root that holds either the drive class or the reason why the move is unavailable,
// never both. Minimum and maximum are both n, since the new set must match the present drive
// count.
Common::shared_ptr<Core::Capability> WriteMoveArray::getCapabilityPtr(DevicePtr array) {
    CapabilityPtr root(new Core::Capability());
    const Schema::Array* schema = dynamic_cast<const Schema::Array*>(array.get());
    DevicePtr controller = arrayControllerFinder(array);
    if (schema == nullptr || !controller.get()) {
        root->Receive(Core::Attribute(Why::ATTR_NAME_UNAVAILABLE_REASON,
                                      Core::AttributeValue(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE)));
        return root;
    }
    const PhysicalDriveMap& data = schema->dataDriveList();
    const std::uint64_t required = lastLogicalDriveEnd(array);
    const unsigned short n = static_cast<unsigned short>(data.count());
    CapabilityPtr drives = newDriveClass();
    publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, n);
    publishNumber(*drives, CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, n);
    const bool predictiveOk = controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    unsigned short candidates = 0;
    for (const DevicePtr& drive : WriteCreateArray::FindCompatibleDrives(array, true, true, true, WriteCreateArray::eAnyConnectorDrives)) {
        if (!WriteCreateArray::PhysicalDriveHasGoodStatus(drive, !predictiveOk))
            continue;
        // The array's own drives are offered without the size and assignment tests and are not
        // counted as candidates.
        if (isDataDrive(dynamic_cast<const Schema::PhysicalDrive*>(drive.get()), data)) {
            offerDrive(drives, *drive, true);
            continue;
        }
        if (required > usableBlocks(*drive) || !drive->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED))
            continue;
        offerDrive(drives, *drive, false);
        ++candidates;
    }
    // Only new drives count: an array of 4 with 3 unassigned candidates is refused, although the
    // class then holds 7 drives. The test against 0 covers an array without data drives.
    if (candidates >= n && candidates > 0)
        Core::CapabilityPublisher::Publish(*root, drives);
    else
        root->Receive(Core::Attribute(Why::ATTR_NAME_UNAVAILABLE_REASON,
                                      Core::AttributeValue(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE)));
    return root;
}

Core::OperationReturn WriteMoveArray::visit(Schema::Array& array) {
    DevicePtr device = array.getDevicePtr();
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    PhysicalDriveMap chosen = emptyMapFor(array);
    PhysicalDriveMap spares = emptyMapFor(array);
    const PhysicalDriveMap& data = array.dataDriveList();
    DevicePtr controller = storageSystemFinder(device);
    const std::uint64_t required = lastLogicalDriveEnd(device);
    std::string smr;
    std::uint64_t smallest = ~static_cast<std::uint64_t>(0);
    bool refused = false;
    // A failed result ends the loop, so later drives are not looked at. Arguments other than a
    // unique ID to set are passed over.
    for (auto a = beginArgument(); a != endArgument() && result; ++a) {
        if (a->first != ACTION_SET || a->second.first != Dev::ATTR_NAME_UNIQUE_ID)
            continue;
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Core::Attribute(Dev::ATTR_NAME_UNIQUE_ID, a->second.second));
        DevicePtr drive = finder.find(Core::DeviceFinder::DOWN);
        const Schema::PhysicalDrive* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
        // Covers both an ID that finds nothing and one that finds a device other than a physical
        // drive.
        if (physical == nullptr) {
            result = invalidArgument(Dev::ATTR_NAME_UNIQUE_ID);
            break;
        }
        const std::string text = drive->getValueFor(PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT);
        // The first value that is not empty is the one each later drive must match.
        if (smr.empty()) {
            smr = text;
        } else if (text != smr) {
            result.Receive(Core::Attribute(Status::ATTR_NAME_STATUS, Core::AttributeValue(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID)));
            result.Receive(Core::Attribute(Status::ATTR_NAME_ARGUMENT_NAME, Core::AttributeValue(Dev::ATTR_NAME_UNIQUE_ID)));
            result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON,
                                           Core::AttributeValue(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_SMR_DISK_TYPE_MISMATCH)));
            continue;
        }
        const std::uint64_t usable = usableBlocks(*drive);
        // A usable size of 0 is treated as unknown: it neither lowers smallest nor fails the size
        // test below.
        if (usable != 0 && usable < smallest)
            smallest = usable;
        if (!isDataDrive(physical, data) && usable != 0 && usable < required)
            result = failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL);
        chosen.set(physical->physicalDriveNumber());
        // Only noted here; refuseChosen acts on it after the count test.
        refused = refused || heldOrFailed(drive, &array, false);
    }
    // A drive named twice sets the same entry, so 4 IDs with one repeated give a count of 3 and
    // fail against 4 data drives.
    if (result && data.count() != chosen.count())
        result = failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS);
    refuseChosen(refused, result);
    if (result) {
        // spares was never filled, so the model gets an empty spare map. The model is disposed of
        // after the save, whether that succeeded or not.
        Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(device);
        model->Replace(chosen, spares, smallest);
        result = model->save(false);
        VirtualArrayFactory::dispose(model);
    }
    clearFromBootVolumes(controller, chosen);
    return result;
}

Common::shared_ptr<Core::Capability> WriteMoveArrayAcrossBootConnector::getCapabilityPtr(DevicePtr array) {
    return WriteMoveArray::getCapabilityPtr(array);
}

std::string WriteMoveArrayAcrossBootConnector::nameImpl() const { return CA::OPERATION_WRITE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR; }

Common::shared_ptr<Core::Filter> WriteMoveArrayAcrossBootConnector::pFilterImpl() const {
    return moveFilter(const_cast<WriteMoveArrayAcrossBootConnector*>(this));
}

} // namespace Operations
