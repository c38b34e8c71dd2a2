// The logical drive's identify and configuration decodes: boot support,
// distribution mode, surface analysis flags, RAID level, drive maps and the
// cache-unit members; and the drive bit and index nodes every logical-drive
// decode shares.

#include <cstdio>
#include <vector>

#include "command/payload/Layout.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/FlagEntries.h"
#include "diagnostics/readers/LogicalDriveDecoders.h"
#include "diagnostics/readers/LogicalDriveDiagnosticNames.h"
#include "storage/schema/Array.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {
namespace LogicalDriveDecoders {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace SLD = Interface::StorageMod::LogicalDrive;
namespace DLD = Interface::DiagnosticMod::LogicalDrive;
typedef Payload::Layout::_IDENTIFY_LOGICAL_DRIVE ID;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG CFG;

const char* const INFO = Tree::ATTR_VALUE_STATUS_INFORMATIONAL;
const char* const WARN = Tree::ATTR_VALUE_STATUS_WARNING;
const char* const CRIT = Tree::ATTR_VALUE_STATUS_CRITICAL;

const FlagBit kIdentifyBoot[] = {
    {0, SLD::ATTR_VALUE_BOOT_SUPPORT_DISABLED, SLD::ATTR_VALUE_BOOT_SUPPORT_ENABLED, INFO, nullptr, nullptr}};
const FlagMember kIdentifyFlags[] = {VEK_FLAG_MEMBER(ID, bBIOSDisableFlag, SLD::ATTR_NAME_BOOT_SUPPORT, kIdentifyBoot)};

// Surface analysis features read "disabled" when set, protections
// "enabled"; each bit carries its own attribute, bit 6 is not decoded.
const FlagBit kConsistency[] = {{0, DLD::ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_DISABLED,
                                 DLD::ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_ENABLED, nullptr, nullptr, nullptr}};
const FlagBit kConsistencyRepair[] = {{1, DLD::ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_DISABLED,
                                       DLD::ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_ENABLED, nullptr, nullptr,
                                       nullptr}};
const FlagBit kSurfaceAnalysis[] = {
    {2, DLD::ATTR_VALUE_SURFACE_ANALYSIS_DISABLED, DLD::ATTR_VALUE_SURFACE_ANALYSIS_ENABLED, nullptr, nullptr, nullptr}};
const FlagBit kQuickRebuild[] = {
    {3, DLD::ATTR_VALUE_QUICK_REBUILD_DISABLED, DLD::ATTR_VALUE_QUICK_REBUILD_ENABLED, nullptr, nullptr, nullptr}};
const FlagBit kSkipNeverAccessed[] = {{4, DLD::ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_DISABLED,
                                       DLD::ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_ENABLED, nullptr,
                                       nullptr, nullptr}};
const FlagBit kReadProtect[] = {
    {5, DLD::ATTR_VALUE_READ_PROTECT_ENABLED, DLD::ATTR_VALUE_READ_PROTECT_DISABLED, WARN, nullptr, nullptr}};
const FlagBit kWriteProtect[] = {
    {7, DLD::ATTR_VALUE_WRITE_PROTECT_ENABLED, DLD::ATTR_VALUE_WRITE_PROTECT_DISABLED, WARN, nullptr, nullptr}};
const FlagMember kSurfaceFlags[] = {
    VEK_FLAG_MEMBER(CFG, bSurfaceAnalysisControl, DLD::ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY, kConsistency),
    VEK_FLAG_MEMBER(CFG, bSurfaceAnalysisControl, DLD::ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY_REPAIR, kConsistencyRepair),
    VEK_FLAG_MEMBER(CFG, bSurfaceAnalysisControl, DLD::ATTR_NAME_SURFACE_ANALYSIS, kSurfaceAnalysis),
    VEK_FLAG_MEMBER(CFG, bSurfaceAnalysisControl, DLD::ATTR_NAME_QUICK_REBUILD, kQuickRebuild),
    VEK_FLAG_MEMBER(CFG, bSurfaceAnalysisControl, DLD::ATTR_NAME_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS,
                    kSkipNeverAccessed),
    VEK_FLAG_MEMBER(CFG, bSurfaceAnalysisControl, DLD::ATTR_NAME_READ_PROTECT, kReadProtect),
    VEK_FLAG_MEMBER(CFG, bSurfaceAnalysisControl, DLD::ATTR_NAME_WRITE_PROTECT, kWriteProtect),
};

const FlagBit kLockUp[] = {{0, SLD::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP, nullptr, CRIT, nullptr, nullptr}};
const FlagBit kConfigBoot[] = {
    {0, SLD::ATTR_VALUE_BOOT_SUPPORT_DISABLED, SLD::ATTR_VALUE_BOOT_SUPPORT_ENABLED, nullptr, nullptr, nullptr}};
const FlagMember kLockUpFlags[] = {VEK_FLAG_MEMBER(CFG, bConfigurationFlags, SLD::ATTR_NAME_STATE, kLockUp)};
const FlagMember kConfigBootFlags[] = {VEK_FLAG_MEMBER(CFG, bBIOSDisableFlag, SLD::ATTR_NAME_BOOT_SUPPORT, kConfigBoot)};

const FlagBit kCacheBits[] = {
    {0, DLD::ATTR_VALUE_LU_CACHE_FLAGS_CACHE_LU, nullptr, nullptr, nullptr, nullptr},
    {1, DLD::ATTR_VALUE_LU_CACHE_FLAGS_PRIMARY_LU, nullptr, nullptr, nullptr, nullptr},
    {2, DLD::ATTR_VALUE_LU_CACHE_FLAGS_DIRTY_DATA, nullptr, nullptr, nullptr, nullptr},
};
const FlagBit kCacheState[] = {
    {0, DLD::ATTR_VALUE_LU_CACHE_STATE_GOOD, nullptr, nullptr, nullptr, nullptr},
    {1, DLD::ATTR_VALUE_LU_CACHE_STATE_LIMITED, nullptr, nullptr, nullptr, nullptr},
    {2, DLD::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE, nullptr, nullptr, nullptr, nullptr},
    {3, DLD::ATTR_VALUE_LU_CACHE_STATE_PRIMARY_LUN_OFFLINE, nullptr, nullptr, nullptr, nullptr},
    {4, DLD::ATTR_VALUE_LU_CACHE_STATE_DESTROYED, nullptr, nullptr, nullptr, nullptr},
    {5, DLD::ATTR_VALUE_LU_CACHE_STATE_FLUSHING, nullptr, nullptr, nullptr, nullptr},
    {6, DLD::ATTR_VALUE_LU_CACHE_STATE_CONFIGURING, nullptr, nullptr, nullptr, nullptr},
    {7, DLD::ATTR_VALUE_LU_CACHE_STATE_CONFIG_FAILED, nullptr, nullptr, nullptr, nullptr},
};
const FlagMember kCacheFlags[] = {
    VEK_FLAG_MEMBER(CFG, bLUCacheBits, DLD::ATTR_NAME_LU_CACHE_FLAGS, kCacheBits),
    VEK_FLAG_MEMBER(CFG, bLUCacheState, DLD::ATTR_NAME_LU_CACHE_STATE, kCacheState),
};

// Numbered codes; 0 and codes past the table leave the member unchanged.
struct CodeMeaning {
    const char* member;
    unsigned int offset;
    const char* attribute;
    const char* const* meanings;   // meanings[code - 1]
    unsigned int count;
};
const char* const kAlgorithms[] = {
    DLD::ATTR_VALUE_LU_CACHING_ALGORITHM_HASHING_LRU, DLD::ATTR_VALUE_LU_CACHING_ALGORITHM_ONE_LINE,
    DLD::ATTR_VALUE_LU_CACHING_ALGORITHM_REGIONAL, DLD::ATTR_VALUE_LU_CACHING_ALGORITHM_SIMPLE_LRU};
const char* const kWritePolicies[] = {
    DLD::ATTR_VALUE_LU_CACHE_WRITE_POLICY_READ_ONLY, DLD::ATTR_VALUE_LU_CACHE_WRITE_POLICY_WRITE_THROUGH,
    DLD::ATTR_VALUE_LU_CACHE_WRITE_WRITE_BACK_SAFE, DLD::ATTR_VALUE_LU_CACHE_WRITE_WRITE_BACK_UNSAFE,
    DLD::ATTR_VALUE_LU_CACHE_WRITE_POLICY_WRITE_THROUGH_NO_LOADS};
const CodeMeaning kCacheCodes[] = {
    {"bLUCacheCachingAlgorithm", CFG::bLUCacheCachingAlgorithm.offset, DLD::ATTR_NAME_LU_CACHING_ALGORITHM, kAlgorithms,
     sizeof kAlgorithms / sizeof kAlgorithms[0]},
    {"bLUCacheWritePolicy", CFG::bLUCacheWritePolicy.offset, DLD::ATTR_NAME_LU_CACHE_WRITE_POLICY, kWritePolicies,
     sizeof kWritePolicies / sizeof kWritePolicies[0]},
};

template <std::size_t N>
void appendAll(DiagnosticNode structure, const unsigned char* payload, unsigned int length, const FlagMember (&members)[N]) {
    for (const FlagMember& member : members)
        appendFlagEntries(structure, payload, length, member);
}

unsigned int byteAt(const unsigned char* payload, unsigned int length, unsigned int offset) {
    return static_cast<unsigned int>(littleEndianAt(payload, length, offset, 1));
}

void setMeaning(DiagnosticNode structure, const char* member, const char* attribute, const Core::AttributeValue& value) {
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_META_VALUE] = metaValue(attribute, value);
    enrichMember(structure, member, keys);
}

// The RAID text of the configuration, the triple mirrors by their own names.
std::string raidLevel(const unsigned char* payload, unsigned int length) {
    const unsigned char mode = static_cast<unsigned char>(byteAt(payload, length, CFG::wFaultToleranceMode.offset));
    const unsigned char distribution = static_cast<unsigned char>(byteAt(payload, length, CFG::bDataDistributionMode.offset));
    const unsigned short consumed = static_cast<unsigned short>(
        littleEndianAt(payload, length, CFG::wDrivesConsumedForFaultTolerance.offset, 2));
    const std::string raid = Schema::LogicalDrive::faultTolerance(mode, distribution, consumed);
    if (raid == SLD::ATTR_VALUE_RAID_1ZUR)
        return SLD::ATTR_VALUE_RAID_1TRIPLE;
    if (raid == SLD::ATTR_VALUE_RAID_10ZUR)
        return SLD::ATTR_VALUE_RAID_10TRIPLE;
    return raid;
}

// A 16-byte map merged into the members and walked under its member node.
void memberMap(DiagnosticNode structure, const unsigned char* payload, unsigned int length, const char* member,
               unsigned int offset, MemberDriveMap& members) {
    if (!insideReceived(offset, members.size(), 1, length))
        return;
    for (std::size_t i = 0; i < members.size(); ++i)
        members[i] = static_cast<unsigned char>(members[i] | payload[offset + i]);
    appendDriveBits(ReadDeviceDiagnosticInfo::findComposite(structure, member), payload + offset,
                    static_cast<unsigned int>(members.size()));
}

// A window of (units + 7) / 8 bytes at the offset its word holds; left out
// when it does not lie inside the bytes received.
void extendedMap(DiagnosticNode structure, const unsigned char* payload, unsigned int length, const char* name,
                 unsigned int offsetWord, unsigned int units) {
    const unsigned int offset = static_cast<unsigned int>(littleEndianAt(payload, length, offsetWord, 2));
    const unsigned int bytes = (units + 7) / 8;
    if (!insideReceived(offset, bytes, 1, length))
        return;
    const std::vector<unsigned char> window(payload + offset, payload + offset + bytes);
    DiagnosticNode member = extendedMember(structure, name, 8u * bytes, static_cast<unsigned short>(offset),
                                           window.data(), bytes);
    appendDriveBits(member, window.data(), bytes);
}

} // namespace

void appendDriveBits(DiagnosticNode member, const unsigned char* bytes, unsigned int byteCount) {
    const std::uint32_t bits = 8u * byteCount;
    for (std::uint32_t n = 0; n < bits; ++n) {
        if ((bytes[n / 8] >> (n % 8) & 1u) == 0)
            continue;
        DiagnosticMap keys;
        keys[Tree::ATTR_NAME_VALUE] = static_cast<unsigned short>(n);
        keys[Tree::ATTR_NAME_ASSOCIATION] = deviceNumberAssociationBig(static_cast<unsigned short>(n));
        member->Receive(diagnosticNode(Tree::ATTR_NAME_BIT_POSITION, keys));
    }
}

DiagnosticNode indexNode(unsigned int n, unsigned int drive) {
    DiagnosticMap keys;
    keys[Tree::ATTR_NAME_VALUE] = static_cast<unsigned short>(n);
    keys[Tree::ATTR_NAME_ASSOCIATION] = deviceNumberAssociationBig(static_cast<unsigned short>(drive));
    return diagnosticNode(Tree::ATTR_NAME_INDEX, keys);
}

bool isMember(const MemberDriveMap& members, unsigned int n) {
    return n < 8 * members.size() && (members[n / 8] >> (n % 8) & 1u) != 0;
}

void identify(DiagnosticNode structure, const IdentifyPayload& payload) {
    appendAll(structure, payload.bytes(), payload.getSize(), kIdentifyFlags);
}

void configuration(DiagnosticNode structure, const ConfigPayload& payload, const BMICDevice& controller,
                   MemberDriveMap& members) {
    const unsigned char* p = payload.bytes();
    const unsigned int length = payload.getSize();
    const unsigned char distribution = static_cast<unsigned char>(byteAt(p, length, CFG::bDataDistributionMode.offset));
    setMeaning(structure, "bDataDistributionMode", LogicalDriveDiagnosticNames::kDataDistributionMode,
               Schema::LogicalDrive::dataDistributionMode(distribution));
    appendAll(structure, p, length, kSurfaceFlags);
    setMeaning(structure, "wFaultToleranceMode", SLD::ATTR_NAME_RAID, raidLevel(p, length));
    appendAll(structure, p, length, kLockUpFlags);
    appendAll(structure, p, length, kConfigBootFlags);
    memberMap(structure, p, length, "pbBigDriveAssignmentMap", CFG::pbBigDriveAssignmentMap.offset, members);
    memberMap(structure, p, length, "pbBigSpareAssignmentMap", CFG::pbBigSpareAssignmentMap.offset, members);
    const unsigned char mixing = static_cast<unsigned char>(byteAt(p, length, CFG::bDriveTypeMixFlag.offset));
    setMeaning(structure, "bDriveTypeMixFlag", Interface::StorageMod::Array::ATTR_NAME_DRIVE_TYPE_MIXING,
               Schema::Array::driveTypeMixing(mixing));
    const unsigned int units = controller.maxPhysicalUnits();
    if (units <= 128)
        return;
    extendedMap(structure, p, length, "bExtendedDriveAssignmentMap", CFG::wOffsetToExtendedDriveAssignmentMap.offset, units);
    extendedMap(structure, p, length, "bExtendedSpareAssignmentMap", CFG::wOffsetToExtendedSpareAssignmentMap.offset, units);
}

void cacheUnit(DiagnosticNode structure, const ConfigPayload& payload) {
    appendAll(structure, payload.bytes(), payload.getSize(), kCacheFlags);
    for (const CodeMeaning& code : kCacheCodes) {
        const unsigned int value = byteAt(payload.bytes(), payload.getSize(), code.offset);
        if (value >= 1 && value <= code.count)
            setMeaning(structure, code.member, code.attribute, std::string(code.meanings[value - 1]));
    }
}

} // namespace LogicalDriveDecoders
} // namespace Operations
