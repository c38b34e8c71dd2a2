// The logical drive detail form's caching lines: the acceleration lines
// after the domain status, and the closing block with the drive type, the
// SSD cache, its statistics, the acceleration method and encryption.

#include "cli/show/CShowOp.h"

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/CShowOpLines.h"
#include "cli/show/LogicalDriveCachingNames.h"
#include "common/Personality.h"

namespace {

using namespace FacadeNames;
using namespace ShowNames;
using ShowLines::GatedLine;
using ShowLines::labelOf;

// Supplies the caching and encryption parts of a logical drive's detail form, in two places:
// showLDAcceleration in the middle and showLDClosing near the end. Fixed runs of lines are tables
// passed to ShowLines::show, while lines that need a condition, a unit or a brand name are built
// by hand. showLDClosing sets the order: opening lines, cache volume, statistics, acceleration
// method, encryption. The statistics come from an operation performed on the drive; the other
// lines come from attributes.
const unsigned int kLevel = 3;
// Nine blanks (3 * 3), for lines that go straight to the printer and must align with those Show
// prints at kLevel.
const std::string kIndent(3 * kLevel, ' ');

// No row here or in the tables below has a gate, so each is handed to Show. A null label makes
// ShowLines::show load the attribute's table text.
const GatedLine kAcceleration[] = {
    {nullptr, nullptr, "Caching:  ", ATTR_NAME_ARRAY_ACCELERATOR, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_ACCELERATION_MODE, "\n", kLevel},
};
const GatedLine kOpening[] = {
    {nullptr, nullptr, nullptr, ATTR_NAME_BACKUP_TIMESTAMP, "\n", kLevel},
    {nullptr, nullptr, "Drive Type: ", ATTR_NAME_LOGICAL_DRIVE_TYPE, "\n", kLevel},
};
const GatedLine kCacheState[] = {
    {nullptr, nullptr, nullptr, ATTR_NAME_LU_CACHE_STATE, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_STARTING_DIRTY_CACHE_LINES, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT, "\n", kLevel},
};
// Printed as one block or not at all; showLDClosing decides that from the controller and the drive
// type.
const GatedLine kEncryption[] = {
    {nullptr, nullptr, nullptr, ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP, "\n", kLevel},
    {nullptr, nullptr, nullptr, ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, "\n", kLevel},
};
// Drive types that carry encryption lines, in the order they are tested.
const char* const kEncryptedTypes[] = {
    ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY,
    ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP, ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN,
    ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE,
};

// A statistics line; a missing hit rate still prints as 0.
struct Statistic {
    // Looked up in the result of the statistics operation, not on the drive.
    const char* attribute;
    // True for the two hit rates, so that their lines stay in place; a missing counter drops its
    // line.
    bool zeroWhenAbsent;
};
// Print order: hits, misses and hit rate for reads, then the same for writes.
const Statistic kStatistics[] = {
    {ATTR_NAME_READ_CACHE_HITS, false},  {ATTR_NAME_READ_CACHE_MISSES_TOTAL, false},
    {ATTR_NAME_READ_CACHE_HIT_RATE, true}, {ATTR_NAME_WRITE_CACHE_HITS, false},
    {ATTR_NAME_WRITE_CACHE_MISSES_TOTAL, false}, {ATTR_NAME_WRITE_CACHE_HIT_RATE, true},
};

// An accelerator whose name the personality words; others take their text.
struct Branded {
    // Accelerator value that selects the row.
    const char* value;
    // Name used when the personality is 1.
    const char* own;
    // Name used for any other personality.
    const char* alternative;
};
const Branded kAccelerators[] = {
    {ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS, "Pathora", "I/O Bypass"},
    {ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE, "QRX Cachora", "Flexora 4.0"},
};

// The one place in this part of the form that asks for the personality, so that the accelerator
// and association lines choose their names alike.
std::string branded(const CShowOp::DevicePtr& drive, const char* own, const char* alternative) {
    return VEKPERSONALITY::GetPersonality(drive) == 1 ? own : alternative;
}

std::string loadStr(const std::string& key) { return defaultStringMapper->LoadStr(key); }

} // namespace

void CShowOp::showLDAcceleration(DevicePtr drive) { ShowLines::show(*this, drive, kAcceleration); }

// Prints the end of the detail form. The encryption block comes last because the two tests before
// it leave the method early; a line added after them would be lost on controllers without
// encryption.
void CShowOp::showLDClosing(DevicePtr drive) {
    ShowLines::show(*this, drive, kOpening);
    // The cache block is for drives accelerated by an SSD cache and for the cache volumes
    // themselves.
    if (drive->hasAttributeAndIs(ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE) ||
        drive->hasAttributeAndIs(ATTR_NAME_CACHING_ASSOCIATION, ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN))
        showLDCacheVolume(drive);
    showLDCacheStatistics(drive);
    showLDAccelerationMethod(drive);
    // Encryption has to be enabled on the controller before the drive type is looked at.
    if (!CMFacade::controller(drive)->hasAttributeAndIs(ATTR_NAME_ENCRYPTION_ENABLED,
                                                        ATTR_VALUE_ENCRYPTION_ENABLED_TRUE))
        return;
    for (const char* type : kEncryptedTypes)
        if (drive->hasAttributeAndIs(ATTR_NAME_LOGICAL_DRIVE_TYPE, type)) {
            // Returns after the first matching type, so the block is not printed twice.
            ShowLines::show(*this, drive, kEncryption);
            return;
        }
}

// Describes the cache relation of a drive, whether it is the cached drive or the cache. Write
// policy, partner and cache state each depend on different attributes, so they are tested one by
// one.
void CShowOp::showLDCacheVolume(DevicePtr drive) {
    // The raw number is printed with its unit added here, so 64 reads "64 KB".
    if (drive->hasAttribute(ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB))
        m_printer.print_ln(kIndent + "Cache Line Size: " + drive->getValueFor(ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB) +
                           " KB");
    // A drive the controller does not support gets no current policy line, but the requested
    // policy and the policy status below are still considered.
    if (!drive->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER))
        Show(drive, ATTR_NAME_CACHE_WRITE_POLICY, labelOf(ATTR_NAME_CACHE_WRITE_POLICY), "\n", kLevel, 0);
    // Current and requested policies have keys of their own: their texts
    // tell whether a change is waiting.
    if (drive->hasAttribute(ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED) &&
        loadStr(drive->getValueFor(ATTR_NAME_CACHE_WRITE_POLICY)) !=
            loadStr(drive->getValueFor(ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED)))
        Show(drive, ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED, labelOf(ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED), "\n",
             kLevel, 0);
    Show(drive, ATTR_NAME_CACHE_WRITE_POLICY_STATUS, labelOf(ATTR_NAME_CACHE_WRITE_POLICY_STATUS), "\n", kLevel, 0);
    // For a cached drive the association is worded with the brand name; other associations take
    // their display text from Show.
    if (drive->hasAttributeAndIs(ATTR_NAME_CACHING_ASSOCIATION, ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN))
        m_printer.print(kIndent + labelOf(ATTR_NAME_CACHING_ASSOCIATION) +
                        branded(drive, "QRX Cachora for Logical Drive", "Flexora 4.0 for Logical Drive") + "\n");
    else
        Show(drive, ATTR_NAME_CACHING_ASSOCIATION, labelOf(ATTR_NAME_CACHING_ASSOCIATION), "\n", kLevel, 0);
    // Either, both or neither partner may be present, and each present one gets a line. The stored
    // number goes through toOneIndex, as it does in the summary line.
    for (const char* partner : {ATTR_NAME_PRIMARY_LUN, ATTR_NAME_CACHE_LUN})
        if (drive->hasAttribute(partner))
            m_printer.print(kIndent + labelOf(partner) + CMFacade::toOneIndex(drive->getValueFor(partner)) + "\n");
    ShowLines::show(*this, drive, kCacheState);
}

// Performs the drive's statistics operation and prints what it returns. A drive that does not
// offer the operation is left out without a message.
void CShowOp::showLDCacheStatistics(DevicePtr drive) {
    if (!drive->hasOperation(OPERATION_READ_SSD_CACHE_STATS))
        return;
    const Core::OperationReturn result = drive->perform(drive->getOperation(OPERATION_READ_SSD_CACHE_STATS));
    if (!(result && Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS)))
        return;
    // Three cases per row: a present value is formatted for display, an absent hit rate becomes
    // "0", and any other absent value is skipped. If only read hits came back, the output would be
    // the hits line and two zero rates.
    for (const Statistic& line : kStatistics) {
        std::string value;
        if (result.hasAttribute(line.attribute))
            value = CLIStringMapper::getDisplayValue(line.attribute, result.getValueFor(line.attribute), "");
        else if (line.zeroWhenAbsent)
            value = "0";
        else
            continue;
        m_printer.print(kIndent + labelOf(line.attribute) + value + "\n");
    }
}

// Prints how the drive is accelerated. Cache volumes are left out, as are drives without the
// attribute.
void CShowOp::showLDAccelerationMethod(DevicePtr drive) {
    if (drive->hasAttributeAndIs(ATTR_NAME_LOGICAL_DRIVE_TYPE, ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE) ||
        !drive->hasAttribute(ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR))
        return;
    const std::string label = labelOf(ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR);
    // Accelerators with a brand name are tried first. With personality 1, I/O bypass prints as
    // "Pathora", otherwise as "I/O Bypass".
    for (const Branded& accelerator : kAccelerators)
        if (drive->hasAttributeAndIs(ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, accelerator.value)) {
            m_printer.print_ln(kIndent + label + branded(drive, accelerator.own, accelerator.alternative));
            return;
        }
    // Any accelerator outside the table falls through to its ordinary display text.
    Show(drive, ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, label, "\n", kLevel, 0);
}
