// The status decision of the physical drive read, the unsupported-for-RAID
// drive types and reasons, and the two statistics senses it sends: the
// monitor-and-performance counters and the extended drive data.

#include "command/DeviceCommandReturn.h"
#include "command/DriveInfoCommands.h"
#include "storage/operations/physical/PhysicalDriveReading.h"
#include "storage/operations/physical/ReadPhysicalDriveInfo.h"
#include "storage/operations/commands/Sanitize.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

using namespace PhysicalDriveReading;

namespace {

typedef Payload::Layout::_SENSE_MNP_STATISTICS MNP;
typedef Payload::Layout::_EXTENDED_DRIVE_DATA Extended;

// The last failure reason that turns a plain failed status into failed due to PSA.
const unsigned char kPredictiveSpareActivation = 0x37;
const unsigned char kOemIdOne = 1;

// Controller verdicts that leave the drive's status alone.
bool acceptedVerdict(std::uint64_t zjm) { return zjm == 0 || zjm == 1 || zjm == 6 || zjm == 7; }
// Unsupported block size or shingled recording: unusable for RAID.
bool unusableVerdict(std::uint64_t zjm) { return zjm == 6 || zjm == 7; }

// The interfaces for which publishStatus may ask the drive itself about a running erase.
const char* const kDirectEraseInterfaces[] = {PD::ATTR_VALUE_INTERFACE_SAS_SSD, PD::ATTR_VALUE_INTERFACE_SATA_SSD,
                                              PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_INTERFACE_SATA};
const char* const kNvmeInterfaces[] = {PD::ATTR_VALUE_INTERFACE_NVME_HDD, PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K,
                                       PD::ATTR_VALUE_INTERFACE_NVME_SSD, PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K};

// Bits 0 to 4 of the reason word have a text of their own; the mask below takes the remaining bits
// 5 to 15, so together they cover the whole word.
const std::pair<unsigned int, const char*> kUnsupportedReasons[] = {
    {0, PD::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_FORMAT},     {1, PD::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_SECURITY},
    {2, PD::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_BACKPLANE},  {3, PD::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_CONTROLLER},
    {4, PD::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_SWRAID_NVME},
};
const std::uint64_t kOtherReasons = 0xFFE0;

// Collects what a Sanitize object reports through its reference parameters, so that both ways of
// asking can share publishErase.
struct EraseResult {
    std::string status, eraseStatus, pattern;
    unsigned short percent = 0;
};

// Replaces the drive's status together with the erase details. Texts that were left empty are
// skipped by post, so they do not wipe a value already there.
void publishErase(Core::Device& drive, const EraseResult& erase) {
    post(drive, PD::ATTR_NAME_STATUS, erase.status);
    post(drive, PD::ATTR_NAME_ERASE_STATUS, erase.eraseStatus);
    post(drive, PD::ATTR_NAME_ERASE_PATTERN, erase.pattern);
    post(drive, PD::ATTR_NAME_ERASE_PERCENT_COMPLETE, Core::AttributeValue(erase.percent));
}

// A counter whose bits are all ones is one the controller does not keep.
template <class F>
void publishKept(Core::Device& drive, const char* name, const Payload::Typed<MNP>& m, const F& field, std::uint64_t allOnes) {
    // The caller has to pass the all-ones value of the field's own width. A 16-bit counter at
    // 0xFFFF compared with the 32-bit value would be published as 65535 instead of being left out.
    const std::uint64_t value = m.value(field);
    if (value != allOnes)
        post(drive, name, Conversion::toString(static_cast<unsigned long long>(value)));
}

} // namespace

// Decides the drive's status as a ladder in which the first matching rule wins, so the order of
// the branches is the order of severity. The erase state is gathered beforehand because several
// rules depend on it. The interface and the transient data attribute are read back from the drive
// and must be published before this is called.
void ReadPhysicalDriveInfo::publishStatus(Schema::PhysicalDrive& drive, const Status& status, DevicePtr controller,
                                          DevicePtr storageSystem, Sanitize& sanitize, bool identified) {
    const Payload::Typed<L> p = typed(status);
    const bool psa = p.value(L::bLastFailureReason) == kPredictiveSpareActivation;
    const char* failed = psa ? PD::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA : PD::ATTR_VALUE_STATUS_FAILED;
    // A drive that was not identified is reported as failed at once, and none of the rules below,
    // the unsupported type at the end included, is applied.
    if (!identified) {
        post(drive, PD::ATTR_NAME_STATUS, failed);
        return;
    }
    const std::uint64_t extra = p.value(L::wExtraDeviceFlags);
    const bool running = ControllerInfo::bit(extra, 4);
    // Only the true value is written below, so the flag of an erase that has since ended has to be
    // removed here.
    drive.Clear(PD::ATTR_NAME_SANITIZE_ERASE_RUNNING);

    bool directRunning = false;
    // The drive is asked directly only when the controller has no sanitize support of its own, the
    // interface is one of the listed SAS or SATA kinds, and the caller's Sanitize object has
    // direct access.
    if (!is(*controller, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, AC::ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE) &&
        isOneOf(drive.getValueFor(PD::ATTR_NAME_INTERFACE), kDirectEraseInterfaces) && sanitize.mDirectAccess) {
        EraseResult erase;
        sanitize.ReadEraseStatus(erase.status, erase.eraseStatus, erase.pattern, erase.percent);
        // Any other answer is dropped here, and the status is then left to the ladder.
        if (erase.status == PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS) {
            post(drive, PD::ATTR_NAME_SANITIZE_ERASE_RUNNING, PD::ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE);
            publishErase(drive, erase);
            directRunning = true;
        }
    }

    const std::uint64_t flags = p.value(L::bDeviceFlags);
    const std::uint64_t more = p.value(L::bMoreDeviceFlags);
    const std::uint64_t zjm = p.value(L::bZJMSupport);
    // Either of the two low bits keeps the drive from counting as failed. A running erase does so
    // too: with flags 0x00 and bit 4 of the extra flags set, the ladder goes on and reaches the
    // erase branch.
    if ((flags & 0x03) == 0 && !running) {
        post(drive, PD::ATTR_NAME_STATUS, failed);
    } else if ((extra & 0x0600) == 0x0600) {
        // Both bits 9 and 10 are needed; 0x0200 alone goes on to the next rule.
        post(drive, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
    } else if (!acceptedVerdict(zjm)) {
        post(drive, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_NOT_SUPPORTED);
        // The verdict is published beside the status so that the reason for the refusal can be
        // seen. A verdict of 2 ends here, while 0, 1, 6 and 7 go on.
        post(drive, AC::ATTR_NAME_ZJM_SUPPORT, Schema::ArrayController::zjmSupport(static_cast<unsigned char>(zjm)));
    } else if (drive.hasAttributeAndIs(PD::ATTR_NAME_TRANSIENT_DATA_DRIVE, PD::ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE)) {
        post(drive, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_TRANSIENT_DATA_DRIVE);
    } else if (directRunning) {
        // The status the drive itself reported stands.
    } else if (running) {
        // The controller keeps track of this erase, so its progress is read through a separate
        // object made for this drive and not through the one passed in.
        Sanitize progress(drive);
        EraseResult erase;
        progress.ReadEraseStatusSupportedController(erase.status, erase.eraseStatus, erase.pattern, erase.percent);
        publishErase(drive, erase);
    } else if ((more & 0x05) == 0x05 && (more & 0x0A) != 0) {
        // Bits 0 and 2 must both be set, together with at least one of bits 1 and 3. A value of
        // 0x07 qualifies; 0x05 does not.
        post(drive, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
    } else if (totalBlocks(status, is(*controller, AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                                      AC::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE)) == 0) {
        // A drive without any blocks cannot be used, whatever its other flags say.
        post(drive, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_SIZE_NOT_VALID);
    } else {
        // The counters are read only for a drive about to be called OK, so a drive caught by an
        // earlier rule is not sent this command. Whether the read succeeds has no influence on the
        // status.
        ReadMNPInfo(storageSystem, drive, status);
        post(drive, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK);
    }
    // Runs after every branch of the ladder. Verdicts 6 and 7 are accepted there, so a drive can
    // have the status OK and still get the type that keeps it out of arrays.
    if (unusableVerdict(zjm)) {
        post(drive, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID);
        post(drive, AC::ATTR_NAME_ZJM_SUPPORT, Schema::ArrayController::zjmSupport(static_cast<unsigned char>(zjm)));
    }
}

// Finds unusable drives from their own properties. Recording method and block size count only
// where the controller gives a verdict of 0; an NVMe drive on a controller that cannot configure
// it is unsupported whatever the verdict.
void ReadPhysicalDriveInfo::publishUnsupportedTypes(Core::Device& drive, const Status& status, DevicePtr controller) {
    const Payload::Typed<L> p = typed(status);
    // Bit 0 is required here, while publishStatus is content with either bit 0 or bit 1.
    if (!ControllerInfo::bit(p.value(L::bDeviceFlags), 0))
        return;
    const std::uint64_t zjm = p.value(L::bZJMSupport);
    const bool shingled = Schema::PhysicalDrive::shingledMagneticRecordingSupport(status) !=
                          PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE;
    // Compares the logical block size, so a drive that presents 512-byte blocks is not caught by
    // this.
    const bool unsupported4K = !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_4K_RAID_SUPPORTED) &&
                               p.value(L::wLogicalBlockSize) == 4096;
    const bool unsupportedNvme = isOneOf(drive.getValueFor(PD::ATTR_NAME_INTERFACE), kNvmeInterfaces) &&
                                 !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION);
    // With verdict 0, 4096-byte blocks and no 4K support the drive is unsupported; with verdict 1
    // the same SAS drive is left alone.
    if ((zjm == 0 && (shingled || unsupported4K)) || unsupportedNvme)
        post(drive, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID);
}

void ReadPhysicalDriveInfo::publishUnsupportedReasons(Core::Device& drive, const Status& status) {
    const Payload::Typed<L> p = typed(status);
    const std::uint64_t reasons = p.value(L::wDriveUnsupportedReason);
    // The reasons explain a verdict, so with verdict 0 the word is ignored even when it has bits
    // set.
    if (p.value(L::bZJMSupport) == 0 || reasons == 0)
        return;
    // All reasons go out together as one list value. A word of 0x0021 gives two entries, format
    // for bit 0 and unknown for bit 5.
    Common::list<Core::AttributeValue> list;
    for (const auto& reason : kUnsupportedReasons)
        if (ControllerInfo::bit(reasons, reason.first))
            list.push_back(Core::AttributeValue(std::string(reason.second)));
    // However many of the upper bits are set, they add a single unknown entry.
    if ((reasons & kOtherReasons) != 0)
        list.push_back(Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_UNSUPPORTED_REASON_UNKNOWN)));
    Core::AttributePublisher::Publish(drive, Core::Attribute(PD::ATTR_NAME_DRIVE_UNSUPPORTED_REASON, Core::AttributeValue(list)), true);
}

// Publishes the monitor and performance counters. The command is sent through the drive itself, so
// the first parameter is not used.
void ReadPhysicalDriveInfo::ReadMNPInfo(DevicePtr, Schema::PhysicalDrive& drive, Status identify) {
    // A drive that is not stamped is not asked for counters.
    if (typed(identify).value(L::bDriveStamped) == 0)
        return;
    SenseMNPStatistics sense(drive.physicalDriveNumber(), 0);
    // When the sense fails, the counters published earlier stay as they are.
    if (!sense(drive))
        return;
    const Payload::Typed<MNP> m = Payload::typed(sense.payload());
    // The reference time counts minutes, and the division drops the rest: 150 becomes 2 hours.
    post(drive, PD::ATTR_NAME_MNP_SERVICE_HOURS,
            Conversion::toString(static_cast<unsigned int>(m.value(MNP::dwReferenceTime) / 60)));
    // Published without the all-ones test that the counters below go through.
    post(drive, PD::ATTR_NAME_MNP_PREDICTIVE_FAILURES,
            Conversion::toString(static_cast<unsigned int>(m.value(MNP::dwPredictiveFailureErrors))));
    // The all-ones values for 16, 32 and 64 bits. Each call below has to use the one that fits the
    // prefix of its field: w, dw or qw.
    const std::uint64_t w = 0xFFFFull, d = 0xFFFFFFFFull, q = ~0ull;
    publishKept(drive, PD::ATTR_NAME_MNP_SECTORS_READ, m, MNP::qwSectorsRead, q);
    publishKept(drive, PD::ATTR_NAME_MNP_SECTORS_WRITTEN, m, MNP::qwSectorsWritten, q);
    publishKept(drive, PD::ATTR_NAME_MNP_HARD_READ_ERRORS, m, MNP::dwReadErrorsHard, d);
    publishKept(drive, PD::ATTR_NAME_MNP_RETRY_RECOVERED_READ_ERRORS, m, MNP::dwReadErrorsRetryRecovered, d);
    publishKept(drive, PD::ATTR_NAME_MNP_ECC_RECOVERED_READ_ERRORS, m, MNP::qwReadErrorsECCCorrected, q);
    publishKept(drive, PD::ATTR_NAME_MNP_HARD_WRITE_ERRORS, m, MNP::dwWriteErrorsHard, d);
    publishKept(drive, PD::ATTR_NAME_MNP_RETRY_RECOVERED_WRITE_ERRORS, m, MNP::dwWriteErrorsRetryRecovered, d);
    publishKept(drive, PD::ATTR_NAME_MNP_SEEK_COUNT, m, MNP::qwSeekCount, q);
    publishKept(drive, PD::ATTR_NAME_MNP_SEEK_ERRORS, m, MNP::qwSeekErrors, q);
    publishKept(drive, PD::ATTR_NAME_MNP_HOT_PLUG_COUNT, m, MNP::dwHotPlugCount, d);
    publishKept(drive, PD::ATTR_NAME_MNP_FAILED_READ_RECOVERS, m, MNP::wRecoversFailedRead, w);
    publishKept(drive, PD::ATTR_NAME_MNP_SCSI_BUS_FAULTS, m, MNP::dwBusFaults, d);
    publishKept(drive, PD::ATTR_NAME_MNP_DRQ_TIME_OUTS, m, MNP::wDRQTimeOuts, w);
    publishKept(drive, PD::ATTR_NAME_MNP_OTHER_TIME_OUTS, m, MNP::wOtherTimeOuts, w);
    publishKept(drive, PD::ATTR_NAME_MNP_SPIN_UP_ERRORS, m, MNP::wSpinRetries, w);
    publishKept(drive, PD::ATTR_NAME_MNP_FORMAT_ERRORS, m, MNP::wFormatErrors, w);
    publishKept(drive, PD::ATTR_NAME_MNP_NOT_READY_ERRORS, m, MNP::dwNotReadyFailures, d);
    publishKept(drive, PD::ATTR_NAME_MNP_FAILED_WRITE_RECOVERS, m, MNP::wRecoversFailedWrite, w);
    publishKept(drive, PD::ATTR_NAME_MNP_ABORTED_COMMANDS, m, MNP::wAbortedCommandFailures, w);
    publishKept(drive, PD::ATTR_NAME_MNP_HARDWARE_ERRORS, m, MNP::wHardwareErrors, w);
    publishKept(drive, PD::ATTR_NAME_MNP_MEDIA_FAILURES, m, MNP::wMediaFailures, w);
    publishKept(drive, PD::ATTR_NAME_MNP_BAD_TARGET_ERRORS, m, MNP::wBadTargetCount, w);
}

// Reads the SKU and part number, but only when the controller supports the command and the
// identify answer carries the one OEM ID whose layout is used here.
void ReadPhysicalDriveInfo::PublishExtendedDriveData(Schema::PhysicalDrive& drive, Status identify, DevicePtr controller) {
    if (!controller->hasAttributeAndIsTrue(AC::ATTR_NAME_EXTENDED_DRIVE_DATA_SUPPORTED) ||
        typed(identify).value(L::bExtendedDriveDataOEMID) != kOemIdOne)
        return;
    // The command runs against the array controller object, so a device of another type ends the
    // step without publishing anything.
    Schema::ArrayController* owner = dynamic_cast<Schema::ArrayController*>(controller.get());
    if (owner == nullptr)
        return;
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    GetExtendedDriveData read(drive.physicalDriveNumber());
    DeviceCommandReturn::executeCommand<GetExtendedDriveData, BMICDevice>(read, *owner, result);
    // The outcome of the command arrives in result, and the payload is decoded only after success.
    if (!result)
        return;
    const Payload::Typed<Extended> e = Payload::typed(read.payload());
    // Stored rather than posted, so an empty text replaces the value of an earlier read.
    store(drive, PD::ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_SKU, ControllerInfo::bytesText(e, Extended::pSKU));
    store(drive, PD::ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_PART_NUMBER, ControllerInfo::bytesText(e, Extended::pPartNumber));
}

} // namespace Operations
