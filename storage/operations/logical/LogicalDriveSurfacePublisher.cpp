// A logical drive's surface analysis and parity initialisation state from
// the controller-wide surface status, picked by the drive's number.

#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/LogicalDriveProgress.h"
#include "storage/operations/logical/ReadLogicalDriveInfo.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
typedef Payload::Layout::_SURFACE_STATUS S;
typedef ReadLogicalDriveInfo::Surface Surface;

// Entry n of a per-logical-drive array: the extended one, behind its offset
// field, once the fixed length covers that field; the fixed one otherwise.
// False when the entry lies outside the array or the payload.
template <class Fixed>
bool entry(const Surface& surface, const Payload::Field<S, Fixed>& fixed, unsigned int fixedWidth,
           const Payload::Field<S, Payload::Kind::DWORD>& offsetField, unsigned int extendedWidth, unsigned int n,
           std::uint64_t& value) {
    Payload::Typed<S> s = Payload::typed(surface);
    if (s.value(S::dwFixedStructureLength) > offsetField.offset) {
        if (n >= s.value(S::wMaximumLogicalDevicesSupported))
            return false;
        return LogicalDriveInfo::entryAt(surface.bytes(), surface.getSize(), s.value(offsetField), extendedWidth, n, value);
    }
    if (n >= fixed.size / fixedWidth)
        return false;
    return LogicalDriveInfo::entryAt(surface.bytes(), surface.getSize(), fixed.offset, fixedWidth, n, value);
}

const char* const kUncorrected[4] = {
    LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_NONE,
    LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS,
    LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS,
    LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES,
};

struct Counter {
    const char* name;
    const Payload::Field<S, Payload::Kind::DWORD>* fixed;
    const Payload::Field<S, Payload::Kind::DWORD>* offset;
};
const Counter kCounters[] = {
    {LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME, &S::pdwSurfaceAnalysisPassTime, &S::dwOffsetToExtendedSurfaceAnalysisPassTime},
    {LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT, &S::pdwSurfaceAnalysisPassCount, &S::dwOffsetToExtendedSurfaceAnalysisPassCount},
    {LD::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED, &S::pdwBlocksReassigned, &S::dwOffsetToExtendedBlocksReassigned},
};

void publishParityPercent(Schema::LogicalDrive& logicalDrive, const Surface& surface, unsigned int n) {
    Payload::Typed<S> s = Payload::typed(surface);
    std::uint64_t percent = 0;
    if (s.value(S::dwFixedStructureLength) > S::dwOffsetToExtendedInitializationPercentComplete.offset) {
        if (n >= logicalDrive.maxLogicalUnits() ||
            !LogicalDriveInfo::entryAt(surface.bytes(), surface.getSize(),
                                       s.value(S::dwOffsetToExtendedInitializationPercentComplete), 1, n, percent))
            return;
    } else if (n == s.value(S::wCurrentVolume)) {
        percent = s.value(S::bInitializationPercentageComplete);
    } else {
        return;
    }
    LogicalDriveInfo::publishValue(logicalDrive, LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE,
                              Core::AttributeValue(static_cast<unsigned char>(percent)));
}

} // namespace

void ReadLogicalDriveInfo::publishSurfaceInfo(Schema::LogicalDrive& logicalDrive, const Surface& surface, unsigned short) {
    static const char* const cleared[] = {
        LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS,        LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME,
        LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT,         LD::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED,
        LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR,  LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE,
    };
    for (const char* name : cleared)
        logicalDrive.Clear(name);
    const unsigned int n = logicalDrive.logicalDriveNumber();
    if (logicalDrive.hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0) ||
        logicalDrive.hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED))
        return;
    std::uint64_t state = 0;
    if (entry(surface, S::pbBigSurfaceAnalysisStatus, 1, S::dwOffsetToExtendedSurfaceAnalysisStatus, 2, n, state)) {
        LogicalDriveInfo::publishText(logicalDrive, LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR,
                                      kUncorrected[(state >> 4) & 0x3u]);
        if ((state & 0x08u) != 0) {
            const char* parity = LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED;
            if ((state & 0x02u) != 0) {
                parity = LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_FAILED;
            } else if ((state & 0x01u) != 0) {
                parity = LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED;
            } else if ((state & 0x280u) != 0) {
                parity = LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS;
                if ((state & 0x80u) == 0)
                    publishParityPercent(logicalDrive, surface, n);
            }
            LogicalDriveInfo::publishText(logicalDrive, LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS, parity);
        }
    }
    for (const Counter& counter : kCounters) {
        std::uint64_t value = 0;
        if (entry(surface, *counter.fixed, 4, *counter.offset, 4, n, value))
            LogicalDriveInfo::publishValue(logicalDrive, counter.name,
                                      Core::AttributeValue(static_cast<std::uint32_t>(value)));
    }
}

} // namespace Operations
