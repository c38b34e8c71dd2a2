/*
 * Turns a list of drive unique ids into an array object in the device tree, and reports which
 * drives may be named for it. The visit overload with the access device resolves and checks the
 * named drives, gathers their device numbers in a map, has CreateArray build the array, and only
 * then marks the drives as data drives and publishes the result. getCapabilityPtrEx sorts eligible
 * drives into the groups of kGroups, with the same status tests that the static helpers expose.
 * Undo and Redo work from what SetupUndo stored in the command, so SetupUndo has to run before
 * either of them.
 */
#include "config/create/WriteCreateArray.h"

#include <set>

#include "config/create/CreateArrayFilters.h"
#include "config/create/CreateHelpers.h"
#include "config/create/CreateNames.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

using CreateHelpers::among;
using CreateHelpers::single;

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

// An empty value is dropped rather than sent, so the target never gets a blank attribute from
// here.
void put(Core::AttributeSubscriber& target, const char* name, const std::string& value) {
    if (!value.empty())
        target.Receive(Core::Attribute(name, text(value)));
}

// The reason travels as an attribute beside the failure status, so a caller can test the result as
// a boolean and still read why it failed.
Core::OperationReturn failure(const char* reason) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_FAILURE);
    put(result, Status::ATTR_NAME_OPERATION_FAILURE_REASON, reason);
    return result;
}

// Names the unique id as the argument at fault, which sets a bad drive name apart from the
// failures that carry a reason.
Core::OperationReturn invalidUniqueId() {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    put(result, Status::ATTR_NAME_ARGUMENT_NAME, Dev::ATTR_NAME_UNIQUE_ID);
    return result;
}

// The drive groups of a new array, in the order they are offered.
struct DriveGroup {
    // The value shown to the caller as the group's name. It differs from the drive's own interface
    // value in the DM rows.
    const char* offered;
    // The value the drive's interface attribute must equal.
    const char* interface;
    // The value the drive's shingled-recording attribute must equal, which separates groups that
    // share an interface.
    const char* smr;
};
const char* const NONE = PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE;
const char* const DM = PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM;
// Each pair of interface and shingled-recording support occurs once, because groupOf stops at the
// first match and a repeated pair would never be reached. Plain SAS is row 0 and SAS with DM is
// row 8, though both kinds of drive report the same interface.
const DriveGroup kGroups[] = {
    {PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_INTERFACE_SAS, NONE},
    {PD::ATTR_VALUE_INTERFACE_SAS_4K, PD::ATTR_VALUE_INTERFACE_SAS_4K, NONE},
    {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SAS_SSD, NONE},
    {PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K, PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K, NONE},
    {PD::ATTR_VALUE_INTERFACE_SATA, PD::ATTR_VALUE_INTERFACE_SATA, NONE},
    {PD::ATTR_VALUE_INTERFACE_SATA_4K, PD::ATTR_VALUE_INTERFACE_SATA_4K, NONE},
    {PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD, NONE},
    {PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K, PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K, NONE},
    {PD::ATTR_VALUE_INTERFACE_SAS_SMR_DM, PD::ATTR_VALUE_INTERFACE_SAS, DM},
    {PD::ATTR_VALUE_INTERFACE_SAS_SMR_DM_4K, PD::ATTR_VALUE_INTERFACE_SAS_4K, DM},
    {PD::ATTR_VALUE_INTERFACE_SATA_SMR_DM, PD::ATTR_VALUE_INTERFACE_SATA, DM},
    {PD::ATTR_VALUE_INTERFACE_SATA_SMR_DM_4K, PD::ATTR_VALUE_INTERFACE_SATA_4K, DM},
    {PD::ATTR_VALUE_INTERFACE_NVME_HDD, PD::ATTR_VALUE_INTERFACE_NVME_HDD, NONE},
    {PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K, PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K, NONE},
    {PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD, NONE},
    {PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K, NONE},
};
// Valid group indexes run from 0 to 15 for the 16 rows, so the count itself doubles as the "no
// group" answer.
const std::size_t kGroupCount = sizeof kGroups / sizeof kGroups[0];

// The group of the drive, or kGroupCount for none.
std::size_t groupOf(const DevicePtr& drive) {
    // Both attributes must be present and equal. A SAS drive with DM support fails row 0 on the
    // second test and matches row 8; a drive that lacks the shingled-recording attribute matches
    // no row.
    for (std::size_t g = 0; g < kGroupCount; ++g)
        if (drive->hasAttributeAndIs(PD::ATTR_NAME_INTERFACE, kGroups[g].interface) &&
            drive->hasAttributeAndIs(PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, kGroups[g].smr))
            return g;
    return kGroupCount;
}

// Statuses of drives that are unsupported or held by an erase; a new
// array also refuses failed drives and drives of a size not valid.
const char* const kUnusableStatuses[] = {
    PD::ATTR_VALUE_STATUS_NOT_SUPPORTED,     PD::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
    PD::ATTR_VALUE_STATUS_ERASE_COMPLETED,   PD::ATTR_VALUE_STATUS_ERASE_FAILED,     PD::ATTR_VALUE_STATUS_ERASE_ABORTED,
};
// Kept apart from the list above because only PhysicalDriveHasGoodStatus consults it;
// PhysicalDriveIsUsable lets drives with these two statuses through.
const char* const kFailedStatuses[] = {PD::ATTR_VALUE_STATUS_SIZE_NOT_VALID, PD::ATTR_VALUE_STATUS_FAILED};

// Interfaces of new arrays that take the accelerated I/O path by default.
const char* const kSolidStateInterfaces[] = {
    PD::ATTR_VALUE_INTERFACE_SAS_SSD,  PD::ATTR_VALUE_INTERFACE_NVME_SSD,    PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K,
    PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K, PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K,
};


// Drives in predictive failure are refused only while the controller has predictive spare rebuild
// enabled. Without a controller the answer is false, so callers may pass a null pointer.
bool rejectsPredictiveFailure(const DevicePtr& controller) {
    return controller.get() != nullptr &&
           controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

void addCriterion(Core::DeviceFinder& finder, const char* name, const std::string& value) {
    finder.AddAttribute(Core::Attribute(name, text(value)));
}

// The "any" choice adds no criterion at all, so drives are then found whether or not they carry
// the boot connector attribute.
void addBootConnectorCriterion(Core::DeviceFinder& finder, WriteCreateArray::eBootConnectorFlag flag) {
    if (flag == WriteCreateArray::eAnyConnectorDrives)
        return;
    addCriterion(finder, PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR,
                 flag == WriteCreateArray::eBootConnectorDrivesOnly ? PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE
                                                                    : PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE);
}

// Searches below the array's controller, taking the values to match from the array itself. It
// applies no status test, so a caller that needs healthy drives has to check the results with the
// helpers for that.
Core::DeviceList findCompatibleDrivesEx(DevicePtr array, bool matchInterface, bool matchBlockSize, bool matchSMR,
                                        WriteCreateArray::eBootConnectorFlag bootConnector, bool unassignedOnly) {
    Core::DeviceList drives;
    DevicePtr controller = arrayControllerFinder(array);
    if (controller.get() == nullptr)
        return drives;
    Core::DeviceFinder finder(controller);
    addCriterion(finder, Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    if (unassignedOnly)
        addCriterion(finder, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    if (matchBlockSize)
        addCriterion(finder, PD::ATTR_NAME_BLOCK_SIZE, array->getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    if (matchInterface)
        addCriterion(finder, PD::ATTR_NAME_INTERFACE, array->getValueFor(SA::ATTR_NAME_INTERFACE));
    if (matchSMR)
        addCriterion(finder, PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT,
                     array->getValueFor(SA::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT));
    // The boot connector choice counts only on a controller that supports one; elsewhere it is
    // ignored.
    if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED))
        addBootConnectorCriterion(finder, bootConnector);
    finder.find(drives, Core::DeviceFinder::DOWN);
    return drives;
}


CapabilityPtr newClass(const char* name, const char* type, const char* cardinality, const char* action) {
    return CapabilityPtr(new CapabilityClass(text(name), text(type), text(cardinality), text(action),
                                             text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

} // namespace

// The drive map starts out built on a temporary device and is replaced when SetupUndo stores the
// real one. The caching flag starts false and is read by visit and Redo, so a derived class that
// builds cache arrays has to set it before they run.
WriteCreateArray::WriteCreateArray()
    : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT),
      m_dataDrives(ConcreteBMICDevice(std::string(), 0, 0)),
      m_undoFlag(false),
      m_isCachingArray(false) {}

WriteCreateArray::~WriteCreateArray() {}

std::string WriteCreateArray::nameImpl() const { return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY; }

unsigned int WriteCreateArray::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteCreateArray::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new FilterCreateArray(false));
}

// On a controller with boot connector support, the drives on that connector are left out of the
// offer; otherwise the connector plays no part. The zeros leave size, drive counts and block size
// at their defaults.
Common::shared_ptr<Core::Capability> WriteCreateArray::getCapabilityPtr(DevicePtr device) {
    DevicePtr controller = arrayControllerFinder(device);
    const bool bootConnector = controller.get() != nullptr && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED);
    return getCapabilityPtrEx(device, 0, 0, 0, 0, false, bootConnector ? eNonBootConnectorDrivesOnly : eAnyConnectorDrives);
}

// The controller serves both as the tree device and as the access device, so the shared work stays
// in the overload that derived classes can override.
Core::OperationReturn WriteCreateArray::visit(Schema::ArrayController& controller) { return visit(controller, controller); }

// The predictive-failure flag is ignored here and is passed for the sake of overrides.
bool WriteCreateArray::offersDrive(DevicePtr drive, bool) const { return !IsDriveOfAnArray(drive); }

bool WriteCreateArray::takesInterface(DevicePtr) const { return true; }

Core::OperationReturn WriteCreateArray::visit(Core::Device& controller, const BMICDevice& bmicDevice) {
    DevicePtr self = controller.getDevicePtr();
    // Drives are looked up from the storage system when there is one, else from the controller
    // itself. The same device becomes the parent given to CreateArray.
    DevicePtr system = storageSystemFinder(self);
    if (system.get() == nullptr)
        system = self;
    const bool rejectPredictive = rejectsPredictiveFailure(arrayControllerFinder(self));
    PhysicalDriveMap dataDrives(bmicDevice);
    std::string savedInterface;
    std::string savedSMR;
    Core::DeviceList accepted;
    std::set<unsigned int> numbers;
    // Arguments other than a set of the unique id are skipped without error. Any return inside
    // this loop leaves the tree untouched, since drives are only collected here.
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument(); ++a) {
        if (a->first != ACTION_SET || a->second.first != Dev::ATTR_NAME_UNIQUE_ID)
            continue;
        Core::DeviceList found;
        Schema::findDown(system, Dev::ATTR_NAME_UNIQUE_ID, a->second.second.text(), found);
        // A data or spare drive of an array is refused like a name of no
        // device: a new configuration would overwrite what it holds.
        if (found.empty() || !offersDrive(found.front(), rejectPredictive))
            return invalidUniqueId();
        DevicePtr drive = found.front();
        const std::string interface = drive->getValueFor(PD::ATTR_NAME_INTERFACE);
        const std::string smr = drive->getValueFor(PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT);
        // Tested before the device number, so a drive of a refused interface fails the whole
        // operation even if it would have been skipped below.
        if (!takesInterface(drive))
            return failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
        // A drive without a number cannot be put in the map and is passed over silently. If that
        // happens to each named drive, the empty check after the loop reports the failure.
        if (!drive->hasAttribute(PD::ATTR_NAME_DEVICE_NUMBER))
            continue;
        // The drives of an array may not mix interfaces or shingled-recording kinds. A saved value
        // that is still empty refuses nothing; the first non-empty value sets what later drives
        // must match. With SAS saved first, a SATA drive ends the operation.
        if ((!savedSMR.empty() && savedSMR != smr) || (!savedInterface.empty() && savedInterface != interface))
            return failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
        if (savedSMR.empty())
            savedSMR = smr;
        if (savedInterface.empty())
            savedInterface = interface;
        // The full device number: a number beyond the map sets no bit.
        const unsigned int number = Conversion::toNumber<unsigned int>(drive->getValueFor(PD::ATTR_NAME_DEVICE_NUMBER));
        dataDrives.set(number);
        // A drive named twice sets the same bit again but enters the list once, so naming drives
        // 4, 4 and 7 gives two accepted drives.
        if (numbers.insert(number).second)
            accepted.push_back(drive);
    }
    // Reached with an empty list when no unique id was given or no named drive had a device
    // number.
    if (accepted.empty())
        return failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
    DevicePtr newArray;
    Core::OperationReturn result = CreateArray(m_isCachingArray, dataDrives, savedInterface, system, bmicDevice, newArray);
    // Both tests are needed, because CreateArray reports success without an array when the map has
    // no drive set.
    if (!result || newArray.get() == nullptr)
        return result;
    // The drives change only with an array to hold them.
    for (Core::DeviceList::iterator d = accepted.begin(); d != accepted.end(); ++d)
        (*d)->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_TYPE, text(PD::ATTR_VALUE_DRIVE_TYPE_DATA)));
    Core::DevicePublisher().publish(controller, newArray);
    // CreateArray uses the caching flag only to decide on the accelerated path and does not mark
    // the array, so the type is set here, as Redo does too.
    if (m_isCachingArray)
        newArray->Receive(Core::Attribute(SA::ATTR_NAME_ARRAY_TYPE, text(SA::ATTR_VALUE_ARRAY_TYPE_CACHE)));
    return result;
}

// Gathers the numbers in use and counts up from zero to the first gap: with 0, 1 and 3 taken the
// answer is 2, and with no arrays it is 0. The number of a removed array is therefore used again.
unsigned short WriteCreateArray::nextArrayNumber(DevicePtr controller) {
    std::set<unsigned int> used;
    const Core::DeviceList arrays = arrayFinder(controller);
    for (Core::DeviceList::const_iterator a = arrays.begin(); a != arrays.end(); ++a)
        used.insert(Conversion::toNumber<unsigned int>((*a)->getValueFor(SA::ATTR_NAME_ARRAY_NUMBER)));
    unsigned short number = 0;
    while (used.count(number) != 0)
        ++number;
    return number;
}

bool WriteCreateArray::IsDriveOfAnArray(DevicePtr drive, const Core::Device* except, bool exceptSparesToo) {
    const Schema::PhysicalDrive* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
    // The controller stays null when the device is not a physical drive, so the one null test
    // below also protects the use of the physical pointer after it.
    const DevicePtr controller = physical != nullptr ? arrayControllerFinder(drive) : DevicePtr();
    if (controller.get() == nullptr)
        return false;
    const unsigned int number = physical->physicalDriveNumber();
    const Core::DeviceList arrays = arrayFinder(controller);
    for (Core::DeviceList::const_iterator a = arrays.begin(); a != arrays.end(); ++a) {
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(a->get());
        if (array == nullptr)
            continue;
        const bool own = a->get() == except;
        // For the excepted array, data drives are never counted and spares are counted unless
        // exceptSparesToo is set. For other arrays both lists count. A spare of the excepted array
        // thus gives true by default and false with the flag.
        if ((!own && array->dataDriveList().isSet(number)) || (!(own && exceptSparesToo) && array->spareDriveList().isSet(number)))
            return true;
    }
    return false;
}

Core::OperationReturn WriteCreateArray::CreateArray(bool isCachingArray, PhysicalDriveMap& dataDrives,
                                                    std::string driveInterface, DevicePtr parent,
                                                    const BMICDevice& bmicDevice, DevicePtr& newArray) {
    Core::OperationReturn result;
    DevicePtr controller = arrayControllerFinder(parent);
    // Without a controller the limit is 0, so a map with any drive set is refused by the next
    // check.
    const unsigned short maximum =
        controller.get() != nullptr ? Common::toWord(controller->getValueFor(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY)) : 0;
    const unsigned int drives = dataDrives.count();
    // Compares the bits set in the map, so a limit of 16 accepts 16 drives and refuses 17.
    if (drives > maximum)
        return failure(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY);
    if (drives == 0)
        return result;
    // The accelerated path is the default only if the global switch does not disable it, the
    // parent supports it, the array is not a cache, and the interface is solid state. The single
    // interface value can stand for the whole array because visit refuses mixed drives.
    const bool accelerated = !Interface::StorageMod::GlobalCapabilityMaskClass::m_disableSSDPathoraDefault &&
                             parent->hasAttributeAndIs(AC::ATTR_NAME_IO_BYPASS_SUPPORTED, AC::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE) &&
                             !isCachingArray && among(driveInterface, kSolidStateInterfaces);
    const LogicalDriveMap logicalDrives(bmicDevice);
    const PhysicalDriveMap empty(bmicDevice);
    PhysicalDriveMap data(empty);
    data.merge(dataDrives);
    // The array starts with no logical drives, and only its data map is filled. The caller has to
    // insert it in the tree.
    newArray = DevicePtr(new Schema::Array(nextArrayNumber(parent), logicalDrives, data, empty, empty, empty, empty,
                                           Schema::Array::LogicalDriveDetailsList(), Schema::Array::SPARE_TYPE_DEDICATED,
                                           accelerated));
    // Returns the chosen number to the caller, who did not supply one.
    put(result, SA::ATTR_NAME_ARRAY_NUMBER, newArray->getValueFor(SA::ATTR_NAME_ARRAY_NUMBER));
    return result;
}

// A drive without a status attribute passes the status tests and can then be refused only for
// being locked.
bool WriteCreateArray::PhysicalDriveIsUsable(const Core::Device& drive, bool rejectPredictiveFailure) {
    const std::string status = drive.getValueFor(PD::ATTR_NAME_STATUS);
    if (drive.hasAttribute(PD::ATTR_NAME_STATUS) && among(status, kUnusableStatuses))
        return false;
    if (rejectPredictiveFailure && drive.hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE))
        return false;
    return !drive.hasAttributeAndIs(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED);
}

// Refuses the failed statuses first, then leaves the rest to PhysicalDriveIsUsable so that the two
// tests cannot drift apart.
bool WriteCreateArray::PhysicalDriveHasGoodStatus(DevicePtr drive, bool rejectPredictiveFailure) {
    if (drive->hasAttribute(PD::ATTR_NAME_STATUS) && among(drive->getValueFor(PD::ATTR_NAME_STATUS), kFailedStatuses))
        return false;
    return PhysicalDriveIsUsable(*drive, rejectPredictiveFailure);
}

// The group test at the end matters to getCapabilityPtrEx, which uses the group as an array index.
bool WriteCreateArray::isOfferedForCreation(DevicePtr drive, bool rejectPredictiveFailure) {
    return drive->hasAttributeAndIs(Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
           drive->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) &&
           PhysicalDriveHasGoodStatus(drive, rejectPredictiveFailure) && groupOf(drive) != kGroupCount;
}

Core::DeviceList WriteCreateArray::FindCompatibleDrives(DevicePtr array, bool matchInterface, bool matchBlockSize,
                                                        bool matchSMR, eBootConnectorFlag bootConnector) {
    return findCompatibleDrivesEx(array, matchInterface, matchBlockSize, matchSMR, bootConnector, false);
}

Core::DeviceList WriteCreateArray::FindCompatibleUnassignedDrives(DevicePtr array, bool matchInterface,
                                                                  bool matchBlockSize, bool matchSMR,
                                                                  eBootConnectorFlag bootConnector) {
    return findCompatibleDrivesEx(array, matchInterface, matchBlockSize, matchSMR, bootConnector, true);
}

Common::shared_ptr<Core::Capability> WriteCreateArray::getCapabilityPtrEx(DevicePtr device, unsigned long long minimumSizeKiB,
                                                                         unsigned short minimumDrives,
                                                                         unsigned short maximumDrives,
                                                                         unsigned short blockSize,
                                                                         bool interfaceCapabilityOnly,
                                                                         eBootConnectorFlag bootConnector) {
    // Made before the controller is looked up, so that a caller asking for the interface
    // capability alone gets an object, though an empty one, even without a controller.
    CapabilityPtr selector = newClass(SA::ATTR_NAME_INTERFACE, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                      CAP::ATTR_VALUE_CARDINALITY_SINGLE, CAP::ATTR_VALUE_ACTION_NONE);
    CapabilityPtr root(new Core::Capability());
    DevicePtr controller = arrayControllerFinder(device);
    if (controller.get() == nullptr)
        return interfaceCapabilityOnly ? selector : root;
    const unsigned short maximum =
        maximumDrives != 0 ? maximumDrives : Common::toWord(controller->getValueFor(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY));
    const unsigned short minimum = minimumDrives != 0 ? minimumDrives : 1;
    Core::DeviceFinder finder(controller);
    addCriterion(finder, Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    addCriterion(finder, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    // Added here without asking whether the controller supports a boot connector, so the caller
    // must pass the "any" choice when it does not, as getCapabilityPtr does.
    addBootConnectorCriterion(finder, bootConnector);
    if (blockSize != 0)
        addCriterion(finder, PD::ATTR_NAME_BLOCK_SIZE, Conversion::toString(static_cast<unsigned int>(blockSize)));
    Core::DeviceList candidates;
    finder.find(candidates, Core::DeviceFinder::DOWN);
    const bool rejectPredictive = rejectsPredictiveFailure(controller);
    // An entry stays null until its group gets a first drive, which is how the later loop
    // recognises groups with nothing to offer.
    CapabilityPtr classes[kGroupCount];
    for (Core::DeviceList::iterator c = candidates.begin(); c != candidates.end(); ++c) {
        DevicePtr drive = *c;
        if (!isOfferedForCreation(drive, rejectPredictive))
            continue;
        if (minimumSizeKiB != 0) {
            // Blocks reserved for RIS do not count towards the usable size.
            const unsigned long long blocks = Common::toQWord(drive->getValueFor(PD::ATTR_NAME_TOTAL_BLOCKS)) -
                                              Common::toQWord(drive->getValueFor(PD::ATTR_NAME_RIS_BLOCKS));
            // Multiplying before dividing keeps 512-byte blocks from rounding to zero. 2097152
            // usable blocks of 512 bytes give 1048576 KiB, which passes a minimum of 1048576 and
            // fails one of 1048577.
            if (blocks * Common::toQWord(drive->getValueFor(PD::ATTR_NAME_BLOCK_SIZE)) / 1024 < minimumSizeKiB)
                continue;
        }
        // The index is within bounds because isOfferedForCreation has already turned away drives
        // without a group.
        CapabilityPtr& group = classes[groupOf(drive)];
        if (group.get() == nullptr)
            group = newClass(Dev::ATTR_NAME_UNIQUE_ID, CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE, CAP::ATTR_VALUE_CARDINALITY_MULTIPLE,
                             CAP::ATTR_VALUE_ACTION_ABSOLUTE);
        group->Subscribe(CapabilityPtr(new CapabilityInstance(text(drive->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)), false, false)));
    }
    bool first = true;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        // A group too small to meet the minimum is not offered at all: with a minimum of 3, two
        // SAS drives are dropped while four SATA drives stay.
        if (classes[g].get() == nullptr || classes[g]->size() < minimum)
            continue;
        put(*classes[g], CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, Conversion::toString(static_cast<unsigned int>(maximum)));
        put(*classes[g], CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Conversion::toString(static_cast<unsigned int>(minimum)));
        // The flag is true only for the first group that qualifies, in table order, not for the
        // first row of the table. If SAS was dropped and SATA kept, SATA carries it.
        CapabilityPtr instance(new CapabilityInstance(text(kGroups[g].offered), first, false));
        instance->Subscribe(classes[g]);
        selector->Subscribe(instance);
        first = false;
    }
    // If no group qualified, the root is returned without a selector below it.
    if (!first) {
        selector->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY, text(CAP::ATTR_VALUE_CARDINALITY_SINGLE)));
        root->Subscribe(selector);
    }
    return interfaceCapabilityOnly ? selector : root;
}

// Writes to the command passed in, not to this object, and does nothing for a null command. The
// controller is kept by unique id and the array by number, not by pointer, so Undo can look both
// up afresh in the current tree.
void WriteCreateArray::SetupUndo(WriteCreateArray* command, bool flag, DevicePtr array, PhysicalDriveMap dataDrives,
                                 std::string driveInterface, std::string text, DevicePtr controller) {
    if (command == nullptr)
        return;
    command->m_controllerId = controller.get() != nullptr ? controller->getValueFor(Dev::ATTR_NAME_UNIQUE_ID) : std::string();
    command->m_driveInterface = driveInterface;
    command->m_dataDrives = dataDrives;
    command->m_undoFlag = flag;
    command->m_undoText = text;
    command->m_arrayNumber = array.get() != nullptr ? array->getValueFor(SA::ATTR_NAME_ARRAY_NUMBER) : std::string();
}

// Returns false when the array is no longer found or does not offer deletion at the moment;
// otherwise the outcome of the delete operation is the answer.
bool WriteCreateArray::Undo() {
    DevicePtr controller = single(Core::DeviceFactory().pRoot(), Dev::ATTR_NAME_UNIQUE_ID, m_controllerId);
    DevicePtr array = single(controller, SA::ATTR_NAME_ARRAY_NUMBER, m_arrayNumber);
    if (array.get() == nullptr || !array->hasOperation(CA::OPERATION_WRITE_DELETE_ARRAY))
        return false;
    Common::shared_ptr<Core::DeviceOperation> remove = array->getOperation(CA::OPERATION_WRITE_DELETE_ARRAY);
    remove->SetArgument(Argument(ACTION_SET, NamedValue("ATTR_NAME_SKIP_UNDO", text("ATTR_VALUE_SKIP_UNDO_TRUE"))));
    return static_cast<bool>(array->perform(remove));
}

// Builds a new array object from the stored drive map and interface instead of reviving the old
// one, so the drive limit is checked again and the number is chosen anew.
bool WriteCreateArray::Redo() {
    DevicePtr controller = single(Core::DeviceFactory().pRoot(), Dev::ATTR_NAME_UNIQUE_ID, m_controllerId);
    // The device found must be an array controller and also give access as a BMIC device, since
    // CreateArray needs the latter to build its maps.
    const BMICDevice* access = dynamic_cast<const BMICDevice*>(controller.get());
    if (dynamic_cast<Schema::ArrayController*>(controller.get()) == nullptr || access == nullptr)
        return false;
    DevicePtr newArray;
    if (!CreateArray(m_isCachingArray, m_dataDrives, m_driveInterface, controller, *access, newArray) ||
        newArray.get() == nullptr)
        return false;
    // Inserted straight into the controller, because CreateArray leaves the new array outside the
    // tree.
    controller->receive(newArray);
    if (m_isCachingArray)
        newArray->Receive(Core::Attribute(SA::ATTR_NAME_ARRAY_TYPE, text(SA::ATTR_VALUE_ARRAY_TYPE_CACHE)));
    return true;
}

// The number is the one SetupUndo stored, so the text names no array before that call.
std::string WriteCreateArray::ToString() { return "Create Array " + m_arrayNumber; }

} // namespace Operations
