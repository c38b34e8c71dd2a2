// The create visit: the new number, the block filled up to its size, then
// each volume written and completed, and the controller set up after its
// first logical drive.

#include "config/create/WriteCreateLogicalDrive.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/SCSIDevice.h"
#include "core/DeviceAssociation.h"
#include "config/create/CreateNames.h"
#include "config/encryption/Encryption.h"
#include "config/create/FilterCreateLogicalDrive.h"
#include "config/change/WriteDeleteLogicalDrive.h"
#include "config/cache/WriteManageArrayAccelerator.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/WriteStorageReenumerate.h"
#include "storage/schema/Finders.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/WriteBusRescanType.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Payload::Layout::_IDENTIFY_CONTROLLER IC;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Common::shared_ptr<Core::Device> DevicePtr;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

// A fresh failure with its reason, replacing whatever the return held.
void fail(Core::OperationReturn& result, const std::string& reason) {
    result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    // An empty reason gives a failure status without a reason attribute, as fillBlock does when
    // the strip size of a caching volume cannot be calculated.
    if (!reason.empty())
        result.Receive(Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, text(reason)));
}

// Compares the numbers by value, since as text \"10\" would sort before \"2\" and upset the search
// for a free number.
bool byNumber(const DevicePtr& a, const DevicePtr& b) {
    return Common::toWord(a->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)) < Common::toWord(b->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
}

Payload::Typed<L> fieldsOf(WriteCreateLogicalDrive::ConfigPtr& block) { return Payload::typed(block); }

// Adds bits to a byte field and keeps those already set: 0x01 with 0x08 added becomes 0x09.
// Several settings share these bytes, so a plain set would lose the others.
void orInto(WriteCreateLogicalDrive::ConfigPtr& block, const Payload::Field<L, Payload::Kind::BYTE>& field, std::uint64_t bits) {
    Payload::Typed<L> f = fieldsOf(block);
    f.set(field, f.value(field) | bits);
}

} // namespace

// The working state of one visit: visit finds the number and reads the block, fillBlock completes
// the block, and commit writes it once per volume.
struct WriteCreateLogicalDrive::Creation {
    DevicePtr controller;
    unsigned short blockSize = 512;
    bool cacheUsable = false;
    // Kept in ascending order of drive number, which the search for a free number relies on.
    Core::DeviceList existing;
    unsigned short number = 0;
    LogicalDriveMap created;
    // A single block serves all volumes of the visit; commit changes its signature and data offset
    // between writes.
    ConfigPtr block;
    std::string raid;
    unsigned int alignment = 0;
    // True only when the controller reported no configured logical drives before this creation; it
    // selects the controller setup at the end of commit.
    bool firstDrive = false;
    unsigned short volumeCount = 1;
    // Set once a configuration has been accepted, so that completing a caching volume can tell a
    // failure before the first write from a later one.
    bool written = false;
};

WriteCreateLogicalDrive::WriteCreateLogicalDrive()
    : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT), m_isCachingVolume(false), m_primaryLunFromArgument(false), m_primaryLunNumber(0) {}

WriteCreateLogicalDrive::~WriteCreateLogicalDrive() {}

std::string WriteCreateLogicalDrive::nameImpl() const { return CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE; }

unsigned int WriteCreateLogicalDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteCreateLogicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new FilterCreateLogicalDrive());
}

// Returns the first argument of that name whatever its action, or an empty string when there is
// none.
std::string WriteCreateLogicalDrive::argument(const char* name) const {
    for (ArgumentList::const_iterator a = beginArgument(); a != endArgument(); ++a)
        if (a->second.first == name)
            return a->second.second.text();
    return std::string();
}

std::string WriteCreateLogicalDrive::ToString() { return m_undo.toString(); }

// Runs in stages: an encryption login if needed, the choice of a number, reading its block,
// filling it and writing it. Each stage runs only while the result is good, and a login made here
// is ended on every way out after it.
Core::OperationReturn WriteCreateLogicalDrive::visit(Schema::Array& array) {
    Core::OperationReturn result;
    DevicePtr self = array.getDevicePtr();
    Creation c;
    c.controller = arrayControllerFinder(self);
    if (c.controller.get() == nullptr) {
        fail(result, CA::ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR);
        return result;
    }
    const DevicePtr& controller = c.controller;
    Encryption encryption(controller);
    // Marks a login made by this visit, so that a session that was already open is not closed at
    // the end.
    bool loggedInHere = false;
    // A block size of 0 counts as 512: it divides the KiB conversions.
    c.blockSize = Common::toWord(array.getValueFor(SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    if (c.blockSize == 0)
        c.blockSize = 512;
    c.cacheUsable = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED) &&
                    !controller->hasAttributeAndIs(AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED);

    const bool plaintext = hasArgumentAndIs(LD::ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME, LD::ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE);
    // A login is attempted only for a plaintext volume on a controller with encryption and mixed
    // volumes enabled, when no live session exists and a password was given.
    if (plaintext && controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE) &&
        controller->hasAttributeAndIs(AC::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED, AC::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE) &&
        !(encryption.IsLoggedIn() && encryption.CheckTimeoutNotExpired()) && hasArgument(LD::ATTR_NAME_ENCRYPTION_PASSWORD)) {
        std::string password = argument(LD::ATTR_NAME_ENCRYPTION_PASSWORD);
        // Without a role argument the crypto role is used; any role other than crypto logs in as
        // user.
        const bool crypto = !hasArgument(CAC::ATTR_NAME_ENCRYPTION_MYROLE) ||
                            hasArgumentAndIs(CAC::ATTR_NAME_ENCRYPTION_MYROLE, CAC::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO);
        if (encryption.Login(crypto ? Encryption::ROLE_CRYPTO : Encryption::ROLE_USER, password))
            loggedInHere = true;
        else
            fail(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD");
    }
    // An expired session is refused here, before a number is chosen or anything is written.
    if (plaintext && encryption.IsLoggedIn() && !encryption.CheckTimeoutNotExpired())
        fail(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT");
    if (!result) {
        if (loggedInHere)
            encryption.Logout();
        return result;
    }

    const Core::DeviceList found = logicalDriveFinder(controller);
    std::vector<DevicePtr> sorted(found.begin(), found.end());
    std::stable_sort(sorted.begin(), sorted.end(), byNumber);
    for (const DevicePtr& d : sorted)
        c.existing.push_back(d);
    // Finds the lowest free number by counting along the sorted drives until one does not match.
    // With 0, 1 and 3 the count is 2 when it meets drive 3, so 2 is taken; with 0, 1 and 2 the
    // loop runs out and gives 3. A drive without a number attribute counts as a match.
    for (Core::DeviceList::iterator d = c.existing.begin(); d != c.existing.end(); ++d) {
        if ((*d)->hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER) &&
            (*d)->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER) != Conversion::toString(static_cast<unsigned int>(c.number)))
            break;
        ++c.number;
    }
    // Copying the array's map and clearing it gives an empty map of the same form, in which only
    // the new number is then set.
    c.created = array.logicalDriveMap();
    c.created.clear();
    c.created.set(c.number);

    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(c.number);
    if (DeviceCommandReturn::executeCommand(sense, array, result) && result) {
        c.block = sense.payload();
        // A free number must have no drives assigned. If it has, the block describes an existing
        // volume, and writing it would overwrite that one.
        if (fieldsOf(c.block).value(L::wAssignedDrives) != 0)
            fail(result, CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_DRIVES);
    }
    if (result)
        fillBlock(array, c, result);
    if (result)
        commit(array, c, result);
    if (loggedInHere)
        encryption.Logout();
    return result;
}

// Completes the block that was read for the new number. The order matters: the RAID level goes in
// before the parity settings and the spare test, which take the block, and the size comes last,
// after the offset and the count of configured drives are known.
void WriteCreateLogicalDrive::fillBlock(Schema::Array& array, Creation& c, Core::OperationReturn& result) {
    DevicePtr self = array.getDevicePtr();
    DevicePtr& controller = c.controller;
    Payload::Typed<L> f = fieldsOf(c.block);
    f.set(L::wCPCPort, 2);
    f.set(L::bDataDistributionMode, 2);
    f.set(L::bParityShiftFactor, 4);
    f.set(L::bParityDistributionMode, 0);
    f.set(L::bDriveTypeMixFlag, 0);
    if (controller->hasAttribute(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT))
        f.set(L::wPhysicalDrives, Common::toWord(controller->getValueFor(AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT)));
    f.set(L::wBlockSize, c.blockSize);

    if (m_isCachingVolume) {
        // The number of parity groups defaults to 1 when the caller gives none.
        const unsigned short parityGroups =
            hasArgument(LD::ATTR_NAME_PARITY_GROUP_COUNT) ? Common::toWord(argument(LD::ATTR_NAME_PARITY_GROUP_COUNT)) : 1;
        if (!CalcStripSizeForCachingVolume(controller, argument(LD::ATTR_NAME_RAID), c.block, array, parityGroups)) {
            fail(result, std::string());
            return;
        }
    } else {
        std::uint64_t strip = Common::toWord(argument(LD::ATTR_NAME_STRIPE_SIZE));
        // A strip size in KiB overrides the one given in blocks. 256 KiB is 256 * 1024 / 512 = 512
        // blocks, or 64 blocks of 4096 bytes; this division is why the block size must not be 0.
        const unsigned int kib = Common::toDWord(argument(LD::ATTR_NAME_STRIPE_SIZE_KB));
        if (kib != 0)
            strip = static_cast<std::uint16_t>(kib * 1024u / c.blockSize);
        f.set(L::wDistributionBlocks, strip);
    }
    SetupRaidLevel(array, c.block, c.raid);
    SetupAdvancedParity(c.block, c.raid);
    SetupParityInitializationMethod(array, c.block, c.raid);

    const unsigned short n = static_cast<unsigned short>(array.dataDriveList().count());

    // An array about to get its first logical drive gives up its spares if the RAID level cannot
    // use them. One that already has logical drives keeps them.
    if (array.logicalDriveMap().count() == 0 && !IsSpareSupportedForRAIDLevel(controller, c.block) &&
        array.hasAssociation(SA::ASSOCIATION_SPARE_DRIVE)) {
        Common::shared_ptr<Core::DeviceAssociation> spares = array.getAssociation(SA::ASSOCIATION_SPARE_DRIVE);
        for (Core::DeviceList::iterator s = spares->beginDevice(); s != spares->endDevice(); ++s)
            (*s)->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_TYPE, text(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)));
        // The drive types, the spare list and the association all record the same spares, so they
        // are changed together; otherwise the array would still seem to own drives marked
        // unassigned.
        PhysicalDriveMap none(array.spareDriveList());
        none.clear();
        array.SpareDriveListIs(none);
        array.removeAssociation(SA::ASSOCIATION_SPARE_DRIVE);
    }

    LogicalDriveConfigDataDriveMap(array.dataDriveList(), array).WriteTo(c.block);
    const Schema::ArrayController* access = dynamic_cast<const Schema::ArrayController*>(controller.get());
    if (access != nullptr && access->extendedDrivemapSupport())
        f.set(L::wOffsetToExtendedPhysicalDriveOrderList, 0);
    f.set(L::wAssignedDrives, n);
    // Spares are written only for a level that supports them, so the level must already be in the
    // block.
    if (IsSpareSupportedForRAIDLevel(controller, c.block)) {
        LogicalDriveConfigSpareDriveMap(array.spareDriveList(), array).WriteTo(c.block);
        // Only the lowest bit of the spare type goes into the flags; the other bits of that byte
        // are left alone.
        if (controller->hasAttributeAndIs(AC::ATTR_NAME_ROAMING_SPARES_SUPPORTED, AC::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE))
            orInto(c.block, L::bMoreUnitFlags, static_cast<std::uint64_t>(array.spareType()) & 1u);
    }

    const unsigned long long next = Common::toQWord(array.getValueFor(SA::ATTR_NAME_NEXT_DATA_OFFSET));
    c.alignment = Common::toDWord(array.getValueFor(SA::ATTR_NAME_ALIGNMENT_SIZE));
    // Counts the halvings from the alignment in 512-byte units down to 1: an alignment of 262144
    // gives 512 units and an exponent of 9. It stays 0 for other block sizes and for a volume that
    // starts at offset 0.
    unsigned int exponent = 0;
    if (c.blockSize == 512 && next != 0)
        for (unsigned int units = c.alignment / 512; units >= 2; units /= 2)
            ++exponent;
    f.set(L::bVEKScratchPadVolumeAlignExponent, exponent);
    Schema::LogicalDrive::SetDataOffset(self, c.block, next);

    unsigned short configured = 0;
    Core::OperationReturn identifyResult;
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (DeviceCommandReturn::executeCommand(identify, array, result) && result) {
        Payload::Typed<IC> id = Payload::typed(identify.payload());
        configured = static_cast<unsigned short>(id.value(IC::bConfiguredLogicalDrives));
        // A byte of 0xFF stands for a count the byte cannot give, so the wider field is read
        // instead.
        if (configured == 0xFF)
            configured = static_cast<unsigned short>(id.value(IC::wExtendedLogicalUnitCount));
        c.firstDrive = configured == 0;
    }

    const unsigned long long largest = GetMaxSize(array, controller, c.raid);
    std::string reason;
    const bool sized = SetupVolumeSize(c.block, controller, c.volumeCount, configured, largest, c.blockSize, reason);
    if (m_isCachingVolume)
        orInto(c.block, L::bVEKScratchPadLogicalDriveProperty, 0x04);
    // This replaces an earlier failure as well, so the sizing reason is the one the caller sees.
    if (!sized)
        fail(result, reason);
}

// Writes the volumes one after another. Each pass signs and writes the block, finishes the volume,
// reads it back and moves the block on to the next free offset. The block flags are settled before
// the loop and so apply to all volumes; reporting the number and setting up the controller follow
// only on success.
void WriteCreateLogicalDrive::commit(Schema::Array& array, Creation& c, Core::OperationReturn& result) {
    DevicePtr self = array.getDevicePtr();
    DevicePtr& controller = c.controller;
    Payload::Typed<L> f = fieldsOf(c.block);
    // Both values contain 0x08; support for advanced writes adds 0x20 to it.
    if (IsIOBypassDefaultForCurrentConfig(self, controller))
        orInto(c.block, L::bMoreUnitFlags,
               controller->hasAttributeAndIsTrue(AC::ATTR_NAME_IO_ACCEL_ADVANCED_WRITES_SUPPORTED) ? 0x28 : 0x08);
    Common::list<unsigned short> numbers;
    if (c.volumeCount >= 2)
        GetUnusedLogicalDriveNumbers(c.existing, numbers, c.volumeCount);
    // Clearing this byte has to come before the tests below, because IsRPIEnabled reads the block
    // again and its answer decides how boot records are treated.
    if (c.volumeCount > 1 && IsRPIEnabled(c.block) &&
        !controller->hasAttributeAndIs(AC::ATTR_NAME_ENHANCED_RPI_SUPPORTED, AC::ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE))
        f.set(L::bFastParityInitialization, 0);
    // The controller's default can set bit 0x02, and an explicit argument then overrides it either
    // way: with the default on and the argument not true, 0x03 becomes 0x01. The other bits of the
    // byte are kept.
    bool opoDefault = false;
    if (IsOPOSupported(array, controller, opoDefault)) {
        std::uint64_t byte = f.value(L::bFastParityInitialization) | (opoDefault ? 0x02 : 0);
        if (hasArgument(LD::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED))
            byte = hasArgumentAndIs(LD::ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED, LD::ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE)
                       ? (byte | 0x02)
                       : (byte & ~std::uint64_t{0x02});
        f.set(L::bFastParityInitialization, byte);
    }
    const bool clearBootRecord = DoClearMBR(controller) && !IsRPIEnabled(c.block) && !m_isCachingVolume;
    const bool hide = m_isCachingVolume || hasArgumentAndIs(CLD::ATTR_NAME_VOLUME_VISIBLE, CLD::ATTR_VALUE_VOLUME_VISIBLE_FALSE);
    const std::uint64_t bios = f.value(L::bBIOSDisableFlag);
    // Bit 0x02 is also set for a volume that is to be visible when its boot record must be cleared
    // first; the loop takes it off again after the clearing.
    f.set(L::bBIOSDisableFlag, (hide || clearBootRecord) ? (bios | 0x02) : (bios & ~std::uint64_t{0x02}));

    Encryption encryption(controller);
    unsigned short number = c.number;
    // The first volume uses c.number, so the first entry of the list is passed over. For a single
    // volume the list is empty and the iterator stays at its end.
    Common::list<unsigned short>::iterator nextNumber = numbers.begin();
    if (nextNumber != numbers.end())
        ++nextNumber;
    for (unsigned short volume = 0; volume < c.volumeCount && result; ++volume) {
        // The signature is made from the drive number, so it is renewed on each pass although the
        // block is reused.
        f.set(L::dwSignature, Schema::LogicalDrive::GenerateSignature(number));
        Schema::LogicalDrive::Stamp(controller, array, c.block);
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, *c.block);
        // A command that could not be executed and one that the device refused are reported alike.
        if (!DeviceCommandReturn::executeCommand(set, array, result) || !result) {
            fail(result, CA::ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR);
            break;
        }
        c.written = true;
        // This step relies on the encryption session, which visit keeps open until commit has
        // returned.
        if (result && hasArgumentAndIs(LD::ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME, LD::ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE))
            encryption.SetVolumeToPlainText(number, result);
        if (c.cacheUsable)
            SetupControllerCache(array, number, c.firstDrive, result);
        if (result)
            WriteManageArrayAccelerator::AdjustCacheRatioToIncrement(controller, array, result);
        SetupLogicalDriveName(array, number, result);
        // The configuration is read back from the controller, and the boot record steps and the
        // next volume's offset work from this copy rather than from the block that was sent.
        ConfigPtr sensed;
        if (result) {
            SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> again(number);
            if (DeviceCommandReturn::executeCommand(again, array, result) && result)
                sensed = again.payload();
        }
        // A failure in any step since the write, up to reading the configuration back, is reported
        // with this one reason.
        if (!result) {
            fail(result, CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_CACHE_ERROR);
            break;
        }
        if (!IsRPIEnabled(c.block) && !m_isCachingVolume) {
            if (!clearBootRecord) {
                Schema::LogicalDrive::SetMBRSignatureIfZero(array, number, false, sensed);
            } else {
                AddVolume(array, c.created);
                Schema::LogicalDrive::ZeroMBR(array, number, sensed);
                Schema::LogicalDrive::ZeroGPT(self, number, sensed);
                // The old boot records are gone, so a volume not meant to stay hidden loses bit
                // 0x02. The block read back is changed and sent with the change command, as the
                // volume exists by now.
                if (!hide) {
                    Payload::Typed<L> s = Payload::typed(sensed);
                    s.set(L::bBIOSDisableFlag, s.value(L::bBIOSDisableFlag) & ~std::uint64_t{0x02});
                    SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> show(number, *sensed);
                    DeviceCommandReturn::executeCommand(show, array, result);
                }
            }
        }
        // Prepares the next volume. Its offset is the end of the one just read back: offset 2048
        // with 1000 blocks per drive gives 3048, which is then aligned. The number moves on only
        // here, so after a complete run it is that of the last volume.
        if (result && volume + 1 < c.volumeCount && nextNumber != numbers.end()) {
            number = *nextNumber++;
            unsigned long long offset = 0;
            unsigned long long perDrive = 0;
            Schema::LogicalDrive::ReadDataOffsetAndBlocksPerDrive(self, sensed, offset, perDrive);
            offset += perDrive;
            c.created.set(number);
            // When the next offset cannot be aligned the loop ends with a failure, while the
            // volumes already written remain.
            if (!AlignLogicalDriveOffset(array, offset, perDrive, c.alignment, c.blockSize))
                fail(result, CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ALL_VOLUMES_CREATED);
            else
                Schema::LogicalDrive::SetDataOffset(self, c.block, offset);
        }
    }
    // Runs after a failure too, and the written flag tells it whether a volume had reached the
    // controller.
    if (m_isCachingVolume)
        completeCachingVolume(array, CachingVolume{c.controller, c.cacheUsable, c.written}, number, result);
    if (!result)
        return;

    // Added after the loop because the commands use the same return. When several volumes were
    // created, the number reported is that of the last.
    result.Receive(Core::Attribute(LD::ATTR_NAME_DRIVE_NUMBER, text(Conversion::toString(static_cast<unsigned int>(number)))));
    if (c.firstDrive) {
        // The controller's defaults come back for its first logical drive;
        // with predictive spare rebuild on they are reset before the tree
        // is read again. Neither result counts.
        if (controller->hasAttributeAndIs(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED)) {
            controller->Refresh();
            WriteDeleteLogicalDrive::ResetDefaults(controller, false);
            controller->Reenumerate(LogicalReenumeratePredicate());
        } else {
            controller->Reenumerate(LogicalReenumeratePredicate());
            WriteDeleteLogicalDrive::ResetDefaults(controller, false);
        }
        if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED)) {
            SenseControllerCommand<SenseControllerParametersTrait> senseParameters;
            if (DeviceCommandReturn::executeCommand(senseParameters, array, result) && result) {
                // The parameters are read, one field is changed and the whole set is written back,
                // so the other settings keep their values.
                Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = senseParameters.payload();
                Payload::typed(parameters).set(CP::dwBigBlockCacheLineBypassLimit, 0x41);
                SetControllerCommand<SetControllerParametersTrait> setParameters(*parameters);
                DeviceCommandReturn::executeCommand(setParameters, array, result);
            }
        }
    }
    // The bus is rescanned only if the controller is a SCSI device and scanning is allowed. For
    // the first logical drive it is left out when discovery may scan the bus.
    const SCSIDevice* scsi = dynamic_cast<const SCSIDevice*>(controller.get());
    if (WriteBusRescanType::isBusScanAllowed() && scsi != nullptr &&
        !(c.firstDrive && WriteBusRescanType::isDiscoveryBusScanAllowed()))
        scsi->rescanScsiBus();
    // The first logical drive needs no adding here, since the branch above has re-enumerated the
    // controller.
    if (result && !c.firstDrive && hasArgumentAndIs(LD::ATTR_NAME_AUTO_REENUMERATE, "YES"))
        AddVolume(array, c.created);
    if (result && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_BOOT_VOLUME_SUPPORTED) &&
        controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        ClearPdrivesFromBootVolumeListbyVolume(controller, array, number);
}

} // namespace Operations
