// The logical drive's status decodes: unit and spare state, the flag bytes,
// the 128-drive maps and arrays, the rebuild associations and, beyond 128
// drives, the extended maps and arrays the payload places by offset words.

#include <cstdint>

#include "command/payload/Layout.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/FlagEntries.h"
#include "diagnostics/readers/LogicalDriveDecoders.h"
#include "diagnostics/readers/LogicalDriveDiagnosticNames.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {
namespace LogicalDriveDecoders {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace SLD = Interface::StorageMod::LogicalDrive;
namespace DLD = Interface::DiagnosticMod::LogicalDrive;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS ST;

const char* const INFO = Tree::ATTR_VALUE_STATUS_INFORMATIONAL;
const char* const WARN = Tree::ATTR_VALUE_STATUS_WARNING;
const char* const CRIT = Tree::ATTR_VALUE_STATUS_CRITICAL;
const unsigned int kRecovering = 5;

// The report status of unit status codes 0 to 15; later codes get none.
const char* const kUnitStatusSeverity[] = {nullptr, CRIT, nullptr, WARN, WARN, WARN, WARN, WARN,
                                           CRIT,    CRIT, INFO,    INFO, INFO, CRIT, INFO, INFO};

const FlagBit kSpareStatus[] = {
    {0, DLD::ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ASSIGNED, nullptr, nullptr, nullptr, nullptr},
    {1, DLD::ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILDING, nullptr, WARN, nullptr, nullptr},
    {2, DLD::ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILT, nullptr, nullptr, nullptr, nullptr},
    {3, DLD::ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_FAILED, nullptr, CRIT, nullptr, nullptr},
    {4, DLD::ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ACTIVATED, nullptr, INFO, nullptr, nullptr},
    {5, DLD::ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_INACTIVE, nullptr, nullptr, nullptr, nullptr},
};
const FlagBit kMediaExchanged[] = {
    {0, SLD::ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE, SLD::ATTR_VALUE_MEDIA_EXCHANGE_READY_FALSE, INFO, nullptr, nullptr}};
const FlagBit kCacheFailure[] = {{0, DLD::ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_TRUE,
                                  DLD::ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_FALSE, CRIT, nullptr, nullptr}};
const FlagMember kSpareFlags[] = {
    VEK_FLAG_MEMBER(ST, bSpareStatus, DLD::ATTR_NAME_SPARE_STATUS, kSpareStatus),
};
const FlagMember kStateFlags[] = {
    VEK_FLAG_MEMBER(ST, bMediaExchanged, SLD::ATTR_NAME_MEDIA_EXCHANGE_READY, kMediaExchanged),
    VEK_FLAG_MEMBER(ST, bCacheFailure, DLD::ATTR_NAME_FAILED_FROM_CACHE_DATA_LOSS, kCacheFailure),
};

const FlagBit kUnitFlags[] = {
    {0, DLD::ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_READ_ERROR, nullptr, CRIT, nullptr, nullptr},
    {1, DLD::ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_WRITE_ERROR, nullptr, CRIT, nullptr, nullptr},
    {2, DLD::ATTR_VALUE_UNIT_FLAGS_FAILED_DURING_PREVIOUS_POWER_CYCLE, nullptr, WARN, nullptr, nullptr},
    {3, DLD::ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_EXPANSION, nullptr, nullptr, nullptr, nullptr},
    {4, DLD::ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_REBUILD, nullptr, nullptr, nullptr, nullptr},
};
const FlagBit kEncryptionFlags[] = {
    {0, DLD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED, nullptr, nullptr, nullptr, nullptr},
    {1, DLD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_WAIT, nullptr, nullptr, nullptr, nullptr},
    {2, DLD::ATTR_VALUE_ENCRYPTION_FLAGS_REKEY_REQUESTED, nullptr, nullptr, nullptr, nullptr},
    {3, DLD::ATTR_VALUE_ENCRYPTION_FLAGS_REKEY_RUNNING, nullptr, nullptr, nullptr, nullptr},
    {4, DLD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCODE_REQUESTED, nullptr, nullptr, nullptr, nullptr},
    {5, DLD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCODE_RUNNING, nullptr, nullptr, nullptr, nullptr},
};
const FlagBit kCablingFlags[] = {
    {0, DLD::ATTR_VALUE_REDUNDANT_CABLING_FLAGS_FULLY_PATH_REDUNDANT, nullptr, nullptr, nullptr, nullptr},
    {1, DLD::ATTR_VALUE_REDUNDANT_CABLING_FLAGS_DEGRADED_PATH_REDUNDANCY, nullptr, WARN, nullptr, nullptr},
    {2, DLD::ATTR_VALUE_REDUNDANT_CABLING_FLAGS_PATH_REDUNDANCY_CHECK_DISABLED, nullptr, WARN, nullptr, nullptr},
};
const FlagMember kUnitFlagMember[] = {VEK_FLAG_MEMBER(ST, bUnitFlags, DLD::ATTR_NAME_UNIT_FLAGS, kUnitFlags)};
const FlagMember kPathFlags[] = {
    VEK_FLAG_MEMBER(ST, bEncryptionFlags, DLD::ATTR_NAME_ENCRYPTION_FLAGS, kEncryptionFlags),
    VEK_FLAG_MEMBER(ST, bRedundantCablingFlags, DLD::ATTR_NAME_REDUNDANT_CABLING_FLAGS, kCablingFlags),
};

struct Bytes {
    const unsigned char* bytes;
    unsigned int length;
    unsigned int at(unsigned int offset, unsigned int size = 1) const {
        return static_cast<unsigned int>(littleEndianAt(bytes, length, offset, size));
    }
    bool bit(unsigned int offset, unsigned int n) const { return (at(offset + n / 8) >> (n % 8) & 1u) != 0; }
};

template <std::size_t N>
void appendAll(DiagnosticNode structure, const Bytes& p, const FlagMember (&members)[N]) {
    for (const FlagMember& member : members)
        appendFlagEntries(structure, p.bytes, p.length, member);
}

void setKey(DiagnosticNode structure, const char* member, const char* key, const Core::AttributeValue& value) {
    DiagnosticMap keys;
    keys[key] = value;
    enrichMember(structure, member, keys);
}

void associate(DiagnosticNode structure, const char* member, unsigned int drive) {
    setKey(structure, member, Tree::ATTR_NAME_ASSOCIATION, deviceNumberAssociationBig(static_cast<unsigned short>(drive)));
}

// A 16-byte map of drives 0 to 127 walked under its member node.
void walkMap(DiagnosticNode structure, const Bytes& p, const char* member, unsigned int offset) {
    if (insideReceived(offset, 16, 1, p.length))
        appendDriveBits(ReadDeviceDiagnosticInfo::findComposite(structure, member), p.bytes + offset, 16);
}

// A remap index node for a member drive: warning when its count is not 0.
void appendRemap(DiagnosticNode member, unsigned int n, unsigned long long count) {
    DiagnosticNode index = indexNode(n, n);
    if (count != 0) {
        DiagnosticMap keys = diagnosticMapOf(*index);
        keys[Tree::ATTR_NAME_STATUS] = std::string(WARN);
        index->second = Core::AttributeValue(keys);
    }
    member->Receive(index);
}

void unitAndSpareState(DiagnosticNode structure, const Bytes& p) {
    const unsigned int unit = p.at(ST::bUnitStatus.offset);
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_META_VALUE] =
        metaValue(LogicalDriveDiagnosticNames::kUnitStatus, static_cast<unsigned char>(unit));
    if (unit < sizeof kUnitStatusSeverity / sizeof kUnitStatusSeverity[0] && kUnitStatusSeverity[unit] != nullptr)
        keys[Tree::ATTR_NAME_STATUS] = std::string(kUnitStatusSeverity[unit]);
    enrichMember(structure, "bUnitStatus", keys);
    if (unit == kRecovering)
        associate(structure, "bDriveRebuilding", p.at(ST::bDriveRebuilding.offset));
    appendAll(structure, p, kSpareFlags);
    const unsigned int active = p.at(ST::dwActiveSpareMap.offset, 4);
    for (unsigned int i = 0; i < 32; ++i)
        if ((active >> i & 1u) != 0)
            ReadDeviceDiagnosticInfo::findComposite(structure, "bSpareToReplaceMap")
                ->Receive(indexNode(i, p.at(ST::bSpareToReplaceMap.offset + i)));
    appendAll(structure, p, kStateFlags);
    const unsigned char expand = static_cast<unsigned char>(p.at(ST::bExpandFailure.offset));
    DiagnosticMap reason;
    reason[Tree::ATTR_NAME_META_VALUE] =
        metaValue(SLD::ATTR_NAME_EXPAND_FAILURE_REASON, Schema::LogicalDrive::expandFailureReason(expand));
    if (expand != 0)
        reason[Tree::ATTR_NAME_STATUS] = std::string(CRIT);
    enrichMember(structure, "bExpandFailure", reason);
}

void bigMapsAndFlags(DiagnosticNode structure, const Bytes& p, const MemberDriveMap& members) {
    appendAll(structure, p, kUnitFlagMember);
    walkMap(structure, p, "pbBigDriveFailureMap", ST::pbBigDriveFailureMap.offset);
    for (unsigned int n = 0; n < 128; ++n)
        if (isMember(members, n))
            appendRemap(ReadDeviceDiagnosticInfo::findComposite(structure, "pwBigRemapCount"), n,
                        p.at(ST::pwBigRemapCount.offset + 2 * n, 2));
    walkMap(structure, p, "pbBigReplacementDriveMap", ST::pbBigReplacementDriveMap.offset);
    walkMap(structure, p, "pbBigActiveSpareMap", ST::pbBigActiveSpareMap.offset);
    for (unsigned int n = 0; n < 128; ++n)
        if (p.bit(ST::pbBigActiveSpareMap.offset, n))
            ReadDeviceDiagnosticInfo::findComposite(structure, "pbBigSpareToReplaceMap")
                ->Receive(indexNode(n, p.at(ST::pbBigSpareToReplaceMap.offset + n)));
    walkMap(structure, p, "pbBigReplacedMarkedOKMap", ST::pbBigReplacedMarkedOKMap.offset);
    if (p.at(ST::bUnitStatus.offset) == kRecovering) {
        const unsigned int extended = p.at(ST::wExtendedDriveRebuilding.offset, 2);
        if (extended <= 0xFF)
            associate(structure, "bBigDriveRebuilding", p.at(ST::bBigDriveRebuilding.offset));
        if (extended != 0xFFFF)
            associate(structure, "wExtendedDriveRebuilding", extended);
    }
    appendAll(structure, p, kPathFlags);
    walkMap(structure, p, "pbBigRedundantPathFailureMap", ST::pbBigRedundantPathFailureMap.offset);
}

// An extended bit map through its view; left out when its window does not
// lie inside the bytes received.
template <class View>
DiagnosticNode extendedBits(DiagnosticNode structure, const StatusPayload& payload, const char* name,
                            unsigned int offsetWord, const View& view) {
    const Bytes p = {payload.bytes(), payload.getSize()};
    const unsigned int offset = p.at(offsetWord, 2);
    if (!insideReceived(offset, view.byteSize(), 1, p.length))
        return DiagnosticNode();
    DiagnosticNode member = extendedMember(structure, name, view.byteSize(), static_cast<unsigned short>(offset),
                                           view.bytes(), view.byteSize());
    appendDriveBits(member, view.bytes(), view.byteSize());
    return member;
}

// An extended word array through its view; left out when the view found
// none inside the bytes received.
template <class View>
DiagnosticNode extendedWords(DiagnosticNode structure, const Bytes& p, const char* name, unsigned int offsetWord,
                             const View& view) {
    if (view.size() == 0)
        return DiagnosticNode();
    return extendedWordMember(structure, name, view.size(), static_cast<unsigned short>(p.at(offsetWord, 2)),
                              view.bytes(), view.byteSize());
}

void extendedMaps(DiagnosticNode structure, const StatusPayload& payload, const BMICDevice& controller,
                  const MemberDriveMap& members) {
    const Bytes p = {payload.bytes(), payload.getSize()};
    const unsigned int units = controller.maxPhysicalUnits();
    LogicalDriveStatusFailureMap failure(controller, payload);
    extendedBits(structure, payload, "bExtendedDriveFailureMap", ST::wOffsetToExtendedDriveFailureMap.offset,
                 failure);
    LogicalDriveStatusReplacementMap replacement(controller, payload);
    extendedBits(structure, payload, "bExtendedReplacementDriveMap",
                 ST::wOffsetToExtendedReplacementDriveMap.offset, replacement);
    LogicalDriveStatusActiveSpareMap active(controller, payload);
    if (!extendedBits(structure, payload, "bExtendedActiveSpareMap",
                      ST::wOffsetToExtendedActiveSpareMap.offset, active))
        active.clear();
    LogicalDriveStatusReplacedMarkedOKMap replaced(controller, payload);
    extendedBits(structure, payload, "bExtendedReplacedMarkedOKMap",
                 ST::wOffsetToExtendedReplacedMarkedOKMap.offset, replaced);

    const LogicalDriveStatusSpareToReplaceArray spares(controller, payload);
    if (DiagnosticNode member = extendedWords(structure, p, "wExtendedSpareToReplaceMap",
                                              ST::wOffsetToExtendedSpareToReplaceMap.offset, spares))
        for (std::uint32_t n = 0; n < units && n < spares.size(); ++n)
            if (active.isSet(n))
                member->Receive(indexNode(n, static_cast<unsigned int>(spares.value(n))));
    const LogicalDriveStatusRemapCountArray remaps(controller, payload);
    if (DiagnosticNode member =
            extendedWords(structure, p, "wExtendedRemapCount", ST::wOffsetToExtendedRemapCount.offset, remaps))
        for (unsigned int n = 0; n < 128 && n < remaps.size(); ++n)
            if (isMember(members, n))
                appendRemap(member, n, remaps.value(n));
    LogicalDriveStatusDiagnosticMap path(controller, payload);
    extendedBits(structure, payload, "bExtendedRedundantPathFailureMap",
                 ST::wOffsetToExtendedRedundantPathFailureMap.offset, path);
}

} // namespace

void status(DiagnosticNode structure, const StatusPayload& payload, const BMICDevice& controller,
            const MemberDriveMap& members) {
    const Bytes p = {payload.bytes(), payload.getSize()};
    unitAndSpareState(structure, p);
    bigMapsAndFlags(structure, p, members);
    if (controller.maxPhysicalUnits() > 128)
        extendedMaps(structure, payload, controller, members);
}

} // namespace LogicalDriveDecoders
} // namespace Operations
