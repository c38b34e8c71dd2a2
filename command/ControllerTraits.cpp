/*
 * Converts multi-byte payload fields in place between the little-endian order of controller
 * payloads and host order. Sense commands reach a ProcessBuffer hook from PostProcessCommand and
 * set commands from PreProcessCommand; reversing bytes is its own inverse, so the hooks ignore the
 * transfer direction. For the same reason a hook must run exactly once per transfer, as a second
 * pass would undo the first. The sampled-data hook also works out the record's layout from its
 * version, and the last function sizes the read of the original logical drive configuration before
 * sending it.
 */
#include "command/ControllerTraits.h"

#include <algorithm>

using Interface::SysMod::Command::EnTransferType;
using TraitByteOrder::fix;
namespace L = Payload::Layout;

namespace TraitByteOrder {
// Reverses width bytes at offset, and leaves the payload alone on a little-endian host, on a null
// pointer or when the field does not lie wholly inside size bytes. Short payloads therefore need
// no check in the callers.
void fix(unsigned char* payload, unsigned int size, unsigned int offset, unsigned int width) {
    // Testing offset > size first keeps size - offset from wrapping. With size 6, offset 4 and
    // width 4, only 2 bytes remain, so the field is left as it is.
    if (CommandByteOrder::hostIsLittleEndian() || payload == nullptr || offset > size || width > size - offset)
        return;
    std::reverse(payload + offset, payload + offset + width);
}
} // namespace TraitByteOrder

void IdentifyControllerTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_IDENTIFY_CONTROLLER::wOptionRomFWBuild);
}

// Besides the error count, each of the 64 log entries needs its own fields converted, whatever the
// count says.
void GetSerialSCSIPhysicalDriveErrorLogTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG::dwErrorsLogged);
    if (p == nullptr)
        return;
    const unsigned int first = L::_SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG::PhysicalDriveErrorLogEntries.offset;
    for (unsigned int entry = 0; entry < 64; ++entry) {
        // Entries are 20 bytes apart, so entry 2 starts at first + 40 and its fields lie at first
        // + 48, first + 52 and first + 56.
        unsigned int at = first + entry * 20;
        fix(p->bytes, sizeof *p, at + 8, 4);
        fix(p->bytes, sizeof *p, at + 12, 4);
        fix(p->bytes, sizeof *p, at + 16, 2);
    }
}

void SenseMaintenanceTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_MAINTENANCE_OPERATION::dwElapsed);
}

void SetMaintenanceTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_MAINTENANCE_OPERATION::dwElapsed);
}

void PassThroughSpecialInquiryTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_PASS_THROUGH_SPECIAL_INQUIRY::dwVendorInquiryPageSenseInfo);
}

void SenseControllerCacheConfigStatusTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_CACHE_CONFIG_STATUS::wTotalAvailableMemorySize);
}

void SetControllerCacheConfigStatusTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_CACHE_CONFIG_STATUS::wTotalAvailableMemorySize);
}

void SenseControllerParametersTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_CONTROLLER_PARAMETERS::dwMaxCoalesceDelay);
}

void SetControllerParametersTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_CONTROLLER_PARAMETERS::dwMaxCoalesceDelay);
}

void SenseExpansionAbilityTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_SENSE_EXPANSION_ABILITY::dwExpansionMemorySize);
}

void SenseMNPStatusTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_MNP_STATUS::wMNPDelay);
}

void SenseSurfaceStatusTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_SURFACE_STATUS::wSurfaceDelay);
}

void SenseLogicalDriveStatusTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_LOGICAL_DRIVE_STATUS::dwReplacedMarkedOKMap);
    fix(p, L::_LOGICAL_DRIVE_STATUS::qwBigBlocksLeftToRecover);
    fix(p, L::_LOGICAL_DRIVE_STATUS::wUnwrittenLBAZonesMap);
}

// Shares the field list of the current status, so a field added there is converted here too.
void SenseOriginalLogicalDriveStatusTrait::ProcessBuffer(PayloadType* p, EnTransferType type) {
    SenseLogicalDriveStatusTrait::ProcessBuffer(p, type);
}

void SetSurfaceStatusTrait::ProcessBuffer(PayloadType* p, EnTransferType type) {
    SenseSurfaceStatusTrait::ProcessBuffer(p, type);
}

void MNPParameterControlTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_MNP_PARAMETER_CONTROL::wPredictiveFailureErrors);
}

void SenseMNPThresholdsTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_SENSE_MNP_THRESHOLDS::dwReadErrorsRetryRecovered);
    fix(p, L::_SENSE_MNP_THRESHOLDS::qwReadErrorsECCCorrected);
    fix(p, L::_SENSE_MNP_THRESHOLDS::dwWriteErrorsRetryRecovered);
    fix(p, L::_SENSE_MNP_THRESHOLDS::qwSeekErrors);
    fix(p, L::_SENSE_MNP_THRESHOLDS::dwMaxPredictiveFailureErrors);
}

void SenseRedundantParameterTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_REDUNDANT_CONTROLLER_PARAMETERS::dwLinked32bitIOAddress);
}

void SetRedundantParameterTrait::ProcessBuffer(PayloadType* p, EnTransferType type) {
    SenseRedundantParameterTrait::ProcessBuffer(p, type);
}

// Takes raw bytes with their size instead of a typed payload, so the bounds check uses the real
// buffer length. The field converted is the 4 bytes at offset 4.
void GetLoggedInDvces::ProcessBuffer(unsigned char* payload, unsigned int size, EnTransferType) {
    if (payload != nullptr) TraitByteOrder::fix(payload, size, 4, 4);
}

void IdentifyLogicalDriveTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_IDENTIFY_LOGICAL_DRIVE::dwVolumeIdentifier);
    fix(p, L::_IDENTIFY_LOGICAL_DRIVE::qwBigBlocksInLogicalDrive);
}

// The set, change, original and join/split hooks below all delegate here, so a change to this list
// affects each of them.
void SenseLogicalDriveConfigurationTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_LOGICAL_DRIVE_CONFIG::wDrivesConsumedForFaultTolerance);
    fix(p, L::_LOGICAL_DRIVE_CONFIG::qwBigBlocksInLogicalDrive);
    fix(p, L::_LOGICAL_DRIVE_CONFIG::dwBlocksPerDrive);
    fix(p, L::_LOGICAL_DRIVE_CONFIG::qwExtendedOffsetToData);
    fix(p, L::_LOGICAL_DRIVE_CONFIG::qwExtendedBlocksPerDrive);
}

void SetLogicalDriveConfigurationTrait::ProcessBuffer(PayloadType* p, EnTransferType type) {
    SenseLogicalDriveConfigurationTrait::ProcessBuffer(p, type);
}

void ChangeLogicalDriveConfigurationTrait::ProcessBuffer(PayloadType* p, EnTransferType type) {
    SenseLogicalDriveConfigurationTrait::ProcessBuffer(p, type);
}

void SenseOriginalLogicalDriveConfigurationTrait::ProcessBuffer(PayloadType* p, EnTransferType type) {
    SenseLogicalDriveConfigurationTrait::ProcessBuffer(p, type);
}

void JoinSplitLogicalDriveTrait::ProcessBuffer(PayloadType* p, EnTransferType type) {
    SenseLogicalDriveConfigurationTrait::ProcessBuffer(p, type);
}

namespace {
// One list for both the sense and set hooks, which keeps the two directions converting the same
// fields.
void fixMNPStatistics(PayloadStructure::_SENSE_MNP_STATISTICS* p) {
    typedef L::_SENSE_MNP_STATISTICS S;
    fix(p, S::dwReferenceTime);
    fix(p, S::qwSectorsRead);
    fix(p, S::dwReadErrorsRetryRecovered);
    fix(p, S::qwReadErrorsECCCorrected);
    fix(p, S::qwSectorsWritten);
    fix(p, S::dwWriteErrorsRetryRecovered);
    fix(p, S::qwSeekCount);
    fix(p, S::qwSeekErrors);
    fix(p, S::dwPredictiveFailureErrors);
}
} // namespace

void SenseMNPStatisticsTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fixMNPStatistics(p);
}

void SetMNPStatisticsTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fixMNPStatistics(p);
}

void IdentifyPhysicalDriveTrait::ProcessBuffer(PayloadType* p, EnTransferType) {
    fix(p, L::_PHYSICAL_DRIVE_STATUS::dwRISSize);
    fix(p, L::_PHYSICAL_DRIVE_STATUS::qwBIGTotalBlockCount);
    fix(p, L::_PHYSICAL_DRIVE_STATUS::qwRISStartingLBA);
    fix(p, L::_PHYSICAL_DRIVE_STATUS::wPowerOnHours);
}

// Derives the layout of the volume and physical samples from the record's version, returns it
// through the reference parameters and converts the sample words. Stride is the distance between
// the starts of two samples; sample size is how much of each one is examined for conversion.
void SamplePMSDataTrait::ProcessBuffer(PayloadType* record, bool useRecordOffsets, unsigned short volumeCount,
                                       unsigned short physicalCount, unsigned int& volumeSampleStride,
                                       unsigned int& physicalSampleStride, unsigned int& volumeSampleSize,
                                       unsigned int& physicalSampleSize, unsigned int& volumeDataOffset,
                                       unsigned int& physicalDataOffset) {
    typedef L::_PMS_RECORD R;
    // Set before the null check, so the outputs hold defined values even without a record.
    volumeSampleStride = 64;
    physicalSampleStride = 52;
    volumeSampleSize = 32;
    physicalSampleSize = 0;
    volumeDataOffset = 88;
    physicalDataOffset = 0;
    if (record == nullptr)
        return;
    Payload::Typed<R> view(record->bytes, sizeof record->bytes);
    // Must come before the version is read, since every layout choice below depends on it.
    fix(record, R::dwStructureVersion);
    std::uint64_t version = view.value(R::dwStructureVersion);
    // Versions up to 100 keep the defaults; their physical sample size of 0 leaves the physical
    // loop nothing to convert.
    if (version <= 100) {
    } else if (version <= 103) {
        volumeSampleSize = 56;
        physicalSampleSize = 12;
    } else if (version <= 106) {
        volumeSampleSize = 56;
        physicalSampleSize = 20;
    } else if (version == 107) {
        volumeSampleSize = 64;
        physicalSampleSize = 24;
    } else if (version == 108) {
        volumeSampleStride = 96;
        volumeSampleSize = 84;
        physicalSampleSize = 24;
    } else if (version == 109) {
        volumeSampleStride = 96;
        volumeSampleSize = 84;
        physicalSampleSize = 28;
    } else {
        // Versions from 110 on; here stride and size are equal, so volume samples lie back to
        // back.
        volumeSampleStride = 320;
        volumeSampleSize = 320;
        physicalSampleSize = 28;
    }
    // The record's own offsets count only if the caller asks for them and the version is at least
    // 105. Otherwise the two offset fields stay unconverted.
    bool recordOffsets = useRecordOffsets && version >= 105;
    if (recordOffsets) {
        fix(record, R::dwOffsetToVolumeData);
        fix(record, R::dwOffsetToPhysicalData);
        volumeDataOffset = static_cast<unsigned int>(view.value(R::dwOffsetToVolumeData));
        physicalDataOffset = static_cast<unsigned int>(view.value(R::dwOffsetToPhysicalData));
    } else {
        // Physical samples follow directly after the volume samples. Version 107 with 2 volumes
        // gives 2 * 64 + 88 = 216.
        physicalDataOffset = volumeCount * volumeSampleStride + volumeDataOffset;
    }

    // Sample words in controller order; fix ignores words outside the record.
    const unsigned int size = sizeof record->bytes;
    for (unsigned int v = 0; v < volumeCount; ++v) {
        // Computed in 64 bits because an offset taken from the record could make a 32-bit sum wrap
        // back into range. Once base is below size, the casts below lose nothing.
        unsigned long long base = volumeDataOffset + static_cast<unsigned long long>(v) * volumeSampleStride;
        if (base >= size)
            break;
        // Of the sizes chosen above only 320 exceeds 84, so this word and the loop from 96 to 316
        // apply to versions from 110 on.
        if (volumeSampleSize > 84)
            fix(record->bytes, size, static_cast<unsigned int>(base + 84), 4);
        for (unsigned int word = 96; word + 4 <= volumeSampleSize && word < 320; word += 4)
            fix(record->bytes, size, static_cast<unsigned int>(base + word), 4);
    }
    for (unsigned int d = 0; d < physicalCount; ++d) {
        unsigned long long base = physicalDataOffset + static_cast<unsigned long long>(d) * physicalSampleStride;
        if (base >= size)
            break;
        // A size of 28 converts seven words, at 0 to 24; the rest of the 52-byte stride is
        // untouched.
        for (unsigned int word = 0; word + 4 <= physicalSampleSize; word += 4)
            fix(record->bytes, size, static_cast<unsigned int>(base + word), 4);
    }
}

// Replaces the general sendCommand for this trait, adding a probe that learns the configuration's
// length on large controllers. The specialization must be declared before any use that would
// instantiate the general version.
template <>
bool LogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait>::sendCommand(BMICDevice& device) {
    using namespace Interface::SysMod::Command;
    typedef SenseOriginalLogicalDriveConfigurationTrait Trait;
    typedef L::_LOGICAL_DRIVE_CONFIG Config;
    m_request.deviceIndex = m_logicalDrive;
    m_request.address = 0;
    // A controller with exactly 32 logical and 128 physical units is not large and goes straight
    // to the normal read.
    const bool large = device.maxLogicalUnits() > 32 || device.maxPhysicalUnits() > 128;
    // A cached size of 0 means none has been learned, so the probe is skipped once a length is
    // stored for this opcode.
    if (large && device.readSizeFromCacheFor(Trait::Opcode) == 0) {
        // A separate buffer keeps the command's own payload unchanged during the probe.
        Common::copy_ptr<Payload> probe = ControllerCommandDetail::sized<Payload>(1024);
        m_request.command = Trait::Opcode;
        m_request.buffer = probe.bytes();
        m_request.bufferSize = probe.getSize();
        m_request.transferType = TRANSFER_IN;
        m_request.blockCount = m_transferCount;
        if (!device.sendBMICCommand(*this))
            return false;
        const std::uint64_t length =
            ::Payload::Typed<Config>(probe.bytes(), probe.getSize()).value(Config::dwTotalStructureLength);
        // A stated length of 0 is not stored, so sendWithPayload falls back to sizeof(Payload).
        if (length != 0)
            device.WriteSizeToCacheFor(Trait::Opcode, static_cast<unsigned int>(length));
    }
    // Points the request at the command's own payload again, which is needed because the probe
    // buffer is already freed. A cached length of 3000 would first grow a smaller payload to 3000
    // bytes.
    return this->sendWithPayload(device);
}
